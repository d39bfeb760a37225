#!/usr/bin/env python3
"""Writes a zip as Windows' own compressed folders and most older zip tools
make one: host MS-DOS, names as bytes of the system's code page, no UTF-8
flag. Each line of stdin is a name's bytes in hex; entry i is stored as
"i/name", an empty file, so that the names can be told apart after
extraction whatever they became.

    make_dos_zip.py OUT.zip < names.hex
"""

import sys
import zipfile


class DosName(zipfile.ZipInfo):
    """An entry whose name is written as the bytes it holds (latin-1 carries
    them through), where zipfile would write UTF-8 and set the flag."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("latin-1"), self.flag_bits & ~0x800


def main():
    with zipfile.ZipFile(sys.argv[1], "w") as z:
        for i, line in enumerate(sys.stdin):
            entry = DosName("%d/" % i + bytes.fromhex(line.strip()).decode("latin-1"))
            entry.create_system = 0
            z.writestr(entry, b"")


if __name__ == "__main__":
    main()
