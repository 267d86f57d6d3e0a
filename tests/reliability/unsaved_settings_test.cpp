// The item's settings on a device whose registry cannot be written: a full
// disk or a read-only device folder. The item goes on as it does when the
// registry refuses it; today-host says what was lost and why, and exits 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_in_host.h"
#include "unwritable_folder.h"

namespace {

using wce::test::UnwritableFolder;

class UnsavedSettings : public ::testing::TestWithParam<UnwritableFolder::Kind> {};

TEST_P(UnsavedSettings, TheToggleAndDoneThatCannotBeSavedAreNamedAndTheRunFails) {
    UnwritableFolder folder(GetParam());
    if (!folder.unavailable().empty()) GTEST_SKIP() << folder.unavailable();
    storeSettings(folder.path(), 5, 7, 0, 1, 1);
    std::vector<std::string> argv = itemInHostCommandLine(folder.path());
    // A first run registers the store; the device is then as a kept one is.
    argv.insert(argv.end(), {"-e", "query"});
    ProcessResult first = runProcess(argv);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::filesystem::path registry = folder.path() / "registry.reg";
    const std::string before = readFileText(registry);
    folder.shut();

    for (const char* command :
         {"tap 10 45", "tap 10 65", "dialog type 1005 4", "dialog type 1006 7", "dialog done"})
        argv.insert(argv.end(), {"-e", command});
    ProcessResult run = runProcess(argv);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "today-host: cannot save the registry to " + registry.string() + ": " +
                           folder.reason() +
                           " (not saved: HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks\\Today\\CalendarView, "
                           "HKEY_CURRENT_USER\\SOFTWARE\\TolvaneWorks\\Today\\LowLimit)\n");
    EXPECT_EQ(readFileText(registry), before);
    ASSERT_FALSE(run.events().empty());
    EXPECT_EQ(run.events().back(),
              (nlohmann::json{{"event", "live-objects"}, {"objects", nlohmann::json::array()}}))
        << "the run did not end as usual";
}

INSTANTIATE_TEST_SUITE_P(Folders, UnsavedSettings, ::testing::ValuesIn(UnwritableFolder::kKinds),
                         [](const auto& info) { return std::string(UnwritableFolder::name(info.param)); });

} // namespace
