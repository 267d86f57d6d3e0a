// A folder of the test's own that can be made unwritable the two ways a
// device meets: a full disk (a tmpfs of a few pages, filled to the last
// block) or a read-only folder (a tmpfs remounted read-only; for a user
// other than root, a folder without write permission will do). Mounting
// needs CAP_SYS_ADMIN: where it cannot be had, unavailable() says why, for
// the test to skip.
#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace wce::test {

class UnwritableFolder {
public:
    enum class Kind { FullDisk, ReadOnly };

    explicit UnwritableFolder(Kind kind) : kind_(kind) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wce-unwritable-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            unavailable_ = "no temporary folder";
            return;
        }
        top_ = pattern;
        const bool byPermission = kind == Kind::ReadOnly && geteuid() != 0;
        if (!byPermission) {
            if (mount("tmpfs", top_.c_str(), "tmpfs", 0, "size=128k,mode=0755") != 0) {
                unavailable_ = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
                return;
            }
            mounted_ = true;
        }
        std::filesystem::create_directories(path());
    }

    ~UnwritableFolder() {
        if (top_.empty()) return;
        std::error_code ignored;
        if (mounted_) {
            umount2(top_.c_str(), MNT_DETACH);
        } else {
            std::filesystem::permissions(path(), std::filesystem::perms::owner_all, ignored);
            std::filesystem::remove_all(top_, ignored);
        }
        std::filesystem::remove(top_, ignored);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // Empty when the folder can be had; otherwise why not.
    const std::string& unavailable() const { return unavailable_; }
    // The folder, writable until shut().
    std::filesystem::path path() const { return top_ / "device"; }

    // Fills the disk to its last block, or makes the folder read-only.
    void shut() {
        if (kind_ == Kind::FullDisk) {
            int fd = open((top_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            std::vector<char> block(4096, 'x');
            while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
            }
            // Whatever part of a block is left.
            while (fd >= 0 && write(fd, block.data(), 1) > 0) {
            }
            if (fd >= 0) close(fd);
        } else if (mounted_) {
            mount(nullptr, top_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
        } else {
            chmod(path().c_str(), 0555);
        }
    }

    // The reason a write into the shut folder fails, as strerror words it.
    std::string reason() const {
        if (kind_ == Kind::FullDisk) return std::strerror(ENOSPC);
        return std::strerror(mounted_ ? EROFS : EACCES);
    }

    // Both kinds, for a test run on each; name() is a kind's name in the test's.
    static constexpr Kind kKinds[] = {Kind::FullDisk, Kind::ReadOnly};
    static const char* name(Kind kind) { return kind == Kind::FullDisk ? "FullDisk" : "ReadOnly"; }

private:
    Kind kind_;
    std::filesystem::path top_;
    bool mounted_ = false;
    std::string unavailable_;
};

inline void PrintTo(UnwritableFolder::Kind kind, std::ostream* out) { *out << UnwritableFolder::name(kind); }

} // namespace wce::test
