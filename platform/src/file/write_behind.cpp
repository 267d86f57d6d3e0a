#include "write_behind.h"

#include <winerror.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/quick_lock.h"
#include "host_errors.h"
#include "write_all.h"

namespace wce::file {

namespace {

// The most a handle holds behind. A write that would pass it puts the
// buffer into the file first; a larger write goes straight in. The room
// reserved ahead of the writes is as much again.
constexpr size_t kBound = 64 * 1024;

struct Waiting {
    // Taken for every buffered write (every log line), rarely by two threads.
    QuickLock mutex;
    std::vector<OpenFile*> files; // the handles with bytes behind
    std::atomic<bool> any{false};
};

Waiting& waiting() {
    static auto* w = new Waiting; // outlives the exit hook and every handle
    return *w;
}

DWORD writeError(int error) { return error == ENOSPC ? windowsError(error, {}) : DWORD{ERROR_WRITE_FAULT}; }

// The callers below hold the lock.

void writeOutLocked(OpenFile& file) {
    if (file.behind.empty()) return;
    size_t done = 0;
    if (int error = writeAll(file.fd, file.behind.data(), file.behind.size(), &done)) {
        if (!file.lostError) file.lostError = error;
        file.position = -1;
    } else {
        file.position += static_cast<off_t>(done);
    }
    file.behind.clear();
    Waiting& w = waiting();
    w.files.erase(std::remove(w.files.begin(), w.files.end(), &file), w.files.end());
    w.any.store(!w.files.empty(), std::memory_order_relaxed);
}

// Holds the file's room for the bytes from `start` to `end`, and some more
// so that the writes that follow need not ask again; only what the disk
// cannot spare beyond the write itself is done without. False when the room
// cannot be had: the caller then writes through and meets the disk's answer.
bool reserve(OpenFile& file, off_t start, off_t end) {
    if (file.reservedFrom <= start && end <= file.reservedTo) return true;
    for (off_t upTo : {end + static_cast<off_t>(kBound), end}) {
        int result;
        while ((result = fallocate(file.fd, FALLOC_FL_KEEP_SIZE, start, upTo - start)) != 0 &&
               errno == EINTR) {
        }
        if (result == 0) {
            file.reservedFrom = start;
            file.reservedTo = upTo;
            return true;
        }
        if (errno != ENOSPC) {
            // This file system holds no room ahead of a file's end.
            file.reserveRefused = true;
            return false;
        }
    }
    return false;
}

// What was reserved past the file's end and not written is given back.
void releaseReserved(OpenFile& file) {
    if (file.reservedTo == 0 || file.fd < 0) return;
    struct stat info;
    if (fstat(file.fd, &info) == 0 && info.st_size < file.reservedTo) {
        const int released = fallocate(file.fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, info.st_size,
                                       file.reservedTo - info.st_size);
        static_cast<void>(released);
    }
    file.reservedFrom = file.reservedTo = 0;
}

DWORD takeLostLocked(OpenFile& file) {
    const int error = file.lostError;
    file.lostError = 0;
    return error ? writeError(error) : 0;
}

// The clean end of the process: nothing accepted is left behind.
void writeOutAtExit() {
    Waiting& w = waiting();
    std::lock_guard lock(w.mutex);
    while (!w.files.empty()) {
        OpenFile& file = *w.files.back();
        writeOutLocked(file);
        if (file.lostError)
            std::fprintf(stderr, "%s: the last writes to %s were lost: %s\n", program_invocation_short_name,
                         file.devicePath.c_str(), std::strerror(file.lostError));
        file.lostError = 0;
    }
}

// A child made by fork has the parent's buffers in memory, but they are the
// parent's to write.
void lockForFork() { waiting().mutex.lock(); }
void unlockAfterFork() { waiting().mutex.unlock(); }
void forgetParentsWrites() {
    Waiting& w = waiting();
    for (OpenFile* file : w.files)
        file->behind.clear();
    w.files.clear();
    w.any.store(false, std::memory_order_relaxed);
    w.mutex.unlock();
}

void hookTheEnds() {
    static std::once_flag hooks;
    std::call_once(hooks, [] {
        std::atexit(writeOutAtExit);
        pthread_atfork(lockForFork, unlockAfterFork, forgetParentsWrites);
    });
}

} // namespace

OpenFile::~OpenFile() {
    {
        std::lock_guard lock(waiting().mutex);
        writeOutLocked(*this);
        releaseReserved(*this);
    }
    if (fd >= 0) close(fd);
}

DWORD writeToFile(OpenFile& file, const char* bytes, size_t size, DWORD* written) {
    *written = 0;
    Waiting& w = waiting();
    std::lock_guard lock(w.mutex);
    if (DWORD lost = takeLostLocked(file)) return lost;
    if (file.heldAlone && !file.reserveRefused && size > 0 && size <= kBound) {
        if (file.behind.size() + size > kBound) {
            writeOutLocked(file);
            if (DWORD lost = takeLostLocked(file)) return lost;
        }
        if (file.position < 0) file.position = lseek(file.fd, 0, SEEK_CUR);
        const off_t start = file.position + static_cast<off_t>(file.behind.size());
        if (file.position >= 0 && reserve(file, start, start + static_cast<off_t>(size))) {
            if (file.behind.empty()) {
                hookTheEnds();
                w.files.push_back(&file);
                w.any.store(true, std::memory_order_relaxed);
            }
            file.behind.append(bytes, size);
            *written = static_cast<DWORD>(size);
            return 0;
        }
    }
    // Written through, after what waits before it.
    writeOutLocked(file);
    if (DWORD lost = takeLostLocked(file)) return lost;
    size_t done = 0;
    const int error = writeAll(file.fd, bytes, size, &done);
    file.position = -1;
    *written = static_cast<DWORD>(done);
    return error ? writeError(error) : 0;
}

void writeOut(OpenFile& file) {
    std::lock_guard lock(waiting().mutex);
    writeOutLocked(file);
    // The call that follows may move the descriptor.
    file.position = -1;
}

DWORD takeLostError(OpenFile& file) {
    std::lock_guard lock(waiting().mutex);
    return takeLostLocked(file);
}

void writeOutBetweenMessages() {
    Waiting& w = waiting();
    if (!w.any.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(w.mutex);
    while (!w.files.empty())
        writeOutLocked(*w.files.back());
}

} // namespace wce::file
