// The Pocket Outlook calendar object model, as far as the calendar item and
// the appointment store use it. Interfaces are reached from the application
// object, created by ProgID "PocketOutlook.Application" with IID_IPOutlookApp.
// Every interface handed out through an out-parameter belongs to the caller,
// who releases it; on failure the out-parameter is set to null.
#pragma once
#include "oaidl.h"
#include "objbase.h"

#ifdef __cplusplus

// {05058F22-20BE-11D2-8F18-0000F87A4335}
inline constexpr IID IID_IPOutlookApp = {
    0x05058F22, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};

enum OlDefaultFolders {
    olFolderCalendar = 9,
    olFolderContacts = 10,
    olFolderTasks = 13,
    olFolderCities = 101,
    olFolderInfrared = 102,
};

struct IFolder;
struct IPOutlookItemCollection;

// {5B43F691-202C-11D2-8F18-0000F87A4335}
inline constexpr IID IID_IAppointment = {
    0x5B43F691, 0x202C, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};

// One appointment, or one occurrence of a recurring appointment.
struct IAppointment : public IDispatch {
    // Start and end as day numbers in the device's local time.
    virtual HRESULT STDMETHODCALLTYPE get_Start(DATE* start) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_End(DATE* end) = 0;
    // A new system string; the caller frees it with SysFreeString.
    virtual HRESULT STDMETHODCALLTYPE get_Subject(BSTR* subject) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AllDayEvent(VARIANT_BOOL* allDay) = 0;
};

struct IPOutlookItemCollection : public IDispatch {
    // property is "[Start]" or "[End]"; text is read up to its terminator.
    virtual HRESULT STDMETHODCALLTYPE Sort(BSTR property, VARIANT_BOOL descending) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IncludeRecurrences(VARIANT_BOOL include) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IncludeRecurrences(VARIANT_BOOL* include) = 0;
    // A new collection of the items that match; restriction text that cannot
    // be parsed fails with an error code.
    virtual HRESULT STDMETHODCALLTYPE Restrict(BSTR restriction, IPOutlookItemCollection** items) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Count(int* count) = 0;
    // 1-based; fails past the last item. In a calendar collection the item
    // answers QueryInterface for IID_IAppointment; the IDispatch pointer itself
    // need not be that interface.
    virtual HRESULT STDMETHODCALLTYPE Item(int index, IDispatch** item) = 0;
};

struct IFolder : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Items(IPOutlookItemCollection** items) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DefaultItemType(int* type) = 0;
};

struct IPOutlookApp : public IDispatch {
    // Fails when the calendar cannot be read.
    virtual HRESULT STDMETHODCALLTYPE Logon(LONG window) = 0;
    virtual HRESULT STDMETHODCALLTYPE Logoff() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Version(BSTR* version) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** result) = 0;
};

#endif
