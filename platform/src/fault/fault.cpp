/*
 * Decides call by call whether an entry point must act as if it had failed. armFaults turns a list
 * such as "ReadFile:3,CloseHandle" into rules keyed by call name; shouldFail then counts the calls
 * of an armed name and looks each number up in its rule. The rules are shared by all threads under
 * ruleMutex, while the atomic flag anyFaultArmed lets a run with nothing armed skip the lock.
 */
#include "fault.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "wce/diagnostics.h"
#include "wce/host.h"

namespace wce::fault {

namespace {
// A name may be armed both ways at once: `always` wins, otherwise the call fails if its number is
// in `nth`. Numbers start at 1.
struct Rule {
    bool always = false;
    std::set<long> nth;
    long calls = 0;
    long failed = 0;
};

// Never destroyed, as are the rules below, so calls made while the process exits still find them.
std::mutex& ruleMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::map<std::string, Rule>& rules() {
    static auto* armed = new std::map<std::string, Rule>;
    return *armed;
}
std::atomic<bool> modulesOnly{false};

// Null for a null address and for one that lies in no loaded object.
const void* imageBase(const void* address) {
    Dl_info info;
    return address && dladdr(address, &info) ? info.dli_fbase : nullptr;
}

const void* programBase() {
    static const void* base = [] {
        const void* found = nullptr;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                // The first object is the program itself.
                for (int i = 0; i < info->dlpi_phnum; ++i)
                    if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                        *static_cast<const void**>(out) =
                            reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                        break;
                    }
                // A non-zero answer ends the walk after the first object.
                return 1;
            },
            &found);
        // Passed through dladdr so that it compares equal to the bases callFromHostSide looks up.
        return imageBase(found);
    }();
    return base;
}

// Whether a call from caller is one of the program's or the platform's own.
bool callFromHostSide(const void* caller) {
    static const void* platformBase = imageBase(reinterpret_cast<const void*>(&shouldFail));
    const void* base = imageBase(caller);
    return base == nullptr || base == platformBase || base == programBase();
}

std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}
} // namespace

bool shouldFail(const char* name, const void* caller) {
    if (!host::anyFaultArmedNow()) return false;
    // Asked before counting, so a host-side call does not use up a number. A null caller counts as
    // host side.
    if (modulesOnly.load(std::memory_order_relaxed) && callFromHostSide(caller)) return false;
    std::lock_guard lock(ruleMutex());
    auto found = rules().find(name);
    if (found == rules().end()) return false;
    Rule& rule = found->second;
    ++rule.calls;
    // With NAME:3 armed, calls 1 and 2 pass, call 3 fails and call 4 passes again.
    const bool fail = rule.always || rule.nth.count(rule.calls) != 0;
    if (fail) ++rule.failed;
    return fail;
}

} // namespace wce::fault

namespace wce::host {

// The usual answer, no, is read inline by every entry point and method.
std::atomic<bool> anyFaultArmed{false};

bool isPlatformCall(const std::string& name) {
    for (const char* call : fault::kPlatformCalls)
        if (name == call) return true;
    return false;
}

// The whole list is parsed before any rule is touched, so a bad entry arms nothing.
bool armFaults(const std::string& spec, std::string* error) {
    std::map<std::string, fault::Rule> parsed;
    size_t start = 0;
    // With <=, an empty list or a trailing comma still yields one empty item, which is refused.
    // After the last item, start is size + 1 and the loop ends.
    while (start <= spec.size()) {
        size_t comma = spec.find(',', start);
        std::string item =
            fault::trim(spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        start = comma == std::string::npos ? spec.size() + 1 : comma + 1;
        if (item.empty()) {
            if (error) *error = "empty entry in fault list \"" + spec + "\"";
            return false;
        }
        std::string name = item;
        long nth = 0;
        size_t colon = item.find(':');
        if (colon != std::string::npos) {
            name = item.substr(0, colon);
            std::string count = item.substr(colon + 1);
            char* end = nullptr;
            nth = std::strtol(count.c_str(), &end, 10);
            if (count.empty() || *end != '\0' || nth < 1) {
                if (error) *error = "bad call number in \"" + item + "\": expected NAME:N with N >= 1";
                return false;
            }
        }
        if (!isPlatformCall(name)) {
            if (error) *error = "unknown platform call \"" + name + "\" in --fail";
            return false;
        }
        // Zero can only mean that no number was given, as a written 0 was refused above.
        if (nth == 0)
            parsed[name].always = true;
        else
            parsed[name].nth.insert(nth);
    }
    std::lock_guard lock(fault::ruleMutex());
    // New rules add to those already armed, but the count starts over: NAME:2 followed later by
    // NAME:4 fails the 2nd and 4th calls from now.
    for (auto& [name, rule] : parsed) {
        fault::Rule& target = fault::rules()[name];
        target.always = target.always || rule.always;
        target.nth.insert(rule.nth.begin(), rule.nth.end());
        target.calls = 0;
        target.failed = 0;
    }
    anyFaultArmed = !fault::rules().empty();
    return true;
}

std::vector<std::string> faultPointNames() {
    return std::vector<std::string>(std::begin(fault::kPlatformCalls), std::end(fault::kPlatformCalls));
}

void countModuleCallsOnly(bool only) { fault::modulesOnly = only; }

bool methodShouldFail(const char* name, const void* caller) { return fault::shouldFail(name, caller); }

std::vector<ArmedFault> armedFaults() {
    std::lock_guard lock(fault::ruleMutex());
    std::vector<ArmedFault> armed;
    for (const auto& [name, rule] : fault::rules())
        armed.push_back({name, rule.calls, rule.failed});
    return armed;
}

void disarmFaults() {
    std::lock_guard lock(fault::ruleMutex());
    fault::rules().clear();
    anyFaultArmed = false;
}

} // namespace wce::host
