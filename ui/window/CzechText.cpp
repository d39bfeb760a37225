/*
 * Formats counts and times for Czech text without using the C or C++ locale, so the result is the
 * same whatever locale is set. Just the time zone comes from the system.
 */
#include "ui/window/CzechText.h"

#include <ctime>

namespace {

// Widens char by char, which is right for ASCII alone; here it gets nothing but digits.
std::u16string Ascii(const std::string& text) { return {text.begin(), text.end()}; }

std::tm LocalTime(std::time_t when) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  return local;
}

}  // namespace

std::u16string CzechNumber(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::u16string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where a multiple of three digits remains: in 1234567 before the 2 and
    // the 5. The test for 0 keeps 123 from starting with one.
    if (i != 0 && (digits.size() - i) % 3 == 0) text += u'\u00A0';
    text += static_cast<char16_t>(digits[i]);
  }
  return text;
}

std::u16string CzechDateTime(std::chrono::system_clock::time_point when) {
  const std::tm local = LocalTime(std::chrono::system_clock::to_time_t(when));
  const std::string minutes = std::to_string(local.tm_min);
  return Ascii(std::to_string(local.tm_mday)) + u".\u00A0" +
         Ascii(std::to_string(local.tm_mon + 1)) + u".\u00A0" +
         Ascii(std::to_string(local.tm_year + 1900)) + u' ' + Ascii(std::to_string(local.tm_hour)) +
         u':' + Ascii(minutes.size() < 2 ? "0" + minutes : minutes);
}
