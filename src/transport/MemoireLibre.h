#pragma once
// Giving freed memory back to the system. The C library keeps freed blocks below its mmap
// threshold in the heap (and raises that threshold as it sees large blocks come and go), so a
// burst of large frames would leave the process as large as its peak for good.
#include <QtGlobal>

// A frame that held at least this much is followed by RendreMemoireLibre.
inline constexpr qint64 SEUIL_RENDRE_MEMOIRE = 1 << 20;

// Returns the heap's free pages to the system (a no-op where the C library cannot).
void RendreMemoireLibre();
