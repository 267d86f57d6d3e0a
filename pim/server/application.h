// The application object: logon reads the device's calendar source (through
// the process-wide cache) and fixes the device zone for what follows.
#pragma once
#include <memory>

#include "server/com_object.h"
#include "store/calendar.h"

namespace pim {

class Application final : public ComObject<IPOutlookApp> {
public:
    Application();

    HRESULT STDMETHODCALLTYPE Logon(LONG window) override;
    HRESULT STDMETHODCALLTYPE Logoff() override;
    HRESULT STDMETHODCALLTYPE get_Version(BSTR* version) override;
    HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** result) override;

private:
    std::shared_ptr<const Calendar> calendar_;
    ZonePtr device_;
};

} // namespace pim
