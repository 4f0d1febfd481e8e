/*
 * Checks the table of mounted volumes from its text form to the lookups. Mount lines are parsed
 * into records and pseudo file systems dropped. Each volume gets a negative reference number
 * derived from its device, with collisions settled in table order. The first tests work on given
 * text and records, the FilesTest ones on a fake source that they can change, and the last on the
 * real mounts of the machine. A generation number tells whether two snapshots show the same table.
 */
#include "platform/files/VolumeTable.h"

#include "FilesFixture.h"
#include "platform/files/MountInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sys/sysmacros.h>

namespace {

// Lines in the format of /proc/self/mountinfo. The number of optional fields before the lone dash
// varies, here from none to two, so the type and device must be found from the dash and not by a
// fixed position. Spaces and backslashes in mount points are written as octal escapes.
const char* const kMountInfo =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
    "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "31 28 0:28 / /dev/shm rw,relatime - tmpfs tmpfs rw,size=100k\n"
    "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "40 28 8:17 / /media/user/My\\040Card ro,nosuid shared:5 master:2 - vfat /dev/sdb1 ro,fmask=0022\n"
    "41 28 0:50 / /var/lib/overlay rw - overlay overlay rw,lowerdir=/a\n"
    "this line is not a mount\n"
    "42 28 0:51 / /mnt/back\\134slash rw - nfs server:/export rw\n";

// Of nine lines, proc, sysfs, cgroup and the malformed one drop out, which leaves five. A bad line
// must not end the parsing, as the last mount comes after it.
TEST(MountInfo, KeepsRealAndMemoryFileSystemsInOrder) {
    const std::vector<tMountedVolume> mounts = vorn::parseMountInfo(kMountInfo);
    std::vector<std::string> points;
    for (const auto& mount : mounts)
        points.push_back(mount.mountPoint.string());
    EXPECT_EQ(points, (std::vector<std::string>{"/", "/dev/shm", "/media/user/My Card", "/var/lib/overlay",
                                                "/mnt/back\\slash"}));
}

TEST(MountInfo, ReadsDeviceTypeAndReadOnlyFlag) {
    const std::vector<tMountedVolume> mounts = vorn::parseMountInfo(kMountInfo);
    // Must be an assertion, since the checks below index up to element 4.
    ASSERT_EQ(mounts.size(), 5u);
    const tMountedVolume& card = mounts[2];
    EXPECT_EQ(card.device, "/dev/sdb1");
    EXPECT_EQ(card.fsType, "vfat");
    EXPECT_TRUE(card.readOnly);
    // Built from the "8:17" of the line, not from the device path, which a network mount does not
    // have.
    EXPECT_EQ(card.deviceId, makedev(8, 17));
    EXPECT_FALSE(mounts[0].readOnly);
    EXPECT_EQ(mounts[4].device, "server:/export");
}

TEST(MountInfo, LeavesOutEveryPseudoFileSystem) {
    for (const char* type :
         {"proc", "sysfs", "cgroup", "cgroup2", "devpts", "mqueue", "debugfs", "tracefs", "securityfs", "pstore", "bpf",
          "configfs", "fusectl", "hugetlbfs", "autofs", "binfmt_misc", "nsfs", "efivarfs", "rpc_pipefs"})
        EXPECT_TRUE(vorn::isPseudoFileSystem(type)) << type;
    // Some of these have no disk behind them either, such as tmpfs and overlay, but they hold
    // files of the user and must stay.
    for (const char* type : {"ext4", "tmpfs", "overlay", "vfat", "exfat", "nfs", "cifs", "btrfs", "xfs"})
        EXPECT_FALSE(vorn::isPseudoFileSystem(type)) << type;
}

TEST(MountInfo, UnescapesLabelsAndMountPoints) {
    // Exactly two hexadecimal digits belong to the escape. The "D" that follows is a hexadecimal
    // digit too and must remain text.
    EXPECT_EQ(vorn::unescapeLabel("EOS\\x20DIGITAL"), "EOS DIGITAL");
    EXPECT_EQ(vorn::unescapeLabel("a\\x2fb"), "a/b");
    EXPECT_EQ(vorn::unescapeLabel("plain\\xZZ"), "plain\\xZZ");
    EXPECT_EQ(vorn::unescapeMountField("a\\011b\\040c"), "a\tb c");
    // Mount fields use three octal digits, so an escape cut off after two stays as written.
    EXPECT_EQ(vorn::unescapeMountField("end\\04"), "end\\04");
}

TEST(MountInfo, NamesAVolumeWithoutLabelAfterItsMountPoint) {
    // The root has no last component to take a name from, so it gets a fixed one.
    EXPECT_EQ(vorn::volumeNameFromMountPoint("/"), "Root");
    EXPECT_EQ(vorn::volumeNameFromMountPoint("/media/user/CARD"), "CARD");
    EXPECT_EQ(vorn::volumeNameFromMountPoint("/mnt/backup/"), "backup");
}

// Device numbers whose reference numbers collide, found by trying.
std::pair<dev_t, dev_t> collidingDevices() {
    // The search ends as long as the numbers stay within -32000 to -1: with 32000 possible values,
    // the 32001st device must repeat one at the latest.
    std::map<SInt16, dev_t> seen;
    for (dev_t device = 1;; ++device) {
        const SInt16 refNum = volumeRefNumForDevice(device);
        if (auto it = seen.find(refNum); it != seen.end())
            return {it->second, device};
        seen[refNum] = device;
    }
}

// Returns 0 when nothing is found, which cannot be mistaken for a hit because the search starts at
// 1. Callers assert on that before using the result.
dev_t deviceWithRefNum(SInt16 wanted) {
    for (dev_t device = 1; device < 100000000; ++device)
        if (volumeRefNumForDevice(device) == wanted)
            return device;
    return 0;
}

tMountedVolume mountOf(dev_t device, const char* point) {
    tMountedVolume volume;
    volume.deviceId = device;
    volume.mountPoint = point;
    return volume;
}

// The number depends on the device alone, so repeated calls agree. Zero lies outside the range.
TEST(VolumeRefNums, StayInRangeAndAreDeterministic) {
    for (dev_t device : {dev_t(0), dev_t(1), makedev(8, 1), makedev(254, 0), makedev(0, 51)}) {
        const SInt16 refNum = volumeRefNumForDevice(device);
        EXPECT_LE(refNum, -1);
        EXPECT_GE(refNum, -32000);
        EXPECT_EQ(refNum, volumeRefNumForDevice(device));
    }
}

TEST(VolumeRefNums, ACollisionIsProbedInMountTableOrder) {
    const auto [first, second] = collidingDevices();
    std::vector<tMountedVolume> volumes{mountOf(first, "/a"), mountOf(second, "/b")};
    assignVolumeRefNums(volumes);
    const SInt16 start = volumeRefNumForDevice(first);
    EXPECT_EQ(volumes[0].vRefNum, start);
    // The later volume takes the next lower number, for example -501 when -500 is taken.
    EXPECT_EQ(volumes[1].vRefNum, start == -32000 ? -1 : start - 1);

    // The position in the table decides, not the device: with the order swapped, the other volume
    // gets the starting number.
    std::vector<tMountedVolume> swapped{mountOf(second, "/b"), mountOf(first, "/a")};
    assignVolumeRefNums(swapped);
    EXPECT_EQ(swapped[0].vRefNum, start);
}

TEST(VolumeRefNums, ProbingWrapsFromTheLowestToMinusOne) {
    const dev_t lowest = deviceWithRefNum(-32000);
    ASSERT_NE(lowest, 0u);
    // Using the same device twice forces the collision at the lower end, where the next number
    // would be -32001 and so outside the range.
    std::vector<tMountedVolume> volumes{mountOf(lowest, "/a"), mountOf(lowest, "/b")};
    assignVolumeRefNums(volumes);
    EXPECT_EQ(volumes[0].vRefNum, -32000);
    EXPECT_EQ(volumes[1].vRefNum, -1);
}

// A device that maps to the reserved number is moved one lower, even with no other volume in the
// table.
TEST(VolumeRefNums, NeverGiveTheUnsetNumber) {
    const dev_t unlucky = deviceWithRefNum(kUnsetVolumeRefNum);
    ASSERT_NE(unlucky, 0u);
    std::vector<tMountedVolume> volumes{mountOf(unlucky, "/a")};
    assignVolumeRefNums(volumes);
    EXPECT_EQ(volumes[0].vRefNum, kUnsetVolumeRefNum - 1);
}

TEST(VolumeRefNums, ManyVolumesOnOneDeviceAllDiffer) {
    // All 50 start from the same number, so later ones have to probe past every number already
    // given.
    std::vector<tMountedVolume> volumes(50, mountOf(makedev(8, 1), "/x"));
    assignVolumeRefNums(volumes);
    std::set<SInt16> numbers;
    for (const auto& volume : volumes)
        numbers.insert(volume.vRefNum);
    EXPECT_EQ(numbers.size(), volumes.size());
    EXPECT_FALSE(numbers.count(0));
}

TEST_F(FilesTest, TheFakeTableGivesItsVolumesByNumberAndByPath) {
    const std::vector<tMountedVolume> volumes = mountedVolumes();
    ASSERT_EQ(volumes.size(), 2u);
    const auto card = volumeByRefNum(volumes[1].vRefNum);
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->name, "Card");

