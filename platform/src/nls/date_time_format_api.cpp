// GetTimeFormatW and GetDateFormatW.
#include <tchar.h>
#include <winbase.h>
#include <winnls.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "fault/fault.h"
#include "nls/locale_texts.h"
#include "nls/picture_format.h"
#include "nls/text_result.h"

namespace {

constexpr DWORD kTimeFlags = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER |
                             TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE;
constexpr DWORD kDateFlags = DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE;

using Formatter = bool (*)(const wce::nls::LocaleTexts&, DWORD, const SYSTEMTIME&, const WCHAR*,
                           std::u16string*, DWORD*);
using Acceptable = bool (*)(const SYSTEMTIME&);

bool anyTime(const SYSTEMTIME&) { return true; }

// Windows formats dates of the Gregorian calendar from its FILETIME epoch on.
bool fromFileTimeEpoch(const SYSTEMTIME& date) { return date.wYear >= 1601; }

// The texts already made: a reload formats the same few times of day (and a
// log line's stamp) over and over. A locale's texts never change, so the
// texts' address stands for the locale; the picture is kept whole.
class FormattedTexts {
public:
    // What a text is made from; a look-up only views the caller's picture.
    template <class Picture> struct Made {
        Formatter format;
        const wce::nls::LocaleTexts* texts;
        DWORD flags;
        uint64_t fields[2];
        bool hasPicture;
        Picture picture;
    };
    using Key = Made<std::u16string>;
    using Probe = Made<std::u16string_view>;
    // Whether two are made from the same things.
    struct Same {
        using is_transparent = void;
        template <class A, class B> bool operator()(const Made<A>& a, const Made<B>& b) const {
            return a.format == b.format && a.texts == b.texts && a.flags == b.flags &&
                   a.fields[0] == b.fields[0] && a.fields[1] == b.fields[1] && a.hasPicture == b.hasPicture &&
                   a.picture.size() == b.picture.size() &&
                   (a.picture.empty() || std::memcmp(a.picture.data(), b.picture.data(),
                                                     a.picture.size() * sizeof(char16_t)) == 0);
        }
    };

    // A time of day's text does not depend on its date, so timeOnly leaves
    // the date out of the key: the same time on another day is the same text.
    static Probe probeOf(Formatter format, const wce::nls::LocaleTexts* texts, DWORD flags,
                         const SYSTEMTIME& when, LPCWSTR picture, bool timeOnly) {
        Probe probe{format,
                    texts,
                    flags,
                    {},
                    picture != nullptr,
                    picture ? std::u16string_view(picture, wce::wcslen(picture)) : std::u16string_view()};
        static_assert(sizeof(SYSTEMTIME) == sizeof probe.fields);
        std::memcpy(probe.fields, &when, sizeof when);
        if (timeOnly) probe.fields[0] = 0;
        return probe;
    }
    // The text's length and terminator copied to data as copyResult does;
    // false when it was never made.
    bool copy(const Probe& probe, LPWSTR data, int size, int* result) {
        std::lock_guard lock(mutex_);
        auto found = texts_.find(probe);
        if (found == texts_.end()) return false;
        *result = wce::nls::copyResult(found->second, data, size);
        return true;
    }
    void keep(const Probe& probe, const std::u16string& text) {
        std::lock_guard lock(mutex_);
        // A bound on what is kept: a program that formats every minute of a
        // year starts over now and then.
        if (texts_.size() >= 4096) texts_.clear();
        texts_.emplace(Key{probe.format,
                           probe.texts,
                           probe.flags,
                           {probe.fields[0], probe.fields[1]},
                           probe.hasPicture,
                           std::u16string(probe.picture)},
                       text);
    }

private:
    struct Hash {
        using is_transparent = void;
        template <class Picture> size_t operator()(const Made<Picture>& made) const {
            uint64_t mixed = reinterpret_cast<uintptr_t>(made.format) ^
                             reinterpret_cast<uintptr_t>(made.texts) * 0x9E3779B97F4A7C15ull;
            for (uint64_t part :
                 {uint64_t(made.flags) << 1 | made.hasPicture, made.fields[0], made.fields[1]})
                mixed = (mixed ^ part) * 0x9E3779B97F4A7C15ull;
            if (!made.picture.empty())
                mixed ^= std::hash<std::u16string_view>{}(std::u16string_view(made.picture));
            return size_t(mixed ^ mixed >> 29);
        }
    };
    std::mutex mutex_;
    std::unordered_map<Key, std::u16string, Hash, Same> texts_;
};

FormattedTexts& formattedTexts() {
    static auto* texts = new FormattedTexts;
    return *texts;
}

// Each thread's texts of the times it asked lately, in front of the shared
// ones: a reload formats the same few dozen times of day for its
// appointments, and these are found without the lock or a hash of the
// picture. The slot is chosen by the minute of the day, so that the times of
// one day never push each other out; whatever else is asked there (another
// locale, flags, picture or date) takes the slot over. Only short pictures
// and texts are kept.
class RecentTexts {
public:
    using Probe = FormattedTexts::Probe;

