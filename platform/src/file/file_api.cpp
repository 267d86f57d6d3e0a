/*
 * Implements the Windows file calls over host descriptors. A name goes through mapDevicePath, and
 * CreateFileW wraps the opened descriptor in an OpenFile that the handle table keeps; the
 * handle-based calls look that object up again. An flock on the descriptor stands for the share
 * mode, and DeleteFileW tests the same lock. Writes may wait in the OpenFile's buffer, so calls
 * that depend on the file's content, size or position write it out first. Host errors become
 * Windows error codes, left for the caller as the last error.
 */
#include <winbase.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "device_path.h"
#include "fault/fault.h"
#include "file_object.h"
#include "host_errors.h"
#include "wce/host.h"
#include "write_behind.h"

using wce::file::OpenFile;

namespace {

// A faulted file call fails as if the device had refused access.
constexpr DWORD kFaultError = ERROR_ACCESS_DENIED;
constexpr DWORD kNegativeSeek = 131; // ERROR_NEGATIVE_SEEK
constexpr DWORD kInvalidAttributes = 0xFFFFFFFF;

// Lets a failing path set the last error and return in one statement, with the result typed as the
// entry point needs it.
template <class T> T fail(DWORD error, T result) {
    SetLastError(error);
    return result;
}

OpenFile* findFile(HANDLE handle) { return wce::HandleTable::instance().get<OpenFile>(handle); }

// `existed` false with a valid fd means this call created the file; `error` holds the errno when
// fd stays -1.
struct Opened {
    int fd = -1;
    bool existed = false;
    int error = 0;
};

// Opens the file as the disposition asks; never truncates (that waits until
// the share lock is held, so a refused opener cannot empty someone's file).
Opened openForDisposition(const std::string& path, int accessFlags, DWORD disposition, mode_t mode) {
    // O_NOFOLLOW refuses a link as the last part of the path with ELOOP, which windowsError turns
    // into ERROR_ACCESS_DENIED. O_CLOEXEC keeps the descriptor, and the lock on it, out of
    // programs started by exec.
    const int base = accessFlags | O_NOFOLLOW | O_CLOEXEC;
    Opened result;
    bool mayCreate = disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    bool mayOpen = disposition != CREATE_NEW;
    // Open-or-create as two steps, so the caller learns which one happened.
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (mayOpen) {
            result.fd = open(path.c_str(), base);
            if (result.fd >= 0) {
                result.existed = true;
                return result;
            }
            // Only a missing file leads on to creation. If it is the folder that is missing, the
            // creating open below fails with ENOENT as well and ends the loop.
            if (errno != ENOENT || !mayCreate) {
                result.error = errno;
                return result;
            }
        }
        // O_EXCL makes success proof that this call created the file. EEXIST here means another
        // opener created it since the first step, so the loop goes back to opening it; the bound
        // of 8 keeps a file that comes and goes from holding the caller forever.
        result.fd = open(path.c_str(), base | O_CREAT | O_EXCL, mode);
        if (result.fd >= 0) return result;
        if (errno != EEXIST || !mayOpen) {
            result.error = errno;
            return result;
        }
    }
    result.error = EEXIST;
    return result;
}

} // namespace

