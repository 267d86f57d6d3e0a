// LoadImageW, LoadIconW and LoadBitmapW: bitmaps and icon groups of a
// module's resources (or, with LR_LOADFROMFILE, of .bmp and .ico files),
// turned into GDI objects. A bitmap resource is decoded once per loaded
// module; every load still makes a bitmap of its own.
#include <fstream>
#include <iterator>

#include "dib_image.h"
#include "fault/fault.h"
#include "icon_directory.h"
#include "resource_file.h"
#include "wce/host.h"
#include "windows.h"

namespace wce::res {

// Sets the last error when it returns null, so callers can simply pass the failure on. The record
// belongs to *index, which must be held for as long as the record is used.
const ResourceRecord* lookUp(HMODULE module, LPCWSTR name, LPCWSTR type, std::shared_ptr<ModuleIndex>* index);

namespace {
constexpr DWORD kIconVersion = 0x00030000;

// The size the system uses for "an icon" when the caller names none.
void defaultIconSize(int* cx, int* cy) {
    *cx = GetSystemMetrics(SM_CXICON);
    *cy = GetSystemMetrics(SM_CYICON);
    // GetSystemMetrics answers 0 on failure, and the size is needed both to choose an image and to
    // create the icon.
    if (*cx <= 0) *cx = 32;
    if (*cy <= 0) *cy = 32;
}

// An empty file still counts as read; the callers' format checks then turn it down with
// ERROR_INVALID_DATA rather than ERROR_FILE_NOT_FOUND.
bool readHostFile(LPCWSTR name, std::vector<uint8_t>* bytes) {
    std::ifstream in(narrow(name), std::ios::binary);
    if (!in) return false;
    // The streambuf iterator copies raw bytes, where a formatted istream_iterator would skip those
    // that look like white space.
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

HANDLE bitmapFromDib(const uint8_t* data, size_t size, int cx, int cy) {
    DibPixels image;
    if (!decodePackedDib(data, size, &image)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return createBitmapFrom(image, cx, cy);
}

// The record's picture, decoded at its first load; null when the data are not a usable DIB.
std::shared_ptr<const DibPixels> decodedPicture(ModuleIndex& index, const ResourceRecord& record) {
    // Held across the decode, so when two threads ask for the same bitmap the second waits and
    // then finds the finished picture.
    std::lock_guard lock(index.pictureMutex);
    auto found = index.pictures.find(record.data);
    if (found != index.pictures.end()) return found->second;
    auto picture = std::make_shared<DibPixels>();
    if (!decodePackedDib(record.data, record.size, picture.get())) picture.reset();
    // A failed decode is stored as null too, so later loads fail at the find above without
    // decoding again.
    index.pictures.emplace(record.data, picture);
    return picture;
}

HANDLE loadBitmap(HINSTANCE instance, LPCWSTR name, int cx, int cy, UINT flags) {
    if (flags & LR_LOADFROMFILE) {
        std::vector<uint8_t> file;
        if (!readHostFile(name, &file)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        // A .bmp file is a 14-byte header starting with "BM", followed by the packed DIB that a
        // bitmap resource holds alone. The size test comes first because it guards the two byte
        // reads and the subtraction below: 1000 bytes leave 986 for the decoder.
        if (file.size() < 14 || file[0] != 'B' || file[1] != 'M') {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        return bitmapFromDib(file.data() + 14, file.size() - 14, cx, cy);
    }
    std::shared_ptr<ModuleIndex> index;
    const ResourceRecord* record = lookUp(instance, name, RT_BITMAP, &index);
    if (!record) return nullptr;
    std::shared_ptr<const DibPixels> picture = decodedPicture(*index, *record);
    if (!picture) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return createBitmapFrom(*picture, cx, cy);
}

// cx = cy = 0 picks for the default icon size but keeps the chosen image's
// own size, unless LR_DEFAULTSIZE asks for the default size itself.
void iconSizes(int cx, int cy, UINT flags, int* pickX, int* pickY, bool* ownSize) {
    *ownSize = cx == 0 && cy == 0 && !(flags & LR_DEFAULTSIZE);
    int defaultX, defaultY;
    // Each missing side is filled in by itself: cx = 0 and cy = 24 with a 32-pixel default pick
    // for 32 x 24, and ownSize is false because one side was given.
    defaultIconSize(&defaultX, &defaultY);
    *pickX = cx > 0 ? cx : defaultX;
    *pickY = cy > 0 ? cy : defaultY;
}

HICON createIcon(const uint8_t* bits, uint32_t size, const IconEntry& entry, int pickX, int pickY,
                 bool ownSize, UINT flags) {
    // If 48 x 48 is the nearest image to a default of 32 x 32, ownSize requests 48 x 48; otherwise
    // the request stays 32 x 32.
    int width = ownSize ? entry.width : pickX;
    int height = ownSize ? entry.height : pickY;
    // The two masked flags have done their work by now, choosing the source and the size, so they
    // are not passed on.
    return CreateIconFromResourceEx(const_cast<PBYTE>(bits), size, TRUE, kIconVersion, width, height,
                                    flags & ~(LR_LOADFROMFILE | LR_DEFAULTSIZE));
}

// A module's icon takes two look-ups: the RT_GROUP_ICON record lists the images, and the chosen
// entry's ordinal names the RT_ICON record with the bits. An .ico file holds both, so one read is
// enough.
HICON loadIcon(HINSTANCE instance, LPCWSTR name, int cx, int cy, UINT flags) {
    int pickX, pickY;
    bool ownSize;
    iconSizes(cx, cy, flags, &pickX, &pickY, &ownSize);
    std::vector<IconEntry> entries;
    if (flags & LR_LOADFROMFILE) {
        std::vector<uint8_t> file;
        if (!readHostFile(name, &file)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr;
        }
        if (!readIcoFile(file.data(), file.size(), &entries)) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
        const IconEntry& entry = bestIcon(entries, pickX, pickY);
        // readIcoFile has checked the offset and length of each entry against the file size, so
        // this range lies inside the buffer.
        return createIcon(file.data() + entry.idOrOffset, entry.bytes, entry, pickX, pickY, ownSize, flags);
    }
    std::shared_ptr<ModuleIndex> index;
    const ResourceRecord* group = lookUp(instance, name, RT_GROUP_ICON, &index);
    if (!group) return nullptr;
    if (!readGroupIcon(group->data, group->size, &entries)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const IconEntry& entry = bestIcon(entries, pickX, pickY);
    // Group ids are read as 16-bit words, so they fit the ordinal range of MAKEINTRESOURCEW.
    const ResourceRecord* image = lookUp(instance, MAKEINTRESOURCEW(entry.idOrOffset), RT_ICON, &index);
    if (!image) {
        // Replaces the error lookUp set, since the group the caller named was found and only its
        // image is absent.
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return createIcon(image->data, image->size, entry, pickX, pickY, ownSize, flags);
}
} // namespace

} // namespace wce::res

using namespace wce::res;

extern "C" {

HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // A null instance is let through: loading from a file does not use it, and lookUp reports it
    // for resources.
    if (!name || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (type) {
    case IMAGE_BITMAP:
        return loadBitmap(instance, name, cx, cy, flags);
    case IMAGE_ICON:
        return loadIcon(instance, name, cx, cy, flags);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Zero sizes without LR_DEFAULTSIZE choose the image nearest the default icon size and keep
    // that image's own dimensions.
    return loadIcon(instance, name, 0, 0, LR_DEFAULTCOLOR);
}

HBITMAP WINAPI LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBITMAP>(loadBitmap(instance, name, 0, 0, LR_DEFAULTCOLOR));
}

} // extern "C"
