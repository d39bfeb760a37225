#pragma once

#include <string>
#include <string_view>

// A name exactly as the file system holds it: bytes on Linux (by convention
// UTF-8, but any bytes but "/" and NUL are allowed), UTF-16 on Windows.
// Entries are always addressed by their native name, so a name that does not
// decode cleanly still reaches the very entry it came from.
#ifdef _WIN32
using TNativeChar = wchar_t;
#else
using TNativeChar = char;
#endif
using TNativeName = std::basic_string<TNativeChar>;
using TNativeNameView = std::basic_string_view<TNativeChar>;

// The name as text for the transformation and the log. On Linux, bytes that
// are not valid UTF-8 become U+FFFD, one per offending byte.
std::u16string DecodeName(TNativeNameView name);
// The native form of a new name or a path typed by the user.
TNativeName EncodeName(std::u16string_view name);
// The bytes of a name that is not valid UTF-8, which only a Linux name can
// be, so that the repair of garbled names can read them in other code
// pages; empty for every other name. `decoded` is DecodeName(name).
std::string_view UndecodedBytes(TNativeNameView name, std::u16string_view decoded);

// Whether a path typed or picked by the user names exactly one place: on
// Linux, a path holding U+FFFD may stand for a byte that is not UTF-8 (as
// the folder browser shows such a name) or for the character itself, and a
// lone surrogate has no UTF-8 form; a NUL ends the path early everywhere.
bool IsExactPath(std::u16string_view path);
