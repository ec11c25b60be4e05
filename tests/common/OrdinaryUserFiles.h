#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace testsupport {

// While it lives, files are opened with the rights of an ordinary user, so that permissions
// bind as they do for the program's users: the tests run as root, whom they do not bind. The
// file-system user belongs to the calling thread.
class OrdinaryUserFiles {
public:
    OrdinaryUserFiles() {
        if (::geteuid() == 0) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
        }
    }
    ~OrdinaryUserFiles() {
        if (::geteuid() == 0) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    OrdinaryUserFiles(const OrdinaryUserFiles&) = delete;
    OrdinaryUserFiles& operator=(const OrdinaryUserFiles&) = delete;

    // The user whose rights apply: an ordinary one (nobody) for root, else the user itself.
    static uid_t user() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

private:
    static constexpr uid_t kNobody = 65534;
};

} // namespace testsupport
