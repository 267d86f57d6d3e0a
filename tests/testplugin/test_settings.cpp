/*
 * Keeps two numbers under one key of the current user's registry and lets a modal dialog edit
 * them. The dialog procedure loads them when the dialog opens and saves them on IDOK before it
 * ends the dialog, so a caller that gets IDOK can load the new values at once. Closing the dialog
 * any other way writes nothing. Nothing is cached between calls, so each load reads the registry
 * afresh.
 */
#include "test_settings.h"

#include <aygshell.h>

#include "testplugin_layout.h"

namespace {

const WCHAR kKey[] = TEXT("Software\\VarnoToday\\TestPlugin");

// Falls back when the value is missing, longer than four bytes or not a DWORD. The type check
// matters because a short string would also fit the buffer and be read successfully.
int readNumber(HKEY key, LPCWSTR name, int fallback) {
    DWORD value = 0, type = 0, size = sizeof(value);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        return fallback;
    return int(value);
}

void writeNumber(HKEY key, LPCWSTR name, int number) {
    DWORD value = DWORD(number);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// Stops at the first character that is not a digit: "12a" goes 1, 12 and ends as 12. Empty text or
// a leading minus sign gives 0.
int parseDigits(const WCHAR* text) {
    int value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + (*text - '0');
    return value;
}

INT_PTR CALLBACK settingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        SHINITDLGINFO shell{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
        SHInitDialog(&shell);
        const TestSettings settings = loadTestSettings();
        // Any stored view other than 2 shows as the short one, and saving then writes 1.
        CheckRadioButton(dialog, IDC_VIEW_SHORT, IDC_VIEW_LONG,
                         settings.view == 2 ? IDC_VIEW_LONG : IDC_VIEW_SHORT);
        // The longest int, -2147483648, takes 11 characters and a terminator, so 16 is enough.
        WCHAR text[16];
        wsprintfW(text, TEXT("%d"), settings.count);
        SetDlgItemTextW(dialog, IDC_COUNT, text);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            TestSettings settings;
            settings.view = IsDlgButtonChecked(dialog, IDC_VIEW_LONG) == BST_CHECKED ? 2 : 1;
            WCHAR text[16] = {};
            GetDlgItemTextW(dialog, IDC_COUNT, text, 16);
            settings.count = parseDigits(text);
            saveTestSettings(settings);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

TestSettings loadTestSettings() {
    // Starts from the struct's defaults, which are returned as they are when the key does not
    // exist yet and stand in singly for values that cannot be read.
    TestSettings settings;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return settings;
    settings.view = readNumber(key, TEXT("View"), settings.view);
    settings.count = readNumber(key, TEXT("Count"), settings.count);
    RegCloseKey(key);
    return settings;
}

void saveTestSettings(const TestSettings& settings) {
    HKEY key = nullptr;
    // Opens the key when it exists and creates it otherwise, so the first save needs no
    // preparation.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    writeNumber(key, TEXT("View"), settings.view);
    writeNumber(key, TEXT("Count"), settings.count);
    RegCloseKey(key);
}

INT_PTR runSettingsDialog(HINSTANCE module, HWND owner) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDD_TESTPLUGIN), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    // The same -1 that the dialog call itself returns on failure, so callers need only compare
    // with IDOK.
    if (!loaded) return -1;
    auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
    return DialogBoxIndirectParamW(module, dialogTemplate, owner, settingsProc, 0);
}
