#pragma once

#include <cstdint>

// Fills a log with `entries` paths of the generated tree under a home
// directory and prints the heap it takes beside the paths' UTF-16 bytes.
void MeasureLogMemory(std::uint64_t entries);
