#include "settings/RegFile.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "settings/Utf16Le.h"
#include "text/TextHelpers.h"

namespace {

constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";
constexpr std::u16string_view kLineEnd = u"\r\n";

std::u16string FoldedName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = AsciiUpper(c);
  return folded;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A number of 1 to 8 hex digits, the whole of s.
std::optional<std::uint32_t> ParseHexNumber(std::u16string_view s) {
  if (s.empty() || s.size() > 8) return std::nullopt;
  std::uint32_t n = 0;
  for (char16_t c : s) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    n = n << 4 | static_cast<std::uint32_t>(d);
  }
  return n;
}

bool StartsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
  return s.size() >= prefix.size() && SameRegName(s.substr(0, prefix.size()), prefix);
}

// Text of either encoding, as UTF-16 with every unpaired surrogate replaced,
// so that whatever is read can be written back as UTF-8.
std::u16string DecodeText(std::string_view bytes) {
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += Utf16LeUnit(data + i);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (IsSurrogatePairAt(text, i))
        ++i;
      else if (IsSurrogate(text[i]))
        text[i] = kReplacementCharacter;
    }
    return text;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return Utf8ToUtf16(bytes);
}

// The file's physical lines; a value in hex may go on over several of them.
class TLines {
 public:
  explicit TLines(std::u16string_view text) : FText(text) {}

  bool AtEnd() const { return FPos >= FText.size(); }

  std::u16string_view Peek() const {
    const std::size_t end = std::min(FText.find(u'\n', FPos), FText.size());
    return FText.substr(FPos, end - FPos);
  }

  void Skip() {
    const std::size_t end = FText.find(u'\n', FPos);
    FPos = end == std::u16string_view::npos ? FText.size() : end + 1;
  }

 private:
  std::u16string_view FText;
  std::size_t FPos = 0;
};

// A quoted name or string starting at s[pos] == '"'. Only "\\" and "\"" are
// escapes; any other backslash stands for itself.
std::optional<std::u16string> ParseQuoted(std::u16string_view s, std::size_t& pos) {
  std::u16string out;
  for (std::size_t i = pos + 1; i < s.size(); ++i) {
    if (s[i] == u'"') {
      pos = i + 1;
      return out;
    }
    if (s[i] == u'\\' && i + 1 < s.size() && (s[i + 1] == u'\\' || s[i + 1] == u'"')) ++i;
    out += s[i];
  }
  return std::nullopt;
}

// One line's part of a hex list: "41,00,3d" with an optional trailing comma
// and an optional trailing "\" that announces a continuation line.
bool ParseHexBytes(std::u16string_view s, std::vector<std::uint8_t>& data, bool& continues) {
  s = Trim(s);
  continues = !s.empty() && s.back() == u'\\';
  if (continues) s = Trim(s.substr(0, s.size() - 1));
  while (!s.empty()) {
    const std::size_t comma = s.find(u',');
    const std::u16string_view token = Trim(s.substr(0, comma));
    if (token.empty() || token.size() > 2) return false;
    const auto byte = ParseHexNumber(token);
    if (!byte) return false;
    data.push_back(static_cast<std::uint8_t>(*byte));
    if (comma == std::u16string_view::npos) break;
    s = Trim(s.substr(comma + 1));
  }
  return true;
}

