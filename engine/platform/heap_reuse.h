#pragma once
// How the process hands freed heap back to the system. A scene switch frees the old scene's
// objects and builds the next scene, most often of about the same size, right after: memory given
// back to the system at the teardown is asked for again a moment later, and every page of it is
// faulted in and zeroed anew.

namespace md {

// Keeps the heap a torn-down scene freed (up to kKeptFreeHeapBytes at the top of the heap) for
// the next one, and keeps blocks up to kLargeBlockBytes in the heap rather than mapping each
// apart. Process-wide and idempotent; the engine calls it as it starts. Does nothing where the
// C library has no such setting.
void keepFreedHeapForReuse();

constexpr long kKeptFreeHeapBytes = 256L << 20;
constexpr long kLargeBlockBytes = 32L << 20;

}  // namespace md
