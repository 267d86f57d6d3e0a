// A module's resources as the resource compiler writes them (.res): every
// record is read, and each bitmap, icon group with its images and dialog
// template goes through the decoder the loading calls use. The whole input
// is also tried as a packed bitmap and as an .ico file, as LoadImageW reads
// files.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/icon.h"
#include "res/dib_image.h"
#include "res/icon_directory.h"
#include "res/resource_file.h"
#include "user/dialog_template.h"

namespace {

using wce::res::IconEntry;
using wce::res::ResourceRecord;

void decodeIcon(const uint8_t* bits, size_t size) {
    HICON icon = wce::gdi::createIconFromImage(bits, static_cast<DWORD>(size), true, 16, 16);
    if (icon) DestroyIcon(icon);
}

void decodeBitmap(const uint8_t* data, size_t size) {
    wce::res::DibPixels image;
    if (!wce::res::decodePackedDib(data, size, &image)) return;
    if (image.pixels.size() != size_t(image.width) * size_t(image.height)) __builtin_trap();
}

const ResourceRecord* iconImage(const std::vector<ResourceRecord>& records, uint32_t ordinal) {
    for (const ResourceRecord& record : records)
        if (record.type.ordinal == 3 && record.name.ordinal == ordinal) return &record;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ResourceRecord> records = wce::res::readResources(data, size);
    for (const ResourceRecord& record : records) {
        if (record.data + record.size > data + size) __builtin_trap(); // a record beyond the file
        switch (record.type.ordinal.value_or(0)) {
        case 2: // RT_BITMAP
            decodeBitmap(record.data, record.size);
            break;
        case 5: { // RT_DIALOG
            wce::user::DialogTemplate dialog;
            wce::user::parseDialogTemplate(record.data, record.size, &dialog);
            break;
        }
        case 14: { // RT_GROUP_ICON
            std::vector<IconEntry> entries;
            if (!wce::res::readGroupIcon(record.data, record.size, &entries)) break;
            const IconEntry& best = wce::res::bestIcon(entries, 16, 16);
            if (const ResourceRecord* image = iconImage(records, best.idOrOffset))
                decodeIcon(image->data, image->size);
            break;
        }
        default:
            break;
        }
    }
    decodeBitmap(data, size);
    std::vector<IconEntry> entries;
    if (wce::res::readIcoFile(data, size, &entries)) {
        const IconEntry& best = wce::res::bestIcon(entries, 16, 16);
        decodeIcon(data + best.idOrOffset, best.bytes);
    }
    return 0;
}