// The data after "name=". Continuation lines are taken from lines only while
// they parse, so a value cut short does not swallow the line after it.
std::optional<TRegFileValue> ParseData(std::u16string_view s, TLines& lines) {
  TRegFileValue value;
  if (!s.empty() && s.front() == u'"') {
    std::size_t pos = 0;
    auto text = ParseQuoted(s, pos);
    if (!text || pos != s.size()) return std::nullopt;
    value.Type = TRegValueType::String;
    AppendUtf16Le(value.Data, *text);
    value.Data.insert(value.Data.end(), {0, 0});
    return value;
  }
  if (StartsWithNoCase(s, u"dword:")) {
    const auto n = ParseHexNumber(s.substr(6));
    if (!n) return std::nullopt;
    value.Type = TRegValueType::DWord;
    for (int shift = 0; shift < 32; shift += 8)
      value.Data.push_back(static_cast<std::uint8_t>(*n >> shift));
    return value;
  }
  if (StartsWithNoCase(s, u"hex:")) {
    value.Type = TRegValueType::Binary;
    s.remove_prefix(4);
  } else if (StartsWithNoCase(s, u"hex(")) {
    const std::size_t close = s.find(u"):");
    if (close == std::u16string_view::npos) return std::nullopt;
    const auto type = ParseHexNumber(s.substr(4, close - 4));
    if (!type) return std::nullopt;
    value.Type = static_cast<TRegValueType>(*type);
    s.remove_prefix(close + 2);
  } else {
    return std::nullopt;
  }
  bool continues = false;
  if (!ParseHexBytes(s, value.Data, continues)) return std::nullopt;
  while (continues) {
    if (lines.AtEnd()) return std::nullopt;
    std::vector<std::uint8_t> more;
    if (!ParseHexBytes(lines.Peek(), more, continues)) return std::nullopt;
    lines.Skip();
    value.Data.insert(value.Data.end(), more.begin(), more.end());
  }
  return value;
}

// A line "name"=data or @=data.
std::optional<TRegFileValue> ParseValue(std::u16string_view s, TLines& lines) {
  std::size_t pos = 0;
  std::u16string name;
  if (s.front() == u'@') {
    pos = 1;
  } else if (s.front() == u'"') {
    auto quoted = ParseQuoted(s, pos);
    if (!quoted || !IsPlainRegText(*quoted)) return std::nullopt;
    name = std::move(*quoted);
  } else {
    return std::nullopt;
  }
  s = Trim(s.substr(pos));
  if (s.empty() || s.front() != u'=') return std::nullopt;
  auto value = ParseData(Trim(s.substr(1)), lines);
  if (value) value->Name = std::move(name);
  return value;
}

// The file as it is being read: keys and values are found again by their
// folded names in constant time, so that no input takes quadratic time.
class TRegFileBuilder {
 public:
  void OpenKey(std::u16string_view path) {
    auto [it, added] = FKeyIndex.try_emplace(FoldedName(path), FFile.Keys.size());
    if (added) {
      FFile.Keys.push_back({std::u16string(path), {}});
      FValueIndex.emplace_back();
    }
    FKey = it->second;
  }

  void CloseKey() { FKey = kNoKey; }

  void AddValue(TRegFileValue value) {
    if (FKey == kNoKey) return;
    auto& values = FFile.Keys[FKey].Values;
    auto [it, added] = FValueIndex[FKey].try_emplace(FoldedName(value.Name), values.size());
    if (added) {
      values.push_back(std::move(value));
    } else {
      values[it->second].Type = value.Type;
      values[it->second].Data = std::move(value.Data);
    }
  }

  TRegFile Take() { return std::move(FFile); }

 private:
  static constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
  TRegFile FFile;
  std::unordered_map<std::u16string, std::size_t> FKeyIndex;
  std::vector<std::unordered_map<std::u16string, std::size_t>> FValueIndex;
  std::size_t FKey = kNoKey;
};

void AppendQuoted(std::u16string& out, std::u16string_view text) {
  out += u'"';
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') out += u'\\';
    out += c;
  }
  out += u'"';
}

constexpr char16_t kHexDigits[] = u"0123456789abcdef";

void AppendHexByte(std::u16string& out, std::uint8_t byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xF];
}

