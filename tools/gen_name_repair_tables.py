#!/usr/bin/env python3
"""Generates engine/NameRepairTables.inc, the data behind RepairName.

Regenerate after changing this script (or on a newer Debian, whose codecs or
dictionaries differ) with, from the top of the repository:

    python3 tools/gen_name_repair_tables.py > engine/NameRepairTables.inc

and commit the result. `--check FILE` exits non-zero when FILE differs from
what would be generated.

It writes:
  * the upper halves (bytes 0x80-0xFF) of the code pages that garbled names
    pass through, from Python's codecs. A byte that a Windows code page
    leaves undefined becomes U+0080-U+009F of the same number, as Windows'
    own conversion makes it;
  * what Debian's unzip makes of the names of a zip made on MS-DOS or
    Windows' FAT side, learnt from the real unzip: it writes each byte of a
    name through a fixed table into ISO-8859-1. The half of "852 through
    unzip" reads each byte unzip writes as the 852 character it came from
    (U+FFFD for a byte unzip never writes);
  * what kind of character each character of those halves, and each letter
    of the alphabets below, is (letter of which script, control, or which
    kind of sign), its small letter, and the languages whose alphabet holds
    it;
  * for Czech, Slovak, Polish and Russian, whose garbled names the repair
    restores, and for the other languages whose dictionaries Debian has and
    whose words must never be taken for garbled ones, how often each pair
    of letters (or a letter at the edge of a word) that holds a letter
    outside ASCII occurs in the words of Debian's hunspell dictionaries, on
    a scale of 0 (never) to 9. Only every other word of each dictionary is
    read, so a test can measure the repair on words the scale has never
    seen.
"""

import math
import os
import subprocess
import sys
import tempfile
import unicodedata
import zipfile

import generated_source

CODE_PAGES = [  # name in the program, Python codec, Windows code page
    ("Cp437", "cp437", False),
    ("Cp850", "cp850", False),
    ("Cp1252", "cp1252", True),
    ("Latin1", "latin-1", False),
    ("Cp852", "cp852", False),
    ("Cp1250", "cp1250", True),
    ("Latin2", "iso8859-2", False),
    ("Cp866", "cp866", False),
    ("Cp1251", "cp1251", True),
    ("Koi8R", "koi8-r", False),
    ("Unzip852", "cp852", None),
    ("Unzip866", "cp866", None),
]

