#include <winbase.h>
#include <winreg.h>

#include <cstring>
#include <optional>

#include "fault/fault.h"
#include "reg_key_handle.h"
#include "regedit_format.h"
#include "registry_store.h"

using wce::reg::Key;
using wce::reg::RegKeyHandle;

namespace {

// A faulted registry call answers as a key the caller may not touch.
constexpr LONG kFaultResult = ERROR_ACCESS_DENIED;
// Counted in UTF-16 units and applied to each part of a path, not to the path as a whole.
constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxValueName = 16383;

// The mask keeps the six key-specific bits and the upper sixteen, dropping bits 6 to 15. Generic
// bits stay in the result beside the key rights they map to, which does no harm because resolve
// tests only the bits it needs. GENERIC_READ, for example, comes out as itself plus KEY_READ.
DWORD keyRights(REGSAM access) {
    DWORD rights = access & 0xFFFF003F;
    if (access & (GENERIC_ALL | 0x02000000 /* MAXIMUM_ALLOWED */)) rights |= KEY_ALL_ACCESS;
    if (access & GENERIC_READ) rights |= KEY_READ;
    if (access & GENERIC_WRITE) rights |= KEY_WRITE;
    return rights;
}

// A null string becomes an empty one, so a null value name means the unnamed value and a null
// subkey means the key itself.
std::u16string text(LPCWSTR s) {
    return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string();
}

// Gives the index into the tree's roots, so 0x80000002 gives 2, or -1 when the handle has to be
// looked up in the handle table.
int predefinedRoot(HKEY key) {
    auto value = reinterpret_cast<uintptr_t>(key);
    if (value >= 0x80000000u && value <= 0x80000003u) return static_cast<int>(value - 0x80000000u);
    // The roots as a 32-bit LONG sign-extends them on 64-bit builds.
    if (value >= 0xFFFFFFFF80000000u && value <= 0xFFFFFFFF80000003u)
        return static_cast<int>(value - 0xFFFFFFFF80000000u);
    return -1;
}

// The key behind a handle, or an error: a stale handle, a key deleted since,
// or rights the handle was not opened with.
std::shared_ptr<Key> resolve(HKEY handle, DWORD needed, LONG* error) {
    std::shared_ptr<Key> key;
    // Predefined roots are never opened, so they carry full rights; only handles from the table
    // can fail the rights check below.
    DWORD rights = KEY_ALL_ACCESS;
    int root = predefinedRoot(handle);
    if (root >= 0) {
        key = wce::reg::store().tree->roots[root];
    } else {
        auto* open = wce::HandleTable::instance().get<RegKeyHandle>(handle);
        if (!open) {
            *error = ERROR_INVALID_HANDLE;
            return nullptr;
        }
        // The copied shared_ptr keeps the key object alive for the caller independently of the
        // handle's own reference.
        key = open->key;
        rights = open->access;
    }
    // A handle opened before its key was deleted still holds the object, so the flag, not a null
    // pointer, tells that the key is gone.
    if (key->deleted) {
        *error = ERROR_KEY_DELETED;
        return nullptr;
    }
    // Every needed bit must be present. Callers that pass 0 accept a handle with any rights.
    if ((rights & needed) != needed) {
        *error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    return key;
}

// "A\B\" names A, then B; an empty part elsewhere or an overlong name is refused.
bool splitPath(const std::u16string& path, std::vector<std::u16string>* parts) {
    parts->clear();
    // An empty path gives no parts and succeeds, which callers read as the starting key itself.
    if (path.empty()) return true;
    size_t start = 0;
    // A trailing backslash leaves start equal to the size and ends the loop without an empty part.
    // A leading or doubled backslash does produce an empty part and is refused below.
    while (start < path.size()) {
        size_t slash = path.find(u'\\', start);
        std::u16string part =
            path.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start);
        // Names the file format cannot hold are stopped here, before they can enter the tree and
        // be written out.
        if (part.empty() || part.size() > kMaxKeyName || !wce::reg::storableName(part)) return false;
        parts->push_back(part);
        if (slash == std::u16string::npos) break;
        start = slash + 1;
    }
    return true;
}

// The handle shares ownership of the key. The result is written only on success, so callers clear
// it beforehand.
LONG handOut(std::shared_ptr<Key> key, REGSAM access, PHKEY result) {
    auto open = std::make_unique<RegKeyHandle>();
    open->key = std::move(key);
    open->access = keyRights(access);
    void* handle = wce::HandleTable::instance().add(std::move(open));
    if (!handle) return ERROR_OUTOFMEMORY;
    *result = static_cast<HKEY>(handle);
    return ERROR_SUCCESS;
}

// The value's data as the caller asked for it: the size alone, or a copy when
// the buffer holds all of it; never a part.
LONG copyData(const wce::reg::Value& value, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    // The type is reported even when the buffer turns out too small.
    if (type) *type = value.type;
    if (!dataSize) return ERROR_SUCCESS;
    DWORD needed = static_cast<DWORD>(value.data.size());
    // With 4 bytes stored and a size of 2 passed in, the size becomes 4, the buffer stays
    // untouched and ERROR_MORE_DATA is returned. A null buffer skips this test and just learns the
    // size.
    if (data && *dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    if (data && needed) std::memcpy(data, value.data.data(), needed);
    *dataSize = needed;
    return ERROR_SUCCESS;
}

// Where RegOpenKeyExW and RegCreateKeyExW start: the key a handle names and
// the parts of the path below it. Called with the registry locked.
LONG startPath(HKEY key, LPCWSTR subKey, std::shared_ptr<Key>* start, std::vector<std::u16string>* parts) {
    // Rights are not checked at this point, since any open handle may serve as a start; a caller
    // needing more calls resolve again. A bad handle is reported before a bad path.
    LONG error = ERROR_SUCCESS;
    *start = resolve(key, 0, &error);
    if (!*start) return error;
    if (!splitPath(text(subKey), parts)) return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

// Follows parts down from current as far as the keys exist; the number of
// parts that did.
size_t descend(std::shared_ptr<Key>& current, const std::vector<std::u16string>& parts) {
    // On return, current is the deepest key found. For "A\B\C" where only A exists, the result is
    // 1 and current is A, which is where RegCreateKeyExW goes on.
    size_t existing = 0;
    while (existing < parts.size()) {
        std::shared_ptr<Key> next = current->sharedSubkey(parts[existing]);
        if (!next) break;
        current = std::move(next);
        ++existing;
    }
    return existing;
}

// The guard cannot be moved, so it has to be returned as a temporary that is built directly in the
// caller's variable. No file lock or reload is involved.
std::lock_guard<std::recursive_mutex> lockRegistry() { return std::lock_guard(wce::reg::store().mutex); }

// The registry locked against this process's other threads and, through the
// device folder, against other processes, with the tree brought to the
// file's current contents. Exclusive for a change, which then applies to
// what the file holds now. A reader whose tree already holds the file takes
// no folder lock: the lock keeps readers from reading while a writer
// changes the file, and a writer never changes it in place (it renames a
// whole new file over it), so what is read is the same with the lock or
// without it. A writer that renames after the look comes after this reader,
// as it would had it waited for the reader's lock.
class DeviceLock {
public:
    explicit DeviceLock(bool exclusive) : guard_(wce::reg::store().mutex) {
        const std::string& file = wce::reg::store().file;
        if (file.empty() || (!exclusive && wce::reg::unchangedSinceRead())) return;
        file_.emplace(file, exclusive);
        if (!file_->held())
            error_ = ERROR_CANTWRITE;
        else if (!wce::reg::refresh())
            error_ = ERROR_BADDB;
    }
    // Why a change cannot be made: the folder cannot be locked, or the file
    // has become unreadable or malformed since it was loaded.
    LONG error() const { return error_; }

private:
    std::lock_guard<std::recursive_mutex> guard_;
    std::optional<wce::reg::FileLock> file_;
    LONG error_ = ERROR_SUCCESS;
};

} // namespace

extern "C" {

LONG WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (result) *result = nullptr;
    if (WCE_FAULT()) return kFaultResult;
    if (!result) return ERROR_INVALID_PARAMETER;
    // Opening reads what other processes wrote; when the file cannot be read
    // now, the keys as last read serve.
    DeviceLock lock(false);
    std::shared_ptr<Key> current;
    std::vector<std::u16string> parts;
    if (LONG error = startPath(key, subKey, &current, &parts)) return error;
    // A path that exists only in part counts as not found; nothing is created here.
    if (descend(current, parts) < parts.size()) return ERROR_FILE_NOT_FOUND;
    return handOut(std::move(current), access, result);
}

LONG WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access,
                            LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    if (result) *result = nullptr;
    if (WCE_FAULT()) return kFaultResult;
    if (!result || !subKey) return ERROR_INVALID_PARAMETER;
    DeviceLock lock(true);
    std::shared_ptr<Key> current;
    std::vector<std::u16string> parts;
    if (LONG error = startPath(key, subKey, &current, &parts)) return error;

    const size_t existing = descend(current, parts);
    if (existing < parts.size()) {
        if (lock.error()) return lock.error();
        LONG error = ERROR_SUCCESS;
        if (existing == 0 && !resolve(key, KEY_CREATE_SUB_KEY, &error)) return error;
        if (current->depth() + (parts.size() - existing) > wce::reg::kMaxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        Key* firstNew = nullptr;
        for (size_t i = existing; i < parts.size(); ++i) {
            Key* made = current->addSubkey(parts[i]);
            if (!firstNew) firstNew = made;
            current = made->shared_from_this();
        }
        wce::reg::Change made;
        made.kind = wce::reg::Change::Kind::CreateKey;
        made.path = wce::reg::pathOf(*current);
        if (LONG error = wce::reg::recordChange(std::move(made))) {
            std::shared_ptr<Key> above = firstNew->parent.lock();
            above->subkeys.erase(wce::reg::foldName(firstNew->name));
            return error;
        }
    }
    if (disposition) *disposition = existing < parts.size() ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return handOut(std::move(current), access, result);
}

LONG WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD dataSize) {
    if (WCE_FAULT()) return kFaultResult;
    if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    auto lock = lockRegistry();
    LONG error = ERROR_SUCCESS;
    std::shared_ptr<Key> current = resolve(key, KEY_QUERY_VALUE, &error);
    if (!current) return error;
    const wce::reg::Value* value = current->findValue(text(valueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    return copyData(*value, type, data, dataSize);
}

LONG WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    if (WCE_FAULT()) return kFaultResult;
    if (!data && dataSize) return ERROR_INVALID_PARAMETER;
    std::u16string name = text(valueName);
    if (name.size() > kMaxValueName || !wce::reg::storableName(name)) return ERROR_INVALID_PARAMETER;
    DeviceLock lock(true);
    if (lock.error()) return lock.error();
    LONG error = ERROR_SUCCESS;
    std::shared_ptr<Key> current = resolve(key, KEY_SET_VALUE, &error);
    if (!current) return error;

    wce::reg::Change change;
    change.kind = wce::reg::Change::Kind::SetValue;
    change.value = name;
    change.type = type;
    change.data = data ? std::vector<uint8_t>(data, data + dataSize) : std::vector<uint8_t>();
    std::optional<wce::reg::Value> before;
    if (const wce::reg::Value* old = current->findValue(name)) {
        // The value as it is already: nothing to save.
        if (old->type == type && old->data == change.data) return ERROR_SUCCESS;
        before = *old;
    }
    current->setValue(name, type, change.data);
    change.path = wce::reg::pathOf(*current);
    if (LONG failed = wce::reg::recordChange(std::move(change))) {
        if (before)
            current->setValue(before->name, before->type, before->data);
        else
            current->values.pop_back();
        return failed;
    }
    return ERROR_SUCCESS;
}

LONG WINAPI RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    if (WCE_FAULT()) return kFaultResult;
    DeviceLock lock(true);
    if (lock.error()) return lock.error();
    LONG error = ERROR_SUCCESS;
    std::shared_ptr<Key> current = resolve(key, KEY_SET_VALUE, &error);
    if (!current) return error;
    std::u16string folded = wce::reg::foldName(text(valueName));
    auto& values = current->values;
    for (size_t i = 0; i < values.size(); ++i) {
        if (wce::reg::foldName(values[i].name) != folded) continue;
        wce::reg::Value removed = std::move(values[i]);
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
        wce::reg::Change change;
        change.kind = wce::reg::Change::Kind::DeleteValue;
        change.path = wce::reg::pathOf(*current);
        change.value = removed.name;
        if (LONG failed = wce::reg::recordChange(std::move(change))) {
            values.insert(values.begin() + static_cast<std::ptrdiff_t>(i), std::move(removed));
            return failed;
        }
        return ERROR_SUCCESS;
    }
    return ERROR_FILE_NOT_FOUND;
}

// As on Windows CE here: a key that still has subkeys is not deleted.
LONG WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    if (WCE_FAULT()) return kFaultResult;
    std::vector<std::u16string> parts;
    if (!splitPath(text(subKey), &parts) || parts.empty()) return ERROR_INVALID_PARAMETER;
    DeviceLock lock(true);
    if (lock.error()) return lock.error();
    LONG error = ERROR_SUCCESS;
    std::shared_ptr<Key> current = resolve(key, 0, &error);
    if (!current) return error;
    for (const auto& part : parts) {
        current = current->sharedSubkey(part);
        if (!current) return ERROR_FILE_NOT_FOUND;
    }
    if (!current->subkeys.empty()) return ERROR_ACCESS_DENIED;
    wce::reg::Change change;
    change.kind = wce::reg::Change::Kind::DeleteKey;
    change.path = wce::reg::pathOf(*current);
    std::shared_ptr<Key> above = current->parent.lock();
    std::u16string folded = wce::reg::foldName(current->name);
    above->subkeys.erase(folded);
    current->deleted = true;
    if (LONG failed = wce::reg::recordChange(std::move(change))) {
        current->deleted = false;
        above->subkeys[folded] = current;
        return failed;
    }
    return ERROR_SUCCESS;
}