extern "C" {

HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                          DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
    if (WCE_FAULT()) return fail(kFaultError, INVALID_HANDLE_VALUE);
    // The range test relies on the five dispositions being consecutive numbers, CREATE_NEW first
    // and TRUNCATE_EXISTING last.
    if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING)
        return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    std::string path;
    bool isRoot = false;
    if (DWORD error = wce::file::mapDevicePath(fileName, &path, &isRoot))
        return fail(error, INVALID_HANDLE_VALUE);
    if (isRoot) return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);

    // Access with neither right still opens the file, read-only on the host. Such a handle can be
    // asked for its size, but ReadFile and WriteFile refuse it by these two flags.
    bool canRead = desiredAccess & (GENERIC_READ | GENERIC_ALL);
    bool canWrite = desiredAccess & (GENERIC_WRITE | GENERIC_ALL);
    if (creationDisposition == TRUNCATE_EXISTING && !canWrite)
        return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    int accessFlags = canRead && canWrite ? O_RDWR : canWrite ? O_WRONLY : O_RDONLY;
    // What the platform creates only its owner may read.
    mode_t mode = flagsAndAttributes & FILE_ATTRIBUTE_READONLY ? 0400 : 0600;

    Opened opened = openForDisposition(path, accessFlags, creationDisposition, mode);
    if (opened.fd < 0) return fail(wce::file::windowsError(opened.error, path), INVALID_HANDLE_VALUE);
    // From here the OpenFile owns the descriptor, so each early return below closes it and drops
    // its lock.
    auto file = std::make_unique<OpenFile>();
    file->fd = opened.fd;
    file->canRead = canRead;
    file->canWrite = canWrite;
    file->heldAlone = shareMode == 0;
    file->devicePath = wce::narrow(fileName);

    struct stat info;
    // A read-only open also succeeds on a folder; this check turns it away.
    if (fstat(opened.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    // Share mode 0 holds the file alone; any other share mode admits the
    // others that share too. flock conflicts between separate opens in one
    // process just as between processes.
    int lock = (shareMode == 0 ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (flock(opened.fd, lock) != 0) {
        if (errno == EINTR) continue;
        return fail(errno == EWOULDBLOCK ? DWORD{ERROR_SHARING_VIOLATION}
                                         : wce::file::windowsError(errno, path),
                    INVALID_HANDLE_VALUE);
    }
    // Done only now that the lock is held. A file that CREATE_ALWAYS has just created is empty
    // already and needs no truncation.
    bool truncate =
        creationDisposition == TRUNCATE_EXISTING || (creationDisposition == CREATE_ALWAYS && opened.existed);
    if (truncate && ::truncate(path.c_str(), 0) != 0)
        return fail(wce::file::windowsError(errno, path), INVALID_HANDLE_VALUE);

    void* handle = wce::HandleTable::instance().add(std::move(file));
    if (!handle) return fail(ERROR_NOT_ENOUGH_MEMORY, INVALID_HANDLE_VALUE);
    // The last error is set on success too: CREATE_ALWAYS over an existing file returns a valid
    // handle together with ERROR_ALREADY_EXISTS.
    bool reportExisting =
        opened.existed && (creationDisposition == OPEN_ALWAYS || creationDisposition == CREATE_ALWAYS);
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
    if (read) *read = 0;
    if (WCE_FAULT()) return fail(kFaultError, FALSE);
    OpenFile* file = findFile(handle);
    if (!file) return fail(ERROR_INVALID_HANDLE, FALSE);
    // The device's file system does no overlapped I/O.
    if (overlapped || (!buffer && toRead)) return fail(ERROR_INVALID_PARAMETER, FALSE);
    if (!file->canRead) return fail(ERROR_ACCESS_DENIED, FALSE);
    // Bytes still waiting belong before the read position, so they must reach the file before the
    // descriptor is read.
    wce::file::writeOut(*file);
    DWORD done = 0;
    // A host read may return less than asked, so it is repeated until the request is met or the
    // file ends. Asking for 100 bytes with 60 left gives 60, then 0, and the call succeeds with a
    // count of 60. At the end of the file it succeeds with 0.
    while (done < toRead) {
        ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + done, toRead - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(ERROR_READ_FAULT, FALSE);
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    if (read) *read = done;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                      LPOVERLAPPED overlapped) {
    if (written) *written = 0;
    if (WCE_FAULT()) return fail(kFaultError, FALSE);
    OpenFile* file = findFile(handle);
    if (!file) return fail(ERROR_INVALID_HANDLE, FALSE);
    if (overlapped || (!buffer && toWrite)) return fail(ERROR_INVALID_PARAMETER, FALSE);
    if (!file->canWrite) return fail(ERROR_ACCESS_DENIED, FALSE);
    DWORD done = 0;
    // Success may only mean that the bytes were accepted into the buffer. An error returned here
    // can therefore belong to an earlier write that was lost.
    DWORD error = wce::file::writeToFile(*file, static_cast<const char*>(buffer), toWrite, &done);
    // Set before the error is looked at, so a write stopped midway still reports the bytes it got
    // in.
    if (written) *written = done;
    return error ? fail(error, FALSE) : TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
    if (WCE_FAULT()) return fail(kFaultError, INVALID_SET_FILE_POINTER);
    OpenFile* file = findFile(handle);
    if (!file) return fail(ERROR_INVALID_HANDLE, INVALID_SET_FILE_POINTER);
    // Besides emptying the buffer, this marks the cached position unknown, so the next buffered
    // write asks the descriptor again after the move.
    wce::file::writeOut(*file);
    // With a high part, the two halves form one signed 64-bit distance: high -1 and low -10
    // together mean -10. The low half goes through uint32_t because sign extension would overwrite
    // the high half. Without a high part, distance is itself signed.
    int64_t offset =
        distanceHigh
            ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                   static_cast<uint32_t>(distance))
            : distance;
    int64_t base;
    struct stat info;
    switch (moveMethod) {
    case FILE_BEGIN:
        base = 0;
        break;
    case FILE_CURRENT:
        base = lseek(file->fd, 0, SEEK_CUR);
        break;
    case FILE_END:
        if (fstat(file->fd, &info) != 0) return fail(ERROR_GEN_FAILURE, INVALID_SET_FILE_POINTER);
        base = info.st_size;
        break;
    default:
        return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
    }
    int64_t position = base + offset;
    // In a file of 100 bytes, FILE_END with -30 gives 70, while -130 gives -30 and is refused
    // before the descriptor moves.
    if (position < 0) return fail(kNegativeSeek, INVALID_SET_FILE_POINTER);
    if (lseek(file->fd, position, SEEK_SET) < 0)
        return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
    // Written only on success. Position 0x100000005 comes back as 1 here and 5 as the return
    // value.
    if (distanceHigh) *distanceHigh = static_cast<LONG>(position >> 32);
    // The low part may equal INVALID_SET_FILE_POINTER; callers then look here.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

DWORD WINAPI GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
    if (WCE_FAULT()) return fail(kFaultError, INVALID_FILE_SIZE);
    OpenFile* file = findFile(handle);
    if (!file) return fail(ERROR_INVALID_HANDLE, INVALID_FILE_SIZE);
    // fstat does not see bytes that are still in the buffer.
    wce::file::writeOut(*file);
    struct stat info;
    if (fstat(file->fd, &info) != 0) return fail(ERROR_GEN_FAILURE, INVALID_FILE_SIZE);
    uint64_t size = static_cast<uint64_t>(info.st_size);
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE; the cleared last error tells such a size
    // from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL WINAPI FlushFileBuffers(HANDLE handle) {
    if (WCE_FAULT()) return fail(kFaultError, FALSE);
    OpenFile* file = findFile(handle);
    if (!file) return fail(ERROR_INVALID_HANDLE, FALSE);
    if (!file->canWrite) return fail(ERROR_ACCESS_DENIED, FALSE);
    // Two stages: the buffer goes to the host kernel, then fsync sends it on to the disk. A lost
    // write is reported once, since taking the error clears it.
    wce::file::writeOut(*file);
    if (DWORD lost = wce::file::takeLostError(*file)) return fail(lost, FALSE);
    if (fsync(file->fd) != 0) return fail(ERROR_WRITE_FAULT, FALSE);
    return TRUE;
}

BOOL WINAPI DeleteFileW(LPCWSTR fileName) {
    if (WCE_FAULT()) return fail(kFaultError, FALSE);
    std::string path;
    bool isRoot = false;
    if (DWORD error = wce::file::mapDevicePath(fileName, &path, &isRoot)) return fail(error, FALSE);
    if (isRoot) return fail(ERROR_ACCESS_DENIED, FALSE);
    // Opened only to examine and lock the file. An exclusive lock conflicts with the shared and
    // exclusive locks of CreateFileW alike, so any open handle blocks the deletion. The descriptor
    // is closed after unlink, which keeps the lock held throughout.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail(wce::file::windowsError(errno, path), FALSE);
    struct stat info;
    bool isFile = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // A file someone holds open is not deleted, as on Windows.
    bool held = isFile && flock(fd, LOCK_EX | LOCK_NB) != 0;
    DWORD error = !isFile ? DWORD{ERROR_ACCESS_DENIED}
                  : held  ? DWORD{ERROR_SHARING_VIOLATION}
                          : ERROR_SUCCESS;
    if (!error && unlink(path.c_str()) != 0) error = wce::file::windowsError(errno, path);
    close(fd);
    return error ? fail(error, FALSE) : TRUE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR fileName) {
    if (WCE_FAULT()) return fail(kFaultError, kInvalidAttributes);
    std::string path;
    bool isRoot = false;
    if (DWORD error = wce::file::mapDevicePath(fileName, &path, &isRoot))
        return fail(error, kInvalidAttributes);
    struct stat info;
    // lstat describes a link itself rather than its target.
    if (lstat(path.c_str(), &info) != 0)
        return fail(wce::file::windowsError(errno, path), kInvalidAttributes);
    if (isRoot || S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    // The owner's write bit alone decides, matching the modes 0400 and 0600 that CreateFileW gives
    // new files.
    return info.st_mode & S_IWUSR ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL WINAPI CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
    if (WCE_FAULT()) return fail(kFaultError, FALSE);
    std::string path;
    bool isRoot = false;
    if (DWORD error = wce::file::mapDevicePath(pathName, &path, &isRoot)) return fail(error, FALSE);
    if (isRoot) return fail(ERROR_ALREADY_EXISTS, FALSE);
    // Makes one level only; a missing parent gives ERROR_PATH_NOT_FOUND. EEXIST is handled here
    // because windowsError would answer ERROR_FILE_EXISTS.
    if (mkdir(path.c_str(), 0700) != 0)
        return fail(errno == EEXIST ? DWORD{ERROR_ALREADY_EXISTS} : wce::file::windowsError(errno, path),
                    FALSE);
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE object) {
    // A faulted close leaves the handle open, as a failed close does.
    if (WCE_FAULT()) return fail(ERROR_INVALID_HANDLE, FALSE);
    // What the file still had behind goes in now. Should that fail, the
    // handle is closed all the same (nothing is left to retry) and the call
    // says the writes were lost.
    DWORD lost = 0;
    // The error must be taken before the handle is removed, as the OpenFile may not outlive its
    // table entry.
    if (OpenFile* file = findFile(object)) {
        wce::file::writeOut(*file);
        lost = wce::file::takeLostError(*file);
    }
    if (!wce::HandleTable::instance().remove(object, OpenFile::kKind))
        return fail(ERROR_INVALID_HANDLE, FALSE);
    return lost ? fail(lost, FALSE) : TRUE;
}
}