# The small letters outside ASCII of each language's alphabet. A name is
# text of one language when one of these holds all its letters. Czech,
# Slovak and Polish names hold German surnames often enough for their
# umlauts to count.
ALPHABETS = [
    ("cs", "áčďéěíňóřšťúůýžäöü"), ("sk", "áäčďéíĺľňóôŕšťúýžöü"), ("pl", "ąćęłńóśźżäöü"),
    ("hu", "áéíóöőúüű"), ("sl", "čšž"), ("hr", "čćđšž"), ("ro", "ăâîșşțţ"),
    ("de", "äöüß"), ("fr", "àâæçéèêëîïôœùûüÿ"), ("es", "áéíñóúü"),
    ("pt", "áâãàçéêíóôõú"), ("it", "àèéìíîòóùú"), ("ca", "àçèéíïòóúü"),
    ("nl", "éëïóöü"), ("sv", "åäöé"), ("da", "æøåé"), ("fi", "äöåšž"),
    ("is", "áðéíóúýþæö"), ("tr", "çğıöşü"), ("et", "äõöüšž"),
    ("lt", "ąčęėįšųūž"), ("lv", "āčēģīķļņšūž"),
    ("ru", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"),
    ("uk", "абвгґдеєжзиіїйклмнопрстуфхцчшщьюя"),
    ("be", "абвгдеёжзійклмнопрстуўфхцчшыьэюя"),
    ("bg", "абвгдежзийклмнопрстуфхцчшщъьюя"),
    ("el", "αβγδεζηθικλμνξοπρστυφχψωάέήίόύώϊϋΐΰς"),
]
MODELS = [("cs", "cs_CZ"), ("sk", "sk_SK"), ("pl", "pl_PL"), ("ru", "ru_RU"),
          ("hu", "hu_HU"), ("sl", "sl_SI"), ("hr", "hr_HR"), ("ro", "ro_RO"),
          ("de", "de_DE"), ("fr", "fr"), ("es", "es_ES"), ("pt", "pt_PT"),
          ("it", "it_IT"), ("ca", "ca"), ("nl", "nl"), ("sv", "sv_SE"),
          ("da", "da_DK"), ("tr", "tr_TR"), ("el", "el_GR")]
HUNSPELL = "/usr/share/hunspell"

# Kinds of character, as engine/NameRepair.cpp names them: letters of three
# scripts; what real text never holds (C0 and C1 controls, box drawing, block
# elements and geometric shapes, which code pages hold for drawing screens);
# what words hold inside them (dashes, spaces, format characters such as the
# soft hyphen, apostrophes and the middle dot of "l·l"); signs, which real
# text holds beside a word but not inside one (symbols, other punctuation,
# letters of no script such as "ª"); the signs of mathematics and
# currencies, which stand beside numbers, never touching a word; and digits
# other than ASCII's ("²", "½"), which touch units ("m²") but no longer word;
# and "µ", the one prefix of units that code pages hold, which stands before
# a unit, never after a letter.
LATIN, GREEK, CYRILLIC, NEVER, SIGN, INNER, NUMERIC, DIGIT, PREFIX = range(1, 10)
APOSTROPHES = "\u2019\u2018\u02bc\u00b7"


def kind_of(ch):
    cat = unicodedata.category(ch)
    if ch == "\u00b5":
        return PREFIX
    if cat == "Cc" or 0x2500 <= ord(ch) <= 0x25FF or ch == "\ufffd":
        return NEVER
    if cat[0] == "L" and cat != "Lm":
        script = unicodedata.name(ch).split()[0]
        if script in ("LATIN", "GREEK", "CYRILLIC"):
            return {"LATIN": LATIN, "GREEK": GREEK, "CYRILLIC": CYRILLIC}[script]
    if cat in ("Pd", "Pc", "Zs", "Cf") or ch in APOSTROPHES:
        return INNER
    if cat in ("Sm", "Sc"):
        return NUMERIC
    if cat == "No":
        return DIGIT
    return SIGN


def unzip_table():
    """What Debian's unzip writes for each byte 0x80-0xFF of a name in a zip
    made on MS-DOS without the UTF-8 flag: a dict of byte to the bytes it
    wrote (none for a byte it drops)."""

    class DosName(zipfile.ZipInfo):
        def _encodeFilenameFlags(self):
            return self.filename.encode("latin-1"), self.flag_bits & ~0x800

    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "names.zip")
        with zipfile.ZipFile(path, "w") as z:
            for byte in range(0x80, 0x100):
                entry = DosName("%02x/" % byte + chr(byte) + "x")
                entry.create_system = 0
                z.writestr(entry, b"")
        subprocess.run(["unzip", "-q", path, "-d", os.path.join(tmp, "out")], check=True)
        table = {}
        for byte in range(0x80, 0x100):
            (name,) = os.listdir(os.path.join(tmp, "out", "%02x" % byte).encode())
            table[byte] = name[:-1]
        return table


def through_unzip(codec):
    """The half of a code page's names after unzip: for each byte unzip
    writes, the character of the byte it came from; of bytes that collapse
    into one, the letter (in 852 and 866 only box drawing collapses with
    letters)."""
    half = ["\ufffd"] * 128
    for byte, written in sorted(unzip_table().items()):
        if len(written) != 1 or written[0] < 0x80:
            continue
        ch = bytes([byte]).decode(codec)
        at = written[0] - 0x80
        if half[at] == "\ufffd" or kind_of(half[at]) not in (LATIN, GREEK, CYRILLIC):
            half[at] = ch
    return half


def high_half(codec, windows):
    if windows is None:
        return through_unzip(codec)
    out = []
    for byte in range(0x80, 0x100):
        try:
            out.append(bytes([byte]).decode(codec))
        except UnicodeDecodeError:
            assert windows, (codec, byte)
            out.append(chr(byte))
    return out


def char_infos(halves):
    chars = {c for half in halves for c in half}
    for _, letters in ALPHABETS:
        chars |= set(letters) | set(letters.upper())
    chars.discard("SS")  # "ß".upper()
    infos = []
    for ch in sorted(c for c in chars if len(c) == 1):
        kind = kind_of(ch)
        lower = ch.lower() if len(ch.lower()) == 1 else ch
        mask = 0
        for bit, (_, letters) in enumerate(ALPHABETS):
            if lower in letters:
                mask |= 1 << bit
        infos.append((ord(ch), ord(lower), kind, mask))
    return infos