    bool copy(const Probe& probe, LPWSTR data, int size, int* result) const {
        const Slot& slot = slots_[slotOf(probe)];
        if (!slot.used) return false;
        const Probe kept{slot.format,     slot.texts,
                         slot.flags,      {slot.fields[0], slot.fields[1]},
                         slot.hasPicture, std::u16string_view(slot.picture, slot.pictureLength)};
        if (!FormattedTexts::Same{}(kept, probe)) return false;
        *result = wce::nls::copyResult(std::u16string_view(slot.text, slot.textLength), data, size);
        return true;
    }
    void keep(const Probe& probe, std::u16string_view text) {
        if (probe.picture.size() > kPicture || text.size() > kText) return;
        Slot& slot = slots_[slotOf(probe)];
        slot.used = true;
        slot.fields[0] = probe.fields[0];
        slot.fields[1] = probe.fields[1];
        slot.texts = probe.texts;
        slot.format = probe.format;
        slot.flags = probe.flags;
        slot.hasPicture = probe.hasPicture;
        slot.pictureLength = uint8_t(probe.picture.size());
        if (!probe.picture.empty())
            std::memcpy(slot.picture, probe.picture.data(), probe.picture.size() * sizeof(char16_t));
        slot.textLength = uint8_t(text.size());
        if (!text.empty()) std::memcpy(slot.text, text.data(), text.size() * sizeof(char16_t));
    }

private:
    static constexpr size_t kSlots = 256;
    static constexpr size_t kPicture = 15;
    static constexpr size_t kText = 23;
    struct Slot {
        bool used = false;
        bool hasPicture = false;
        uint8_t pictureLength = 0;
        uint8_t textLength = 0;
        DWORD flags = 0;
        uint64_t fields[2] = {};
        const wce::nls::LocaleTexts* texts = nullptr;
        Formatter format = nullptr;
        char16_t picture[kPicture];
        char16_t text[kText];
    };
    // The fields hold the year, month, weekday and day, then the hour,
    // minute, second and millisecond, 16 bits each.
    static size_t slotOf(const Probe& probe) {
        const uint64_t time = probe.fields[1];
        const uint64_t minuteOfDay = (time & 0xFFFF) * 60 + (time >> 16 & 0xFFFF);
        const uint64_t day = probe.fields[0] >> 48;
        return size_t(minuteOfDay + day * 97) % kSlots;
    }
    Slot slots_[kSlots];
};

RecentTexts& recentTexts() {
    thread_local std::unique_ptr<RecentTexts> recent __attribute__((tls_model("initial-exec")));
    if (!recent) recent = std::make_unique<RecentTexts>();
    return *recent;
}

// What both calls do once their own flags are checked: find the locale, take
// the local time when the caller gave none, and write the result. A time
// that acceptable turns away is ERROR_INVALID_PARAMETER.
int formatFor(LCID locale, DWORD flags, const SYSTEMTIME* when, LPCWSTR picture, LPWSTR data, int size,
              Formatter format, Acceptable acceptable, bool timeOnly) {
    const wce::nls::LocaleTexts* texts = wce::nls::findLocale(locale);
    if (!texts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SYSTEMTIME now;
    if (!when) {
        GetLocalTime(&now);
        when = &now;
    }
    if (!acceptable(*when)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const FormattedTexts::Probe probe =
        FormattedTexts::probeOf(format, texts, flags, *when, picture, timeOnly);
    RecentTexts& recent = recentTexts();
    int copied = 0;
    if (recent.copy(probe, data, size, &copied)) return copied;
    if (formattedTexts().copy(probe, data, size, &copied)) {
        if (copied > 0 && size > 0) recent.keep(probe, std::u16string_view(data, size_t(copied - 1)));
        return copied;
    }
    std::u16string text;
    DWORD error = 0;
    if (!format(*texts, flags, *when, picture, &text, &error)) {
        SetLastError(error);
        return 0;
    }
    formattedTexts().keep(probe, text);
    recent.keep(probe, text);
    return wce::nls::copyResult(text, data, size);
}

} // namespace

extern "C" {

int WINAPI GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR picture, LPWSTR data,
                          int size) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (wce::nls::badBuffer(data, size)) return 0;
    // A picture of the caller's own leaves nothing for the locale to override.
    if ((flags & ~kTimeFlags) || (picture && (flags & LOCALE_NOUSEROVERRIDE))) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    return formatFor(locale, flags, time, picture, data, size, wce::nls::formatTime, anyTime, true);
}

int WINAPI GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture, LPWSTR data,
                          int size) {
    if (WCE_FAULT()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (wce::nls::badBuffer(data, size)) return 0;
    const bool both = (flags & DATE_SHORTDATE) && (flags & DATE_LONGDATE);
    const bool pictureWithStyle = picture && (flags & kDateFlags);
    if ((flags & ~kDateFlags) || both || pictureWithStyle) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    return formatFor(locale, flags, date, picture, data, size, wce::nls::formatDate, fromFileTimeEpoch,
                     false);
}

} // extern "C"
