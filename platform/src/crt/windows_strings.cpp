// lstrlenW, lstrcpyW and the locale-aware lstrcmpW and lstrcmpiW.
#include <tchar.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/ustring.h>
#include <winbase.h>
#include <winnls.h>

#include <map>
#include <memory>
#include <mutex>

#include "fault/fault.h"
#include "nls/device_locale.h"

namespace {

std::mutex& collatorMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

// Windows compares these as words in the user's language: case matters
// least, punctuation such as hyphens is passed over at first.
int compareWords(LPCWSTR a, LPCWSTR b, bool ignoreCase) {
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    const wce::nls::LocaleName locale = wce::nls::deviceLocale();
    std::lock_guard lock(collatorMutex());
    static auto* collators = new std::map<std::string, std::unique_ptr<icu::Collator>>[2];
    auto& collator = collators[ignoreCase ? 1 : 0][locale.icuName];
    if (!collator) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale(locale.icuName.c_str()), status));
        if (U_FAILURE(status)) collator.reset();
        if (!collator) return wce::wcscmp(a, b);
        collator->setStrength(ignoreCase ? icu::Collator::SECONDARY : icu::Collator::TERTIARY);
        collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, status);
    }
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = collator->compare(reinterpret_cast<const UChar*>(a), -1,
                                                      reinterpret_cast<const UChar*>(b), -1, status);
    if (U_FAILURE(status)) return wce::wcscmp(a, b);
    if (result != UCOL_EQUAL) return result == UCOL_LESS ? -1 : 1;
    // Texts equal but for punctuation still differ: the one with more of it
    // ("co-op" against "coop") sorts after.
    const size_t lengthA = wce::wcslen(a), lengthB = wce::wcslen(b);
    if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
    if (!ignoreCase) return wce::wcscmp(a, b);
    const int32_t folded =
        u_strCaseCompare(reinterpret_cast<const UChar*>(a), -1, reinterpret_cast<const UChar*>(b), -1,
                         U_FOLD_CASE_DEFAULT, &status);
    return folded < 0 ? -1 : (folded > 0 ? 1 : 0);
}

} // namespace

extern "C" {

int WINAPI lstrlenW(LPCWSTR s) {
    if (WCE_FAULT()) return 0;
    return s ? int(wce::wcslen(s)) : 0;
}

int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) {
    if (WCE_FAULT()) return 0;
    return compareWords(a, b, false);
}

int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    if (WCE_FAULT()) return 0;
    return compareWords(a, b, true);
}

LPWSTR WINAPI lstrcpyW(LPWSTR dest, LPCWSTR src) {
    if (WCE_FAULT()) return nullptr;
    if (!dest || !src) return nullptr;
    return wce::wcscpy(dest, src);
}

} // extern "C"
