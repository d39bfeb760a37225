#pragma once

// The floor a run is measured against: the same walk (whole listing first,
// contents before their directory, dot-directories skipped, the chosen
// directory last) and the same readdir and renameat2 calls, with the names
// turned plain by a lookup of only the letters the generated tree holds.
struct TBareCounts {
  long Files = 0;
  long Dirs = 0;
  long Failed = 0;
};

TBareCounts BareWalk(const char* path);
