// The test item's two settings, kept in the device registry, and the dialog
// that edits them.
#pragma once
#include <windows.h>

struct TestSettings {
    int view = 1; // 1 short, 2 long
    int count = 5;
};

TestSettings loadTestSettings();
void saveTestSettings(const TestSettings& settings);
// Runs the settings dialog from the module's template; IDOK when it was saved.
INT_PTR runSettingsDialog(HINSTANCE module, HWND owner);
