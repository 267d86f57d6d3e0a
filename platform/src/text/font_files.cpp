#include "font_files.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <utility>

namespace wce::text {

namespace {

// fonts-wine installs its free Tahoma here; fontconfig usually does not scan it.
constexpr const char* kWineFontFolder = "/usr/share/wine/fonts";
constexpr const char* kTahoma = "Tahoma";

bool fileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool sameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// fontconfig's library is opened on first use, as its configuration is:
// most runs find their fonts without it, and a library the platform linked
// would be mapped and relocated at every start.
struct FontconfigCalls {
    decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts = nullptr;
    decltype(&FcConfigDestroy) configDestroy = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
    decltype(&FcPatternCreate) patternCreate = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
    decltype(&FcPatternAddString) patternAddString = nullptr;
    decltype(&FcPatternAddInteger) patternAddInteger = nullptr;
    decltype(&FcPatternAddBool) patternAddBool = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;
    decltype(&FcPatternGetInteger) patternGetInteger = nullptr;
};

template <typename Call> bool bind(void* library, const char* name, Call* call) {
    *call = reinterpret_cast<Call>(dlsym(library, name));
    return *call != nullptr;
}

// Null when the library or one of its calls is missing. The library stays
// loaded to the end of the process.
const FontconfigCalls* fontconfigCalls() {
    static const FontconfigCalls* calls = []() -> const FontconfigCalls* {
        void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static FontconfigCalls loaded;
        FontconfigCalls& c = loaded;
        const bool complete = bind(library, "FcInitLoadConfigAndFonts", &c.initLoadConfigAndFonts) &&
                              bind(library, "FcConfigDestroy", &c.configDestroy) &&
                              bind(library, "FcConfigSubstitute", &c.configSubstitute) &&
                              bind(library, "FcDefaultSubstitute", &c.defaultSubstitute) &&
                              bind(library, "FcFontMatch", &c.fontMatch) &&
                              bind(library, "FcPatternCreate", &c.patternCreate) &&
                              bind(library, "FcPatternDestroy", &c.patternDestroy) &&
                              bind(library, "FcPatternAddString", &c.patternAddString) &&
                              bind(library, "FcPatternAddInteger", &c.patternAddInteger) &&
                              bind(library, "FcPatternAddBool", &c.patternAddBool) &&
                              bind(library, "FcPatternGetString", &c.patternGetString) &&
                              bind(library, "FcPatternGetInteger", &c.patternGetInteger);
        return complete ? &loaded : nullptr;
    }();
    return calls;
}

// The configuration is loaded once, on first use (loading it scans the
// font folders), and destroyed at exit: a configuration still alive then
// leaves blocks that leak checkers report. Only locateFontFile uses it, under
// its lock; after the exit-time destruction it answers with the fallbacks.
struct Fontconfig {
    const FontconfigCalls* calls = nullptr;
    FcConfig* config = nullptr;
    bool loaded = false;
    ~Fontconfig() {
        if (config) calls->configDestroy(config);
        config = nullptr;
    }
};
Fontconfig fontconfigState;

FcConfig* fontconfig() {
    if (!fontconfigState.loaded) {
        fontconfigState.loaded = true;
        fontconfigState.calls = fontconfigCalls();
        if (fontconfigState.calls) fontconfigState.config = fontconfigState.calls->initLoadConfigAndFonts();
    }
    return fontconfigState.config;
}

struct Match {
    std::string path;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    std::string family;
};

bool bestMatch(const std::string& face, bool bold, Match* out) {
    FcConfig* config = fontconfig();
    if (!config) return false;
    const FontconfigCalls& fc = *fontconfigState.calls;
    FcPattern* pattern = fc.patternCreate();
    if (!pattern) return false;
    fc.patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    fc.patternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.patternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    fc.patternAddBool(pattern, FC_SCALABLE, FcTrue);
    fc.configSubstitute(config, pattern, FcMatchPattern);
    fc.defaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc.fontMatch(config, pattern, &result);
    fc.patternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    bool found = fc.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        out->path = reinterpret_cast<const char*>(file);
        if (fc.patternGetInteger(match, FC_INDEX, 0, &out->index) != FcResultMatch) out->index = 0;
        if (fc.patternGetInteger(match, FC_WEIGHT, 0, &out->weight) != FcResultMatch)
            out->weight = FC_WEIGHT_REGULAR;
        if (fc.patternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
            out->family = reinterpret_cast<const char*>(family);
    }
    fc.patternDestroy(match);
    return found && fileExists(out->path);
}

FontFile fromMatch(const Match& match) {
    return FontFile{match.path, match.index, match.weight >= FC_WEIGHT_DEMIBOLD};
}

FontFile tahoma(bool bold) {
    // Where fonts-wine puts them, the files are taken without asking
    // fontconfig, whose configuration takes longer to load than a whole paint.
    const std::string folder = kWineFontFolder;
    if (bold && fileExists(folder + "/tahomabd.ttf")) return FontFile{folder + "/tahomabd.ttf", 0, true};
    if (!bold && fileExists(folder + "/tahoma.ttf")) return FontFile{folder + "/tahoma.ttf", 0, false};
    Match match;
    // fontconfig only counts when it really has Tahoma, not a stand-in for it.
    if (bestMatch(kTahoma, bold, &match) && sameName(match.family, kTahoma)) {
        if (!bold || match.weight >= FC_WEIGHT_DEMIBOLD) return fromMatch(match);
    }
    if (fileExists(folder + "/tahoma.ttf")) return FontFile{folder + "/tahoma.ttf", 0, false};
    if (sameName(match.family, kTahoma)) return fromMatch(match);
    return {};
}

FontFile locateUncached(const std::string& face, bool bold) {
    if (face.empty() || sameName(face, kTahoma)) return tahoma(bold);
    Match match;
    if (bestMatch(face, bold, &match)) return fromMatch(match);
    FontFile fallback = tahoma(bold);
    if (!fallback.path.empty()) return fallback;
    return {};
}

} // namespace

FontFile locateFontFile(const std::string& face, bool bold) {
    // A paint creates its fonts afresh each time; the answer for a name does
    // not change while the process runs.
    static auto* mutex = new std::mutex;
    static auto* known = new std::map<std::pair<std::string, bool>, FontFile>;
    std::lock_guard lock(*mutex);
    auto key = std::make_pair(face, bold);
    auto it = known->find(key);
    if (it != known->end()) return it->second;
    FontFile file = locateUncached(face, bold);
    known->emplace(key, file);
    return file;
}

} // namespace wce::text
