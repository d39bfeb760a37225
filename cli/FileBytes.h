#pragma once

#include <string>

#include "platform/NativeName.h"

// The whole of a regular file of at most 8 MiB, which no settings file or
// conversion table comes near; false when it cannot be read.
bool ReadFileBytes(const TNativeName& path, std::string& bytes);