def is_word_letter(ch):
    """The letters of a dictionary word, as the test that measures the repair
    tells them: ASCII letters, and what stands from U+00C0 on but for
    signs."""
    code = ord(ch)
    return (ch.isascii() and ch.isalpha()) or (
        code >= 0xC0 and code not in (0xD7, 0xF7) and not 0x2000 <= code < 0x2C00)


def read_words(name):
    """The words of a hunspell dictionary, sorted by code point."""
    enc = "utf-8"
    with open(os.path.join(HUNSPELL, name + ".aff"), "rb") as f:
        for line in f:
            if line.startswith(b"SET "):
                enc = line.split()[1].decode().lower().replace("iso8859", "iso8859-")
                break
    words = set()
    with open(os.path.join(HUNSPELL, name + ".dic"), encoding=enc) as f:
        next(f)
        for line in f:
            word = line.strip().split("/")[0]
            if word and all(is_word_letter(c) for c in word):
                words.add(word)
    return sorted(words)


def model(lang, dic):
    letters = dict(ALPHABETS)[lang]
    alphabet = "abcdefghijklmnopqrstuvwxyz" + "".join(c for c in letters if not c.isascii())
    index = {c: i + 1 for i, c in enumerate(alphabet)}  # 0: the edge of a word
    size = len(alphabet) + 1
    counts = [0] * (size * size)
    for word in read_words(dic)[::2]:
        word = word.lower()
        if any(c not in index for c in word):
            continue
        codes = [0] + [index[c] for c in word] + [0]
        for a, b in zip(codes, codes[1:]):
            counts[a * size + b] += 1
    scale = []
    for a in range(size):
        for b in range(size):
            n = counts[a * size + b]
            outside = a > 26 or b > 26
            scale.append(0 if n == 0 or not outside else min(9, 1 + int(math.log2(n) / 2)))
    letters_out = alphabet[26:]
    return letters_out, "".join(str(s) for s in scale)


def cpp_string(text):
    return "u\"" + "".join(c if c.isascii() and c not in "\"\\" else "\\u%04X" % ord(c)
                           for c in text) + "\""


def generate():
    halves = [high_half(codec, windows) for _, codec, windows in CODE_PAGES]
    lines = [
        "// Generated by tools/gen_name_repair_tables.py from Python %s's codecs, Unicode %s"
        % (sys.version.split()[0], unicodedata.unidata_version),
        "// and Debian's hunspell dictionaries; do not edit, regenerate:",
        "//   python3 tools/gen_name_repair_tables.py > engine/NameRepairTables.inc",
        "",
        "// Code pages, in the order of TCodePage.",
        "constexpr char16_t kHighHalves[][128] = {",
    ]
    for (name, _, _), half in zip(CODE_PAGES, halves):
        lines.append("    // %s" % name)
        lines.append("    {")
        for row in range(0, 128, 8):
            lines.append("        " + " ".join("0x%04X," % ord(c) for c in half[row:row + 8]))
        lines.append("    },")
    lines.append("};")
    lines.append("")
    lines.append("// Languages, one bit each in TCharInfo::Languages.")
    lines.append("constexpr const char* kLanguageNames[] = {%s};" %
                 ", ".join('"%s"' % lang for lang, _ in ALPHABETS))
    lines.append("")
    lines.append("// Character, its small letter, kind, languages; sorted by character.")
    lines.append("constexpr TCharInfo kCharInfos[] = {")
    for unit, lower, kind, mask in char_infos(halves):
        lines.append("    {0x%04X, 0x%04X, %d, 0x%07X}," % (unit, lower, kind, mask))
    lines.append("};")
    lines.append("")
    lines.append("// Language, its letters outside ASCII after a-z, and for each pair of")
    lines.append("// (edge of a word, a-z, those letters) how common it is in words, 0-9.")
    lines.append("constexpr TLetterModel kLetterModels[] = {")
    for lang, dic in MODELS:
        letters, scale = model(lang, dic)
        bit = [l for l, _ in ALPHABETS].index(lang)
        lines.append("    {%d, %s," % (bit, cpp_string(letters)))
        for start in range(0, len(scale), 96):
            lines.append("     \"%s\"" % scale[start:start + 96])
        lines.append("    },")
    lines.append("};")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.exit(generated_source.main(sys.argv, generate))
