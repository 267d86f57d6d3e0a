/*
 * Redirects a loaded module's calls by walking its PE headers in memory and overwriting slots of
 * its import address table. From the DOS header it reaches the NT headers, then the import
 * descriptors, then two parallel tables: one names the functions, the other holds the addresses
 * being called. Other modules keep their own tables, so the host still reaches the real functions.
 */
#include "import_redirection.h"

namespace today::win32 {

namespace {

// Offsets in a mapped image count from its load address, which is what an HMODULE holds.
template <class T> T* at(HMODULE module, DWORD offset) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(module) + offset);
}

bool patch(ULONG_PTR* slot, const void* replacement) {
    DWORD previous = 0;
    // The table's page may be read-only, so it is made writable for the store and then given back
    // its former protection.
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous)) return false;
    *slot = reinterpret_cast<ULONG_PTR>(replacement);
    VirtualProtect(slot, sizeof *slot, previous, &previous);
    return true;
}

} // namespace

int redirectImport(HMODULE module, const char* library, const char* function, const void* replacement) {
    if (!module) return 0;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return 0;
    const auto* nt = at<const IMAGE_NT_HEADERS>(module, DWORD(dos->e_lfanew));
    if (nt->Signature != IMAGE_NT_SIGNATURE) return 0;
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) return 0;
    int changed = 0;
    for (auto* entry = at<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress); entry->Name; ++entry) {
        if (lstrcmpiA(at<const char>(module, entry->Name), library) != 0) continue;
        // The name table says what each slot of the address table was bound to.
        if (!entry->OriginalFirstThunk) continue;
        auto* names = at<IMAGE_THUNK_DATA>(module, entry->OriginalFirstThunk);
        auto* slots = at<IMAGE_THUNK_DATA>(module, entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal has no name, and its value must not be followed as an offset to
            // one.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = at<const IMAGE_IMPORT_BY_NAME>(module, DWORD(names->u1.AddressOfData));
            // Function names are compared with case, unlike the library name.
            if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            // A slot that could not be made writable is left alone and not counted.
            if (patch(reinterpret_cast<ULONG_PTR*>(&slots->u1.Function), replacement)) ++changed;
        }
    }
    return changed;
}

} // namespace today::win32
