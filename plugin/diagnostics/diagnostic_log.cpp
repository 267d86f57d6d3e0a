#include "diagnostic_log.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "data/date_value.h"
#include "data/platform_error.h"

namespace {

constexpr size_t kLineCharacters = 1024;

// Appends the first count characters of src to a line buffer of
// kLineCharacters, as many as fit before the room kept for the line end, and
// returns the new length. The line is terminated when it is complete.
size_t appendBounded(WCHAR* line, size_t length, const WCHAR* src, size_t count) {
    const size_t room = kLineCharacters - 3; // CR, LF, terminator
    const size_t taken = count < room - length ? count : room - length;
    memcpy(line + length, src, taken * sizeof(WCHAR));
    return length + taken;
}

size_t appendBounded(WCHAR* line, size_t length, const WCHAR* src) {
    return appendBounded(line, length, src, wcslen(src));
}

// The ANSI bytes of a line, and their count. A character the code page
// cannot hold is written as '?' so that the rest of the line still reaches
// the file.
size_t toAnsi(const WCHAR* line, size_t n, char* bytes) {
    size_t converted = wcstombs(bytes, line, 2 * n + 1);
    if (converted != size_t(-1)) {
        // No character of a line converts to a zero byte, so the bytes end
        // where the conversion says (or at the buffer's end, 2n).
        const size_t count = converted < 2 * n ? converted : 2 * n;
        bytes[count] = 0;
        return count;
    }
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        WCHAR one[2] = {line[i], 0};
        char piece[8];
        size_t size = wcstombs(piece, one, sizeof piece);
        if (size == size_t(-1) || out + size > 2 * n) {
            bytes[out++] = '?';
        } else {
            memcpy(bytes + out, piece, size);
            out += size;
        }
    }
    bytes[out] = 0;
    return out;
}

bool writeFormatted(DiagnosticLog* log, const WCHAR* label, const WCHAR* number) {
    if (!log || !log->isOpen) return false;
    // The log is best effort: a timestamp that cannot be made drops the line
    // instead of ending what the caller was doing.
    SystemString stamp;
    if (!endsOnOutOfMemory([&] { stamp = DateValue::now().text(); })) return false;

    // Both buffers live for this line only; the item logs hundreds of lines
    // a reload, so they are not taken from the heap.
    WCHAR line[kLineCharacters];
    // "%s: %s\r\n" or "%s: %s - %d\r\n", cut to the buffer if a label is very
    // long; the line end is always kept.
    size_t length = 0;
    length = appendBounded(line, length, stamp.c_str());
    length = appendBounded(line, length, TEXT(": "), 2);
    if (label) length = appendBounded(line, length, label);
    if (number) {
        length = appendBounded(line, length, TEXT(" - "), 3);
        length = appendBounded(line, length, number);
    }
    line[length++] = '\r';
    line[length++] = '\n';
    line[length] = 0;

    // The line's characters, counted as it was put together.
    const size_t n = length;
    // Room for a double-byte code page: 2n + 1 bytes.
    char bytes[2 * kLineCharacters + 1];
    const size_t count = toAnsi(line, n, bytes);
    DWORD written = 0;
    return WriteFile(log->handle, bytes, DWORD(count), &written, nullptr) != FALSE;
}

} // namespace

bool openLog(DiagnosticLog* log, const WCHAR* path) {
    if (log->isOpen) return false;
    log->handle = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log->handle != INVALID_HANDLE_VALUE) {
        log->isOpen = true;
        SetFilePointer(log->handle, 0, nullptr, FILE_END);
    }
    return log->isOpen;
}

bool writeLine(DiagnosticLog* log, const WCHAR* label) { return writeFormatted(log, label, nullptr); }

bool writeLine(DiagnosticLog* log, const WCHAR* label, int number) {
    WCHAR digits[16];
    swprintf(digits, TEXT("%d"), number);
    return writeFormatted(log, label, digits);
}

void closeLog(DiagnosticLog* log) {
    if (!log->isOpen) return;
    CloseHandle(log->handle);
    log->handle = INVALID_HANDLE_VALUE;
    log->isOpen = false;
}