// Without leading zeros, as in "hex(b):".
void AppendHexNumber(std::u16string& out, std::uint32_t n) {
  int shift = 28;
  while (shift > 0 && (n >> shift) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out += kHexDigits[(n >> shift) & 0xF];
}

// The data of a String value as the text it holds, when the quoted form can
// carry it: whole UTF-16 units, a single NUL at the end, plain text before it.
std::optional<std::u16string> QuotableString(const std::vector<std::uint8_t>& data) {
  if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  std::u16string text;
  text.reserve(data.size() / 2);
  for (std::size_t i = 0; i < data.size(); i += 2) text += Utf16LeUnit(&data[i]);
  if (text.back() != u'\0') return std::nullopt;
  text.pop_back();
  if (!IsPlainRegText(text)) return std::nullopt;
  return text;
}

// "name"=hex(7):41,00,... wrapped as the registry editor wraps it: after
// each comma that brings the line, counted in UTF-16 units from its start, to
// column 77 or beyond, the line ends in "\" and the next one is indented by
// two spaces.
void AppendHexValue(std::u16string& out, std::size_t lineStart, const TRegFileValue& value) {
  if (value.Type == TRegValueType::Binary) {
    out += u"hex:";
  } else {
    out += u"hex(";
    AppendHexNumber(out, static_cast<std::uint32_t>(value.Type));
    out += u"):";
  }
  std::size_t column = out.size() - lineStart;
  for (std::size_t i = 0; i < value.Data.size(); ++i) {
    AppendHexByte(out, value.Data[i]);
    if (i + 1 == value.Data.size()) break;
    out += u',';
    column += 3;
    if (column >= 77) {
      out += u"\\\r\n  ";
      column = 2;
    }
  }
}

void AppendValue(std::u16string& out, const TRegFileValue& value) {
  const std::size_t lineStart = out.size();
  if (value.Name.empty())
    out += u'@';
  else
    AppendQuoted(out, value.Name);
  out += u'=';
  if (value.Type == TRegValueType::String) {
    if (const auto text = QuotableString(value.Data)) {
      AppendQuoted(out, *text);
      out += kLineEnd;
      return;
    }
  }
  if (value.Type == TRegValueType::DWord && value.Data.size() == 4) {
    out += u"dword:";
    for (int i = 3; i >= 0; --i) AppendHexByte(out, value.Data[static_cast<std::size_t>(i)]);
    out += kLineEnd;
    return;
  }
  AppendHexValue(out, lineStart, value);
  out += kLineEnd;
}

}  // namespace

bool SameRegName(std::u16string_view a, std::u16string_view b) { return SameButAsciiCase(a, b); }

bool IsPlainRegText(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x20 || c == 0x7F) return false;
    if (IsSurrogatePairAt(text, i))
      ++i;
    else if (IsSurrogate(c))
      return false;
  }
  return true;
}

const TRegFileValue* TRegFileKey::FindValue(std::u16string_view name) const {
  for (const auto& value : Values)
    if (SameRegName(value.Name, name)) return &value;
  return nullptr;
}

void TRegFileKey::SetValue(const TRegFileValue& value) {
  for (auto& existing : Values) {
    if (SameRegName(existing.Name, value.Name)) {
      existing.Type = value.Type;
      existing.Data = value.Data;
      return;
    }
  }
  Values.push_back(value);
}

const TRegFileKey* TRegFile::FindKey(std::u16string_view path) const {
  for (const auto& key : Keys)
    if (SameRegName(key.Path, path)) return &key;
  return nullptr;
}

TRegFileKey& TRegFile::AddKey(std::u16string_view path) {
  for (auto& key : Keys)
    if (SameRegName(key.Path, path)) return key;
  return Keys.emplace_back(TRegFileKey{std::u16string(path), {}});
}

TRegFile ParseRegFile(std::string_view bytes) {
  const std::u16string text = DecodeText(bytes);
  TLines lines(text);
  TRegFileBuilder builder;
  while (!lines.AtEnd()) {
    const std::u16string_view line = Trim(lines.Peek());
    lines.Skip();
    if (line.empty()) continue;
    if (line.front() == u'[') {
      const bool closed = line.size() >= 2 && line.back() == u']';
      const std::u16string_view path = closed ? line.substr(1, line.size() - 2) : line;
      if (closed && IsPlainRegText(path))
        builder.OpenKey(path);
      else
        builder.CloseKey();  // values under a mangled key line belong to no key we know
      continue;
    }
    if (auto value = ParseValue(line, lines)) builder.AddValue(std::move(*value));
  }
  return builder.Take();
}

std::string FormatRegFile(const TRegFile& file) {
  std::u16string text(kHeader);
  text += kLineEnd;
  text += kLineEnd;
  for (const auto& key : file.Keys) {
    text += u'[';
    text += key.Path;
    text += u']';
    text += kLineEnd;
    for (const auto& value : key.Values) AppendValue(text, value);
    text += kLineEnd;
  }
  std::string bytes = "\xFF\xFE";
  AppendUtf16Le(bytes, text);
  return bytes;
}
