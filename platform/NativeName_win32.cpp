#include "platform/NativeName.h"

// Windows names are UTF-16 already, and wchar_t is its code unit: nothing to
// decode, and a lone surrogate reaches the transformation as it is.
std::u16string DecodeName(TNativeNameView name) { return std::u16string(name.begin(), name.end()); }

TNativeName EncodeName(std::u16string_view name) { return TNativeName(name.begin(), name.end()); }

std::string_view UndecodedBytes(TNativeNameView, std::u16string_view) { return {}; }

bool IsExactPath(std::u16string_view path) { return path.find(u'\0') == std::u16string_view::npos; }