LONG WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                          LPWSTR keyClass, LPDWORD classSize, LPFILETIME lastWrite) {
    if (WCE_FAULT()) return kFaultResult;
    if (!name || !nameSize || reserved) return ERROR_INVALID_PARAMETER;
    auto lock = lockRegistry();
    LONG error = ERROR_SUCCESS;
    std::shared_ptr<Key> current = resolve(key, KEY_ENUMERATE_SUB_KEYS, &error);
    if (!current) return error;
    if (index >= current->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    // Subkeys are in a map keyed by folded name, so adding or removing one between calls can shift
    // the indexes.
    auto entry = current->subkeys.begin();
    std::advance(entry, index);
    const std::u16string& found = entry->second->name;
    // The size counts the terminator on entry but not on return: "Run" needs 4 and gives back 3.
    // When too small it is left unchanged.
    if (*nameSize <= found.size()) return ERROR_MORE_DATA;
    std::memcpy(name, found.data(), found.size() * sizeof(WCHAR));
    name[found.size()] = 0;
    *nameSize = static_cast<DWORD>(found.size());
    // No class or write time is reported: the class comes back empty and the time zero.
    if (keyClass && classSize && *classSize > 0) keyClass[0] = 0;
    if (classSize) *classSize = 0;
    if (lastWrite) *lastWrite = FILETIME{};
    return ERROR_SUCCESS;
}

LONG WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                          LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (WCE_FAULT()) return kFaultResult;
    if (!name || !nameSize || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
    auto lock = lockRegistry();
    LONG error = ERROR_SUCCESS;
    std::shared_ptr<Key> current = resolve(key, KEY_QUERY_VALUE, &error);
    if (!current) return error;
    if (index >= current->values.size()) return ERROR_NO_MORE_ITEMS;
    const wce::reg::Value& value = current->values[index];
    if (*nameSize <= value.name.size()) return ERROR_MORE_DATA;
    // Data goes first, so a data buffer that is too small leaves the name and its size untouched.
    LONG copied = copyData(value, type, data, dataSize);
    if (copied != ERROR_SUCCESS) return copied;
    std::memcpy(name, value.name.data(), value.name.size() * sizeof(WCHAR));
    name[value.name.size()] = 0;
    *nameSize = static_cast<DWORD>(value.name.size());
    return ERROR_SUCCESS;
}

// Saves every change not yet saved, whatever key it was made under, and puts
// the file on disk.
LONG WINAPI RegFlushKey(HKEY key) {
    if (WCE_FAULT()) return kFaultResult;
    auto lock = lockRegistry();
    LONG error = ERROR_SUCCESS;
    if (!resolve(key, 0, &error)) return error;
    return wce::reg::save(true);
}

LONG WINAPI RegCloseKey(HKEY key) {
    if (WCE_FAULT()) return kFaultResult;
    // Predefined roots have no entry in the handle table, so closing one succeeds and does
    // nothing.
    if (predefinedRoot(key) >= 0) return ERROR_SUCCESS;
    return wce::HandleTable::instance().remove(key, RegKeyHandle::kKind) ? ERROR_SUCCESS
                                                                         : ERROR_INVALID_HANDLE;
}
}
