/*
 * Checks, row by row, which mount points count as the system's own and which as a user's volumes.
 * isSystemMountPoint() gets just the path text, so no row needs a real mount.
 */
#include "platform/devices/SystemMounts.h"

#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

namespace {

using table_rows::PrintTo;

struct MountCase {
    const char* name;
    const char* mountPoint;
    bool system;
};

class SystemMount : public testing::TestWithParam<MountCase> {};

TEST_P(SystemMount, IsTold) { EXPECT_EQ(isSystemMountPoint(GetParam().mountPoint), GetParam().system); }

// Neighbouring rows mark the borders: /run is system but /run/media/alice/EOS_DIGITAL is not, and
// /home/alice is system but /home/alice/cards/slot1 is not. /media/../usr must be judged as /usr
// and not by its /media prefix. The empty and the relative path count as system.
INSTANTIATE_TEST_SUITE_P(
    MountPoints, SystemMount,
    testing::Values(MountCase{"root", "/", true}, MountCase{"boot", "/boot", true},
                    MountCase{"efiPartition", "/boot/efi", true}, MountCase{"usr", "/usr", true},
                    MountCase{"varLog", "/var/log", true}, MountCase{"snapPackage", "/snap/core22/1380", true},
                    MountCase{"devShm", "/dev/shm", true}, MountCase{"userRuntime", "/run/user/1000", true},
                    MountCase{"run", "/run", true}, MountCase{"tmp", "/tmp", true}, MountCase{"home", "/home", true},
                    MountCase{"homeOfAUser", "/home/alice", true}, MountCase{"relative", "media/card", true},
                    MountCase{"dotDotIntoSystem", "/media/../usr", true}, MountCase{"empty", "", true},
                    MountCase{"runMedia", "/run/media/alice/EOS_DIGITAL", false},
                    MountCase{"media", "/media/alice/NIKON D850", false}, MountCase{"mnt", "/mnt/card", false},
                    MountCase{"insideAHome", "/home/alice/cards/slot1", false},
                    MountCase{"ownTopFolder", "/photos", false}, MountCase{"trailingSlash", "/mnt/card/", false}),
    table_rows::rowName);

} // namespace
