/*
 * Builds the list of library names and versions in a fixed order. ICU, FreeType and libpng are
 * asked through calls into the library, so their entries tell what is loaded now and not what the
 * headers said at build time.
 */
#include "library_versions.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <libical/ical.h>
#include <png.h>
#include <unicode/uversion.h>

namespace today {

std::vector<std::pair<std::string, std::string>> libraryVersions() {
    std::vector<std::pair<std::string, std::string>> versions;
    // libical tells only the version it was built with.
    versions.emplace_back("libical", std::to_string(ICAL_MAJOR_VERSION) + "." +
                                         std::to_string(ICAL_MINOR_VERSION) + "." +
                                         std::to_string(ICAL_PATCH_VERSION));

    UVersionInfo icu{};
    u_getVersion(icu);
    char icuText[U_MAX_VERSION_STRING_LENGTH] = {};
    u_versionToString(icu, icuText);
    versions.emplace_back("ICU", icuText);

    FT_Library freetype = nullptr;
    // FT_Library_Version needs a live library handle, so FreeType is started just to be asked and
    // shut down again. A failed start still adds an entry, which keeps the list at four.
    if (FT_Init_FreeType(&freetype) == 0) {
        FT_Int major = 0, minor = 0, patch = 0;
        FT_Library_Version(freetype, &major, &minor, &patch);
        FT_Done_FreeType(freetype);
        versions.emplace_back("FreeType", std::to_string(major) + "." + std::to_string(minor) + "." +
                                              std::to_string(patch));
    } else {
        versions.emplace_back("FreeType", "(cannot start)");
    }

    // libpng does not use the argument here, so no read or write struct is needed.
    versions.emplace_back("libpng", png_get_libpng_ver(nullptr));
    return versions;
}

} // namespace today
