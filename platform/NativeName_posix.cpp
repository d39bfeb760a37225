#include "NativeName.h"
#include "TextHelpers.h"

std::u16string DecodeName(TNativeNameView name) { return Utf8ToUtf16(name); }

TNativeName EncodeName(std::u16string_view name) { return Utf16ToUtf8(name); }
