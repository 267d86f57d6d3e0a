// Small writes to a device file wait in the handle's buffer and go into the
// file together: when the thread takes its next message, when the handle is
// used in any other way (read, seek, size, flush, close), when the buffer
// passes its bound, and at the process's clean end. Each write reserves the
// file's room at its call, so a full disk fails the write that met it.
#pragma once
#include <windef.h>

#include <cstddef>

#include "file_object.h"

namespace wce::file {

// Writes the bytes, or accepts them into the buffer. 0, or the Windows error
// of the call; *written receives what went in (all of it on success).
DWORD writeToFile(OpenFile& file, const char* bytes, size_t size, DWORD* written);

// Puts what the handle has behind into the file before the handle is used
// otherwise. A failure is held for the next write, flush or close to tell.
void writeOut(OpenFile& file);

// The Windows error of a write-behind that failed since the last call that
// told it, or 0; telling it clears it.
DWORD takeLostError(OpenFile& file);

// Every handle's buffer into its file: the message loop's boundary.
void writeOutBetweenMessages();

} // namespace wce::file
