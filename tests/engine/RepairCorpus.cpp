/*
 * Takes test words from hunspell dictionaries, damages them as a wrongly chosen code page would,
 * and collects what the repair makes of them. UnseenWords supplies the words, Garble writes them
 * in one code page and reads them in another or keeps the raw bytes, and Repair hands the results
 * to TNameRepair in batches. The code page tables are built once per name and shared by later
 * calls.
 */
#include "tests/engine/RepairCorpus.h"

#include <iconv.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/NameRepair.h"
#include "engine/NameTransform.h"
#include "options/DefaultTable.h"
#include "platform/NativeName.h"

namespace {

std::string ToUtf8(const std::string& bytes, const std::string& encoding) {
  if (encoding == "UTF-8") return bytes;
  iconv_t cd = iconv_open("UTF-8", encoding.c_str());
  // UTF-8 needs at most four bytes for a character. iconv counts outLeft down, so the difference
  // is the length written: 3 bytes in, 12 reserved, 8 left, 4 kept.
  std::string out(bytes.size() * 4, '\0');
  char* pin = const_cast<char*>(bytes.data());
  char* pout = out.data();
  std::size_t inLeft = bytes.size(), outLeft = out.size();
  iconv(cd, &pin, &inLeft, &pout, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

bool IsWordLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7 && (c < 0x2000 || c >= 0x2C00));
}

}  // namespace

bool HaveDictionaries(const std::vector<std::string>& names) {
  for (const std::string& d : names)
    if (!std::ifstream(kDictionaries + d + ".dic")) return false;
  return true;
}

std::vector<std::u16string> UnseenWords(const std::string& dictionary) {
  std::ifstream aff(kDictionaries + dictionary + ".aff");
  std::string line, encoding = "UTF-8";
  while (std::getline(aff, line))
    if (line.rfind("SET ", 0) == 0) {
      encoding = line.substr(4);
      encoding.erase(encoding.find_last_not_of(" \r") + 1);
      // "ISO8859-2" becomes "ISO-8859-2": substr(3) keeps "8859-2" behind the new prefix.
      if (encoding.rfind("ISO8859", 0) == 0) encoding = "ISO-" + encoding.substr(3);
      break;
    }
  std::ifstream dic(kDictionaries + dictionary + ".dic");
  std::vector<std::u16string> words;
  std::getline(dic, line);
  while (std::getline(dic, line)) {
    std::string entry = line.substr(0, line.find('/'));
    entry = entry.substr(0, entry.find('\t'));
    std::u16string word = DecodeName(ToUtf8(entry, encoding));
    while (!word.empty() && (word.back() == u'\r' || word.back() == u' ')) word.pop_back();
    if (!word.empty() && std::all_of(word.begin(), word.end(), IsWordLetter)) words.push_back(word);
  }
  // unique drops only neighbouring duplicates, so the sort must come first. It also settles which
  // words fall on odd indexes: of a, b, c, d, e the result is b and d.
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::vector<std::u16string> unseen;
  for (std::size_t i = 1; i < words.size(); i += 2) unseen.push_back(words[i]);
  return unseen;
}

const std::array<char16_t, 256>& CodePage(const char* name) {
  static std::map<std::string, std::array<char16_t, 256>> known;
  // References into a std::map stay valid when other pages are added later, so callers may keep
  // the table.
  const auto [at, added] = known.try_emplace(name);
  std::array<char16_t, 256>& table = at->second;
  if (!added) return table;
  iconv_t cd = iconv_open("UTF-16LE", name);
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b), out[4];
    char *pin = &in, *pout = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    // A byte is taken only if it yields exactly one UTF-16 unit, low byte first: 0xE8 in
    // ISO-8859-2 gives 0x0D 0x01, thus U+010D. Otherwise, also when iconv does not know the page,
    // the byte keeps its own value.
    table[b] = cd != reinterpret_cast<iconv_t>(-1) &&
                       iconv(cd, &pin, &inLeft, &pout, &outLeft) == 0 && outLeft == 2
                   ? static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                           static_cast<unsigned char>(out[1]) << 8)
                   : static_cast<char16_t>(b);
    // Returns to the initial state, so that a byte which began a longer sequence cannot affect the
    // next one.
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return table;
}

std::u16string ReadBytes(const std::string& bytes, const std::array<char16_t, 256>& cp) {
  std::u16string out;
  for (char c : bytes) out.push_back(cp[static_cast<unsigned char>(c)]);
  return out;
}

// The lowest byte that maps to a character wins. On false, `out` holds only the characters before
// the one without a byte.
bool WriteBytes(const std::u16string& text, const std::array<char16_t, 256>& cp, std::string& out) {
  out.clear();
  for (char16_t c : text) {
    const auto at = std::find(cp.begin(), cp.end(), c);
    if (at == cp.end()) return false;
    out.push_back(static_cast<char>(at - cp.begin()));
  }
  return true;
}

std::u16string Final(std::u16string_view name) {
  static TNameTransformer transformer = [] {
    TNameTransformer t;
    t.BuildTable(DefaultTable());
    return t;
  }();
  TRenameOptions options = TRenameOptions::Defaults();
  options.UseTable = true;
  return transformer.TransformName(name, false, options).NewName;
}

TFound Found(const std::string& bytes) {
  const std::u16string text = DecodeName(bytes);
  // Bytes are kept only when the text cannot give them back: "caf\xFF" decodes with U+FFFD, which
  // encodes as EF BF BD, so the original bytes must travel along.
  if (EncodeName(text) == bytes) return {text, {}};
  return {text, bytes};
}

TFound Garble(const std::u16string& name, const std::string& source, const std::string& misread) {
  std::string bytes;
  if (source == "UTF-8") {
    bytes = EncodeName(name);
  } else if (!WriteBytes(name, CodePage(source.c_str()), bytes)) {
    return {name, {}};
  }
  if (misread.empty()) return Found(bytes);
  // For example, č in windows-1250 is 0xE8, which windows-1252 reads as è.
  return {ReadBytes(bytes, CodePage(misread.c_str())), {}};
}

std::vector<std::u16string> Repair(const std::vector<TFound>& found, std::size_t size,
                                   std::vector<bool>* repaired) {
  std::vector<std::u16string> out;
  if (repaired) repaired->clear();
  TNameRepair repair;
  // `size` is the step and must be at least 1. Five names with size 2 are studied as 2, 2 and 1.
  for (std::size_t start = 0; start < found.size(); start += size) {
    std::vector<TRepairInput> inputs;
    for (std::size_t i = start; i < std::min(found.size(), start + size); ++i)
      inputs.push_back({found[i].Text, found[i].Bytes});
    repair.Study(inputs);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      // The index counts within the batch, hence start + i for the name as found.
      const std::u16string* fixed = repair.Repaired(i);
      out.push_back(fixed ? *fixed : found[start + i].Text);
      if (repaired) repaired->push_back(fixed != nullptr);
    }
  }
  return out;
}