    std::filesystem::create_directories(volumeRoot() / "DCIM");
    // Both mounts hold this path, as the card is mounted below the root volume.
    const auto holder = volumeForPath(volumeRoot() / "DCIM");
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->name, "Card") << "the deepest mount that holds the path";
    const auto outside = volumeForPath(fRoot);
    ASSERT_TRUE(outside.has_value());
    EXPECT_EQ(outside->name, "Root");
    // A path that does not exist belongs to no volume, although its parent does.
    EXPECT_FALSE(volumeForPath(fRoot / "missing").has_value());
}

TEST_F(FilesTest, TheTablesNumberChangesWithItsMountsOnly) {
    const tVolumeSnapshot first = currentVolumes();
    EXPECT_EQ(currentVolumes().generation, first.generation) << "read again, the same mounts";
    // Changes the mounts behind the installed source directly, which the next snapshot has to
    // notice by itself.
    fSource.fMounts.pop_back();
    const tVolumeSnapshot unmounted = currentVolumes();
    EXPECT_NE(unmounted.generation, first.generation);
    EXPECT_EQ(unmounted.volumes->size(), 1u);
    EXPECT_EQ(first.volumes->size(), 2u) << "a table handed out stays as it was";
    CFakeVolumeSource other;
    other.fMounts = fSource.fMounts;
    // Declared after the other source and so destroyed before it, while the object it refers to
    // still exists.
    vorn::CInstallations installed;
    installed.Install(gVolumeSource, &other);
    // The mounts are equal here, so the change of source alone must give a new number.
    EXPECT_NE(currentVolumes().generation, unmounted.generation) << "another source";
}

// The mounts differ from machine to machine, so just general properties are checked. The
// comparisons at the end expect that nothing is mounted or unmounted in the meantime.
TEST(ProcessMountTable, HoldsTheRootAndNoPseudoFileSystems) {
    const std::vector<tMountedVolume> volumes = mountedVolumes();
    ASSERT_FALSE(volumes.empty());
    for (const auto& volume : volumes) {
        EXPECT_FALSE(vorn::isPseudoFileSystem(volume.fsType)) << volume.mountPoint;
        EXPECT_FALSE(volume.name.empty()) << volume.mountPoint;
        EXPECT_NE(volume.vRefNum, 0);
        EXPECT_NE(volume.vRefNum, kUnsetVolumeRefNum);
    }
    const auto root = volumeForPath("/");
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->mountPoint, "/");
    EXPECT_EQ(mountedVolumes().size(), volumes.size()) << "a second read gives the same table";
    EXPECT_EQ(currentVolumes().generation, currentVolumes().generation) << "an unchanged table keeps its number";
}

} // namespace
