#pragma once

namespace velamen {

// The system's random bytes through a dllimport declaration of the entry,
// so only its import pointer is referenced; the NTSTATUS of the call.
long SystemRandomThroughImportPointer(unsigned char* bytes, unsigned long size);

}  // namespace velamen
