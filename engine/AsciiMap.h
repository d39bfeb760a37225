#pragma once

#include <cstdint>

// The transformation looks up what a code unit becomes in maps of ASCII
// bytes. This value, which no ASCII byte has, says that it becomes nothing.
inline constexpr std::uint8_t kRemovedUnit = 0x80;
