#pragma once

// The floor a run is measured against: the same walk (whole listing first,
// contents before their directory, dot-directories skipped, the chosen
// directory last) and the same readdir and renameat2 calls, with the names
// turned plain by a lookup of only the letters the generated tree holds.
// Where the file system refuses the flag that forbids replacing (FUSE),
// it is asked once and never again, and a file is moved by a hard link and
// the old name removed, a directory onto an empty one made for it.
// `inFlight` directories are renamed at once, each by a thread of its own,
// a directory after everything it holds.
struct TBareCounts {
  long Files = 0;
  long Dirs = 0;
  long Failed = 0;
};

TBareCounts BareWalk(const char* path, int inFlight = 1);
