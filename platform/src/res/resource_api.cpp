// FindResourceW, LoadResource, LockResource, SizeofResource. HRSRC points at
// a record's header and HGLOBAL at its data, both inside the module's own
// resource bytes, so neither needs freeing and both die with the module.
#include "fault/fault.h"
#include "resource_file.h"
#include "windows.h"

namespace wce::res {
namespace {
// The record HRSRC points at, if it is one of the module's; sets the last error otherwise.
const ResourceRecord* recordOf(HMODULE module, HRSRC resource, std::shared_ptr<ModuleIndex>* index) {
    *index = moduleIndex(module);
    if (!*index) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    for (const ResourceRecord& record : (*index)->records)
        if (record.header == reinterpret_cast<const uint8_t*>(resource)) return &record;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}
} // namespace

// Shared with the image loaders, which must not count as the caller's FindResourceW.
const ResourceRecord* lookUp(HMODULE module, LPCWSTR name, LPCWSTR type,
                             std::shared_ptr<ModuleIndex>* index) {
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!module) {
        // The program itself carries no resources here.
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    *index = moduleIndex(module);
    if (!*index) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const std::vector<ResourceRecord>& records = (*index)->records;
    if (records.empty()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    if (IS_INTRESOURCE(name) && IS_INTRESOURCE(type)) {
        auto key =
            uint32_t(reinterpret_cast<uintptr_t>(type)) << 16 | uint32_t(reinterpret_cast<uintptr_t>(name));
        auto numbered = (*index)->numbered.find(key);
        if (numbered != (*index)->numbered.end()) return numbered->second;
    }
    const ResourceRecord* found = nullptr;
    switch (findResource(records, ResourceId::from(name), ResourceId::from(type), &found)) {
    case Lookup::Found:
        return found;
    case Lookup::NoType:
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    case Lookup::NoName:
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return nullptr;
}

} // namespace wce::res

using namespace wce::res;

extern "C" {

HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::shared_ptr<ModuleIndex> index;
    const ResourceRecord* record = lookUp(module, name, type, &index);
    return record ? reinterpret_cast<HRSRC>(const_cast<uint8_t*>(record->header)) : nullptr;
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    std::shared_ptr<ModuleIndex> index;
    const ResourceRecord* record = recordOf(module, resource, &index);
    return record ? const_cast<uint8_t*>(record->data) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL data) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return data;
}

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::shared_ptr<ModuleIndex> index;
    const ResourceRecord* record = recordOf(module, resource, &index);
    return record ? record->size : 0;
}

} // extern "C"
