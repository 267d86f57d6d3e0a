// What a test sets and reads of the fake calendar store it registers.
#pragma once
#include <string>
#include <vector>

#include <windows.h>

struct FakeAppointment {
    double start;
    double end;
    std::u16string subject;
    short allDay;
    bool hasSubject = true;
    // False: the item refuses QueryInterface for IID_IAppointment.
    bool isAppointment = true;
};

struct FakeStoreControl {
    HRESULT logonResult = S_OK;
    HRESULT folderResult = S_OK;
    HRESULT restrictResult = S_OK;
    std::vector<FakeAppointment> appointments;

    std::vector<std::u16string> restrictions;
    std::vector<std::u16string> calls;
    int liveReferences = 0;
    // Calls that reached an item's IDispatch as though it were its IAppointment.
    int dispatchTakenForAppointment = 0;

    void reset() { *this = FakeStoreControl{}; }
};

typedef FakeStoreControl*(WINAPI* FakeStoreControlFunction)();
