// The calendar object model over an occurrence file: the application, its
// calendar folder, item collections with sort and restriction, and the
// appointments. Each object starts with one reference and keeps the library
// loaded until its last Release.
#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "server/dispatch_object.h"

#include "occurrence_file.h"

namespace win32store {

using Occurrences = std::shared_ptr<const std::vector<Occurrence>>;

class Application final : public pim::DispatchObject<IPOutlookApp> {
public:
    Application();
    HRESULT STDMETHODCALLTYPE Logon(LONG window) override;
    HRESULT STDMETHODCALLTYPE Logoff() override;
    HRESULT STDMETHODCALLTYPE get_Version(BSTR* version) override;
    HRESULT STDMETHODCALLTYPE GetDefaultFolder(int folder, IFolder** result) override;

private:
    Occurrences occurrences_;
};

} // namespace win32store
