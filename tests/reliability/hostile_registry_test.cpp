// Registry files no program of the device would write: the host refuses them
// at start with the file and the line, exits 1 and leaves the file as it was.
#include "host_process.h"

namespace {

class HostileRegistry : public HostRun {};

TEST_F(HostileRegistry, AKeyPathTooDeepIsRefusedWithItsLineNotACrash) {
    std::string path = "HKEY_CURRENT_USER";
    for (int i = 0; i < 20000; ++i)
        path += "\\K";
    const std::string registry =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Fine]\r\n\r\n[" + path + "]\r\n\"V\"=dword:1\r\n";
    writeFile("device/registry.reg", registry);
    HostResult r = run({});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string where = std::filesystem::canonical(device).string() + "/registry.reg:5:";
    EXPECT_NE(r.err.find(where), std::string::npos) << "expected " << where << " in: " << r.err;
    EXPECT_NE(r.err.find("512 levels"), std::string::npos) << r.err;
    EXPECT_EQ(readFile("device/registry.reg"), registry) << "the refused file was changed";
    EXPECT_EQ(r.out, "") << "no plug-in was loaded";
}

} // namespace
