"""What every generator of a committed source under tools/ does with its text:
print it, or with `--check FILE` compare it with the committed file."""

import sys


def table_rows(text):
    """The text but for its comment lines, which name the versions of the
    tools that made it: a newer Python that yields the same table passes."""
    return [line for line in text.splitlines() if not line.startswith("//")]


def main(argv, generate):
    """Exit status: 0, 1 when FILE is out of date, 2 for a wrong command."""
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2], encoding="utf-8") as f:
            if table_rows(f.read()) != table_rows(generate()):
                sys.stderr.write("%s is out of date; regenerate it\n" % argv[2])
                return 1
        return 0
    if len(argv) != 1:
        sys.stderr.write("usage: %s [--check FILE]\n" % argv[0])
        return 2
    sys.stdout.write(generate())
    return 0
