#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// Numbers and dates as Czech text writes them.

// Groups of three digits from the right, separated by a no-break space so
// that a line never breaks inside the number. Four-digit numbers are
// grouped too (the rules allow "1234" as well), so that a count going up
// keeps its look past 9 999.
std::u16string CzechNumber(std::uint64_t value);

// The local date and time to the minute: "7. 3. 2026 9:05", with no-break
// spaces within the date.
std::u16string CzechDateTime(std::chrono::system_clock::time_point when);
