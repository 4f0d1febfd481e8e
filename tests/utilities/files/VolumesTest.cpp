/*
 * Runs the volume routines against a made-up mount table, made-up device records and an unmounter
 * that records its calls. SetUp fills the table, then marks some of its volumes as holding work
 * folders, and each test looks volumes up, classifies them or unmounts them and compares the
 * result with the reference numbers the table gave. The order of the mounts matters, since several
 * routines take the first match or list their results in table order. The card globals and the
 * source of the protected volumes outlive a test, so TearDown puts them back.
 */
#include "utilities/files/Volumes.h"

#include "platform/devices/FakeDevices.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/TableRows.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/sysmacros.h>
#include <vector>

namespace {

using namespace fake_chains;
using table_rows::PrintTo;

// Tests edit the mounts directly, and a later lookup sees the change because the list is handed
// out anew at each read.
class TFakeVolumeSource : public MVolumeSource {
public:
    std::vector<tMountedVolume> mounts;
    std::vector<tMountedVolume> readMounts() override { return mounts; }
};

std::string text(ConstStr255Param s) { return std::string(pascalText(s)); }

// A disk with no USB device in its chain; the tests use it as a fixed disk that must be neither
// offered as a card nor unmounted.
std::vector<tDeviceRecord> sasDisk() {
    return join(partitionOfDisk({{"ID_BUS", "scsi"}, {"ID_MODEL", "ST600MM0006"}}, "0"),
                scsiDevice("0", "SEAGATE", "ST600MM0006"));
}

std::vector<tDeviceRecord> nvmeDisk() {
    return {record("block", "partition", ""), record("block", "disk", "", {}, {{"removable", "0"}}),
            record("nvme", "", "")};
}

const Values kFlaggedReader = {{"ID_BUS", "usb"}, {"ID_USB_DRIVER", "usb-storage"}, {"ID_DRIVE_FLASH_CF", "1"}};

// A photo station's mounts: the system on an NVMe disk, a network share, a card in a USB
// reader, USB disks and sticks that hold work folders and one that holds nothing, an old Mac
// disk and a DVD.
class VolumesTest : public testing::Test {
protected:
    void SetUp() override {
        // The fake table must be in place before refNum is used below, because refNum searches
        // whatever the installed source lists.
        fInstallations.Install(gVolumeSource, &fTable);
        addVolume("System", "/", "/dev/nvme0n1p2", nvmeDisk());
        addVolume("EFI", "/boot/efi", "/dev/nvme0n1p1", nvmeDisk());
        addVolume("1000", "/run/user/1000", "tmpfs", {}, "tmpfs");
        addVolume("share", "/mnt/share", "fileserver:/export/photos", {}, "nfs4");
        addVolume("PHOTOS", "/media/op/PHOTOS", "/dev/sdb1", usbStick());
        addVolume("EOS_DIGITAL", "/media/op/EOS_DIGITAL", "/dev/sdc1", usbCardReader(kFlaggedReader, "CF"));
        addVolume("Macintosh HD", "/media/op/Macintosh HD", "/dev/sdd2", usbStick());
        addVolume("BACKUP3", "/media/op/BACKUP3", "/dev/sde1", usbStick());
        addVolume("TEMPLATES", "/media/op/TEMPLATES", "/dev/sdf1", usbStick());
        addVolume("STICK", "/media/op/STICK", "/dev/sdg1", usbStick());
        addVolume("DVD", "/media/op/DVD", "/dev/sr0", usbCdDrive());

        // Each work folder is given by volume name and reference number. Some tests blank one of
        // the two to show that the other is enough.
        fWork.mainImagesFolder = {Str255("PHOTOS"), refNum("PHOTOS")};
        fWork.backupFolders[2] = {Str255("BACKUP3"), refNum("BACKUP3")};
        fWork.templatesFolder = {Str255("TEMPLATES"), refNum("TEMPLATES")};
        fWork.applicationFolder = {Str255("System"), refNum("System")};
        // The lambda returns fWork as it stands at each call, so a test can change the protection
        // after SetUp. It holds a pointer to this fixture and must be taken out before the fixture
        // goes.
        fPreviousProtection = gProtectedVolumesSource.install([this] { return fWork; });
        initializePCCardVariables();
    }
    void TearDown() override {
        // This also undoes a test that installed a null source, since what goes back is the source
        // saved in SetUp.
        gProtectedVolumesSource.install(std::move(fPreviousProtection));
        fInstallations.Restore();
        initializePCCardVariables();
    }

    void addVolume(const std::string& name, const std::string& mountPoint, const std::string& device,
                   std::vector<tDeviceRecord> chain, const std::string& fsType = "vfat") {
        tMountedVolume volume;
        volume.name = name;
        volume.mountPoint = mountPoint;
        volume.device = device;
        volume.fsType = fsType;
        volume.deviceId = makedev(8, ++fLastMinor); // never reused, so no volume takes an earlier one's reference
        fTable.mounts.push_back(volume);
        // Mounts with no device behind them, such as the share and the tmpfs, pass an empty chain
        // and get no device records.
        if (!chain.empty())
            fDevices.add(device, std::move(chain));
    }

    void removeAllVolumes() { fTable.mounts.clear(); }

    // A reference number that no mounted volume has.
    static short unusedRefNum() {
        // Counts up from an arbitrary start until the table knows no such number, so the result
        // holds only for the mounts present at the call.
        short candidate = 1234;
        while (volumeByRefNum(candidate))
            ++candidate;
        return candidate;
    }

    // The reference number the volume table gave the volume of that name (UTF-8).
    static short refNum(const std::string& name) {
        // The comparison is exact, unlike that of the routines under test, so "Stick" and "STICK"
        // can be told apart here. A missing name marks the test as failed but lets it run on with
        // 0.
        for (const tMountedVolume& volume : mountedVolumes())
            if (volume.name == name)
                return volume.vRefNum;
        ADD_FAILURE() << "no volume named " << name;
        return 0;
    }

    // The volume must be mounted at this moment, as its reference number is read from the table.
    // The card's directory id is left as it was.
    void makeCard(const std::string& name) {
        gPCCardVRefNum = refNum(name);
        gPCCardName.assign(name);
    }

    TFakeVolumeSource fTable;
    unsigned fLastMinor = 0;
    TFakeDeviceProperties fDevices;
    TRecordingUnmounter fUnmounter;
    ShownMessages fMessages;
    tProtectedVolumes fWork;

private:
    vorn::CInstallations fInstallations;
    ProtectedVolumesSource fPreviousProtection;
};

// --- The card variables ---

TEST_F(VolumesTest, CardVariablesStartUntitled) {
    // SetUp has already reset these variables, so they are given other values first; otherwise a
    // reset that did nothing would pass.
    gPCCardName.assign("EOS_DIGITAL");
    gPCCardVRefNum = 12;
    gPCCardDirID = 34;
    initializePCCardVariables();
    EXPECT_EQ(text(gPCCardName), "UNTITLED");
    EXPECT_EQ(gPCCardVRefNum, 0);
    EXPECT_EQ(gPCCardDirID, 0);
}

// --- Finding volumes ---

TEST_F(VolumesTest, FindVolumeByNameIgnoresCase) {
    short volume = 0;
    EXPECT_EQ(FindVolumeByName(Str255("eos_digital"), &volume), noErr);
    EXPECT_EQ(volume, refNum("EOS_DIGITAL"));
}

TEST_F(VolumesTest, AMissingNameIsNoSuchVolumeAndLeavesTheReferenceAlone) {
    // 77 is a marker: it must survive the failed lookups, so a caller may not take the reference
    // as cleared when nsvErr comes back.
    short volume = 77;
    EXPECT_EQ(FindVolumeByName(Str255("NIKON D850"), &volume), nsvErr);
    EXPECT_EQ(volume, 77);
    EXPECT_EQ(FindVolumeByNameNew(Str255("NIKON D850"), &volume), nsvErr);
    EXPECT_EQ(volume, 77);
    unsigned short newVolume = 77;
    EXPECT_EQ(FindNewMountedVolume(&newVolume, Str255("NIKON D850")), nsvErr);
    EXPECT_EQ(newVolume, 77u);
}

TEST_F(VolumesTest, TheFirstOfTwoVolumesOfOneNameIsFound) {
    // The new volume comes last in the table and its name differs from STICK only in case, so both
    // searches could match either one; the earlier must win.
    addVolume("Stick", "/media/op/STICK1", "/dev/sdh1", usbStick());
    short volume = 0;
    EXPECT_EQ(FindVolumeByNameNew(Str255("STICK"), &volume), noErr);
    EXPECT_EQ(volume, refNum("STICK"));
    unsigned short newVolume = 0;
    EXPECT_EQ(FindNewMountedVolume(&newVolume, Str255("stick")), noErr);
    EXPECT_EQ(short(newVolume), refNum("STICK"));
}

TEST_F(VolumesTest, NamesAreComparedAsMacRomanIgnoringCase) {
    addVolume("Bilder Ä", "/media/op/Bilder", "/dev/sdh1", usbStick());
    short volume = 0;
    EXPECT_EQ(FindVolumeByName(Str255::fromUtf8("bilder ä"), &volume), noErr);
    EXPECT_EQ(volume, refNum("Bilder Ä"));
    Str255 name;
    EXPECT_EQ(GetVolumeNameFromVRefNum(name, volume), noErr);
    EXPECT_EQ(name.toUtf8(), "Bilder Ä");
}

// There are three outcomes: noErr for a match, -1 when the reference is mounted under another
// name, and nsvErr when no volume has the reference.
TEST_F(VolumesTest, NameAndReferenceNumberMatch) {
    const short card = refNum("EOS_DIGITAL");
    EXPECT_EQ(CheckIfVolumeNameAndVRefNumMatch(Str255("Eos_Digital"), card), noErr);
    EXPECT_EQ(CheckIfVolumeNameAndVRefNumMatch(Str255("STICK"), card), -1);
    removeAllVolumes();
    EXPECT_EQ(CheckIfVolumeNameAndVRefNumMatch(Str255("EOS_DIGITAL"), card), nsvErr);
}

// An empty givenVolume or expectedVolume stands for the unused reference number, so a row with
// both empty says that the reference stays as it was given.
struct ModeCase {
    const char* name;
    short mode;
    std::string givenName;
    std::string givenVolume; // the name of the volume whose reference number is given
    OSErr expected;
    std::string expectedName;
    std::string expectedVolume;
};

class NameOrRefNum : public VolumesTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(NameOrRefNum, Modes) {
    const ModeCase& c = GetParam();
    Str255 name(c.givenName);
    const short missing = unusedRefNum();
    short volume = c.givenVolume.empty() ? missing : refNum(c.givenVolume);
    EXPECT_EQ(FindVolumeFromNameOrVRefNum(name, &volume, c.mode), c.expected);
    EXPECT_EQ(text(name), c.expectedName);
    EXPECT_EQ(volume, c.expectedVolume.empty() ? missing : refNum(c.expectedVolume));
}

// Mode 1 goes from the name to the reference and mode 2 from the reference to the name. The rows
// with 0, 3 and 7 only compare the two and change neither. In "nameOfReference" the empty name is
// filled with "STICK", while in "nameOfMissingReference" the text "old" stays.
INSTANTIATE_TEST_SUITE_P(Modes, NameOrRefNum,
                         testing::Values(ModeCase{"byName", 1, "dvd", "", noErr, "dvd", "DVD"},
                                         ModeCase{"byMissingName", 1, "NIKON", "", nsvErr, "NIKON", ""},
                                         ModeCase{"nameOfReference", 2, "", "STICK", noErr, "STICK", "STICK"},
                                         ModeCase{"nameOfMissingReference", 2, "old", "", nsvErr, "old", ""},
                                         ModeCase{"checkMatching", 0, "stick", "STICK", noErr, "stick", "STICK"},
                                         ModeCase{"checkOtherName", 3, "DVD", "STICK", -1, "DVD", "STICK"},
                                         ModeCase{"checkMissingReference", 7, "DVD", "", nsvErr, "DVD", ""}),
                         table_rows::rowName);

// --- Space and counting ---

TEST_F(VolumesTest, SpaceOfAVolume) {
    // The mount point is a real folder, since the sizes come from the file system it lies on; the
    // exact figures depend on the machine, so only their relation is checked.
    TempDir mountPoint;
    addVolume("SPACE", mountPoint.path().string(), "/dev/sdh1", usbStick());
    Str255 name;
    short vRefNum = 0;
    UInt64 freeBytes = 0, totalBytes = 0;
    EXPECT_EQ(XGetVInfo(refNum("SPACE"), name, &vRefNum, &freeBytes, &totalBytes), noErr);
    EXPECT_EQ(text(name), "SPACE");
    EXPECT_EQ(vRefNum, refNum("SPACE"));
    EXPECT_GT(totalBytes, 0u);
    EXPECT_LE(freeBytes, totalBytes);
}

// An unknown reference gives nsvErr, while a volume that is in the table but whose mount point
// does not exist gives fnfErr. Both leave the caller's 5 in place, and the outputs passed as null
// are accepted.
TEST_F(VolumesTest, SpaceOfAMissingVolumeOrMountPoint) {
    UInt64 freeBytes = 5;
    EXPECT_EQ(XGetVInfo(unusedRefNum(), nullptr, nullptr, &freeBytes, nullptr), nsvErr);
    addVolume("GONE", "/nonexistent-vorn-mount", "/dev/sdh1", usbStick());
    EXPECT_EQ(XGetVInfo(refNum("GONE"), nullptr, nullptr, &freeBytes, nullptr), fnfErr);
    EXPECT_EQ(freeBytes, 5u);
}

// SetUp adds DVD last, so its reference is the one given back. With no mounts the count is 0 and
// the caller's 99 stays.
TEST_F(VolumesTest, CountsTheMountedVolumesAndTakesTheLast) {
    unsigned short last = 0;
    EXPECT_EQ(CountMountedVolumes(&last), short(fTable.mounts.size()));
    EXPECT_EQ(short(last), refNum("DVD"));
    removeAllVolumes();
    last = 99;
    EXPECT_EQ(CountMountedVolumes(&last), 0);
    EXPECT_EQ(last, 99u);
}

// --- Classifying ---

struct TypeCase {
    const char* name;
    std::string volume; // empty: a reference number no volume has
    volumeType kind;
    portType bus;
    bool classified;
};

class VolumeType : public VolumesTest, public testing::WithParamInterface<TypeCase> {};

TEST_P(VolumeType, KindAndBus) {
    const TypeCase& c = GetParam();
    // Both values start at 0, which no row expects, so even the -1 of the unmounted case has to be
    // written by the call.
    volumeType kind = 0;
    portType bus = 0;
    const short volume = c.volume.empty() ? unusedRefNum() : refNum(c.volume);
    EXPECT_EQ(GetOSVolumeType_IOKit(volume, &kind, &bus), c.classified);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(bus, c.bus);
}

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeType,
                         testing::Values(TypeCase{"cardReader", "EOS_DIGITAL", 102, 103, true},
                                         TypeCase{"usbStick", "STICK", 101, 103, true},
                                         TypeCase{"dvd", "DVD", 100, 103, true},
                                         TypeCase{"internalDisk", "System", 103, 104, true},
                                         TypeCase{"networkShare", "share", 105, 104, true},
                                         TypeCase{"tmpfs", "1000", 105, 104, true},
                                         TypeCase{"notMounted", "", -1, -1, false}),
                         table_rows::rowName);

// --- Card candidates ---

TEST_F(VolumesTest, ACardReaderIsFoundForBothCardKinds) {
    for (volumeType kind : {101, 102}) {
        Str255 name;
        EXPECT_EQ(returnFlashCardVolume(kind, name), refNum("EOS_DIGITAL")) << kind;
        EXPECT_EQ(text(name), "EOS_DIGITAL") << "the protected PHOTOS disk comes first but is no card";
    }
}

TEST_F(VolumesTest, AskedForACardReaderAUsbMassStorageVolumeWillDo) {
    // Position 5 holds only while SetUp adds EOS_DIGITAL as its sixth volume. With it gone, PHOTOS
    // is passed over as a work folder volume and Macintosh HD comes before STICK.
    fTable.mounts.erase(fTable.mounts.begin() + 5); // EOS_DIGITAL
    Str255 name;
    EXPECT_EQ(returnFlashCardVolume(102, name), refNum("Macintosh HD"));
    EXPECT_EQ(text(name), "Macintosh HD");
}

TEST_F(VolumesTest, OtherKindsMatchExactly) {
    Str255 name;
    EXPECT_EQ(returnFlashCardVolume(100, name), refNum("DVD"));
    EXPECT_EQ(returnFlashCardVolume(105, name), refNum("share")) << "the tmpfs under /run is a system mount";
}

TEST_F(VolumesTest, NoCandidateIsMinus99AndLeavesTheName) {
    removeAllVolumes();
    // A USB stick like the others, but mounted under /srv, so here the mount point alone keeps it
    // from being taken as a card.
    addVolume("DATA", "/srv/data", "/dev/sdh1", usbStick());
    addVolume("SAS", "/data", "/dev/sdi1", sasDisk());
    Str255 name("before");
    EXPECT_EQ(returnFlashCardVolume(101, name), -99) << "a system mount or a fixed disk is never a card";
    EXPECT_EQ(text(name), "before");
}

TEST_F(VolumesTest, CountingStopsAtTheSixthAndLeavesPositionZero) {
    removeAllVolumes();
    for (int i = 1; i <= 8; ++i)
        addVolume("CARD" + std::to_string(i), "/media/op/CARD" + std::to_string(i),
                  "/dev/sd" + std::string(1, char('b' + i)) + "1", usbCardReader(kFlaggedReader, "CF"));
    // Results start at row 1, so six volumes need seven rows. Row 0 is set to the Pascal string
    // "x" (length byte 1, then the letter) and references[0] to 4321 to show that position 0 is
    // not written. Eight cards are mounted, and storing a seventh would run past both arrays.
    unsigned char names[7][256] = {};
    names[0][0] = 1;
    names[0][1] = 'x';
    unsigned short references[7] = {4321, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(countNumberOfVolumes(102, &names[0][0], references), 6);
    EXPECT_EQ(text(names[0]), "x");
    EXPECT_EQ(references[0], 4321u);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(text(names[i]), "CARD" + std::to_string(i));
        EXPECT_EQ(short(references[i]), refNum("CARD" + std::to_string(i)));
    }
}

TEST_F(VolumesTest, CountingSkipsWorkFolderVolumes) {
    unsigned char names[7][256] = {};
    unsigned short references[7] = {};
    // EOS_DIGITAL, Macintosh HD and STICK; not PHOTOS, BACKUP3, TEMPLATES.
    EXPECT_EQ(countNumberOfVolumes(101, &names[0][0], references), 3);
    // The card reader counts under kind 101 as well, while DVD, which is kind 100, is left out.
    EXPECT_EQ(text(names[1]), "EOS_DIGITAL");
    EXPECT_EQ(text(names[2]), "Macintosh HD");
    EXPECT_EQ(text(names[3]), "STICK");
}

// --- UnmountAndEject ---

TEST_F(VolumesTest, UnmountAndEjectPowersOffAUsbStickButNotACardReader) {
    // A null name selects the volume by its reference, and a reference of 0 selects it by its
    // name. The two calls also differ in mode: the stick is powered off after the unmount, the
    // reader is not.
    EXPECT_EQ(UnmountAndEject(nullptr, refNum("STICK")), noErr);
    EXPECT_EQ(UnmountAndEject(Str255("eos_digital"), 0), noErr);
    EXPECT_EQ(fUnmounter.calls(),
              (std::vector<tUnmountCall>{{"/dev/sdg1", "/media/op/STICK", tUnmountMode::unmountAndPowerOff},
                                         {"/dev/sdc1", "/media/op/EOS_DIGITAL", tUnmountMode::unmountOnly}}));
}

TEST_F(VolumesTest, UnmountAndEjectReportsAFailure) {
    fUnmounter.answer("/media/op/STICK", fBsyErr);
    EXPECT_EQ(UnmountAndEject(Str255("STICK"), 0), fBsyErr);
}

// Refused volumes answer fBsyErr, the same code as a failed unmount, but the unmounter is not
// called. No message is shown here, unlike the refusals of the card below.
TEST_F(VolumesTest, UnmountAndEjectRefusesSystemAndWorkFolderVolumes) {
    addVolume("VAR", "/var", "/dev/sdh1", usbStick());
    EXPECT_EQ(UnmountAndEject(nullptr, refNum("VAR")), fBsyErr);
    EXPECT_EQ(UnmountAndEject(nullptr, refNum("PHOTOS")), fBsyErr);
    EXPECT_EQ(UnmountAndEject(Str255("backup3"), 0), fBsyErr);
    EXPECT_EQ(UnmountAndEject(Str255("NIKON"), 0), nsvErr);
    EXPECT_TRUE(fUnmounter.calls().empty());
    EXPECT_TRUE(fMessages.texts().empty());
}

// --- The card ---

struct RefusalCase {
    const char* name;
    std::string card;
    // Changes fWork before the card is unmounted. Rows with an empty body rely on the protection
    // made in SetUp, or on the mount point in the case of VAR.
    void (*protect)(tProtectedVolumes&, short vRefNum);
};

class CardRefusal : public VolumesTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CardRefusal, ShouldNeverEject) {
    const RefusalCase& c = GetParam();
    addVolume("VAR", "/var/spool", "/dev/sdh1", usbStick());
    c.protect(fWork, refNum(c.card));
    // The card is set anew for each function, so the second does not depend on what the first left
    // in the card variables. A refusal returns noErr, so only the message tells it from a real
    // unmount.
    for (OSErr (*unmount)() : {unMountVolume, unMountVolumeNew}) {
        makeCard(c.card);
        EXPECT_EQ(unmount(), noErr);
    }
    EXPECT_TRUE(fUnmounter.calls().empty());
    EXPECT_EQ(fMessages.texts(), (std::vector<std::string>{"Should never eject!", "Should never eject!"}));
}

// The rows that protect STICK set just one of name or reference: "spoolVolumeByNameOnly" gives
// "stick" in another case and no reference, while "backupFolder5" sets only the reference, at
// index 4 as the folders count from 0.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardRefusal,
    testing::Values(RefusalCase{"mainImagesVolume", "PHOTOS", [](tProtectedVolumes&, short) {}},
                    RefusalCase{"templatesVolume", "TEMPLATES", [](tProtectedVolumes&, short) {}},
                    RefusalCase{"applicationVolume", "System", [](tProtectedVolumes&, short) {}},
                    RefusalCase{"backupFolder5", "STICK",
                                [](tProtectedVolumes& w, short v) { w.backupFolders[4].vRefNum = v; }},
                    RefusalCase{"spoolVolumeByNameOnly", "STICK",
                                [](tProtectedVolumes& w, short) { w.spoolFolder.name.assign("stick"); }},
                    RefusalCase{"printToFileVolume", "STICK",
                                [](tProtectedVolumes& w, short v) { w.printToFileFolder.vRefNum = v; }},
                    RefusalCase{"specialImagesVolume", "STICK",
                                [](tProtectedVolumes& w, short v) { w.specialImagesFolder.vRefNum = v; }},
                    RefusalCase{"systemMount", "VAR", [](tProtectedVolumes&, short) {}}),
    table_rows::rowName);

TEST_F(VolumesTest, TheCardIsUnmountedWithoutPowerOff) {
    makeCard("EOS_DIGITAL");
    EXPECT_EQ(unMountVolume(), noErr);
    EXPECT_EQ(fUnmounter.calls(),
              (std::vector<tUnmountCall>{{"/dev/sdc1", "/media/op/EOS_DIGITAL", tUnmountMode::unmountOnly}}));
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(VolumesTest, TheCardIsTakenByNameWhenItsReferenceIsZero) {
    gPCCardName.assign("stick");
    gPCCardVRefNum = 0;
    fUnmounter.answer("/media/op/STICK", fBsyErr);
    EXPECT_EQ(unMountVolumeNew(), fBsyErr) << "the unmount's failure comes back";
    EXPECT_EQ(fUnmounter.unmountedMountPoints(), std::vector<std::string>{"/media/op/STICK"});
}

TEST_F(VolumesTest, AGoneCardIsNoSuchVolume) {
    // The card's reference is taken while it is still mounted and goes stale with the erase. The
    // name is then set to STICK, which is mounted, so a fallback to the name would unmount the
    // wrong volume.
    makeCard("EOS_DIGITAL");
    fTable.mounts.erase(fTable.mounts.begin() + 5);
    gPCCardName.assign("STICK");
    EXPECT_EQ(unMountVolume(), nsvErr) << "a stale reference is not replaced by a guess from the name";
    EXPECT_TRUE(fUnmounter.calls().empty());
}

// --- All removable volumes ---

TEST_F(VolumesTest, UnmountAllLeavesSystemMacAndWorkFolderVolumes) {
    // Three of the eleven volumes go. STICK is only unmounted here, although UnmountAndEject would
    // also power it off.
    EXPECT_EQ(unmountAllVolumes(), noErr);
    EXPECT_EQ(fUnmounter.unmountedMountPoints(),
              (std::vector<std::string>{"/media/op/EOS_DIGITAL", "/media/op/STICK", "/media/op/DVD"}));
    for (const tUnmountCall& call : fUnmounter.calls())
        EXPECT_EQ(call.mode, tUnmountMode::unmountOnly) << call.mountPoint;
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(VolumesTest, UnmountAllProtectsEveryWorkFolderWhateverItsName) {
    // Clearing the work folders frees PHOTOS, BACKUP3 and TEMPLATES, which are unmounted this
    // time, while Macintosh HD is left although no work folder is on it.
    fWork = {};
    fWork.spoolFolder.name.assign("eos_digital");     // by name only
    fWork.backupFolders[4].vRefNum = refNum("STICK"); // renamed since: by reference only
    fWork.printToFileFolder.vRefNum = refNum("DVD");
    EXPECT_EQ(unmountAllVolumes(), noErr);
    EXPECT_EQ(fUnmounter.unmountedMountPoints(),
              (std::vector<std::string>{"/media/op/PHOTOS", "/media/op/BACKUP3", "/media/op/TEMPLATES"}));
}

TEST_F(VolumesTest, UnmountAllNeverTouchesFixedOrSystemMountsOnRemovableDrives) {
    removeAllVolumes();
    // The root and home volumes have the same device chain as a USB stick, so only their mount
    // points can hold them back.
    addVolume("root", "/", "/dev/sda2", usbStick());
    addVolume("home", "/home/op", "/dev/sda3", usbStick());
    addVolume("SAS", "/data", "/dev/sdi1", sasDisk());
    addVolume("share", "/mnt/share", "fileserver:/export", {}, "nfs4");
    // Neither its chain nor its place under /media/op sets it apart from STICK, which is unmounted
    // in other tests; it is left because of its name.
    addVolume("MACBACKUP", "/media/op/MACBACKUP", "/dev/sdj1", usbStick());
    EXPECT_EQ(unmountAllVolumes(), noErr);
    EXPECT_TRUE(fUnmounter.calls().empty());
}

TEST_F(VolumesTest, UnmountAllGoesOnAfterAFailureAndReportsIt) {
    fUnmounter.answer("/media/op/EOS_DIGITAL", fBsyErr);
    // The first volume fails and the two after it succeed, yet the failure is what comes back.
    EXPECT_EQ(unmountAllVolumes(), fBsyErr);
    EXPECT_EQ(fUnmounter.calls().size(), 3u);
}

TEST_F(VolumesTest, WithoutTheWorkFoldersNothingIsUnmounted) {
    // With no source there is no telling which volumes hold work folders, so the unmount routines
    // refuse with paramErr instead of treating all as free.
    gProtectedVolumesSource.install(nullptr);
    makeCard("EOS_DIGITAL");
    EXPECT_EQ(unmountAllVolumes(), paramErr);
    EXPECT_EQ(unMountVolume(), paramErr);
    EXPECT_EQ(UnmountAndEject(nullptr, refNum("STICK")), paramErr);
    EXPECT_TRUE(fUnmounter.calls().empty());
    EXPECT_TRUE(fMessages.texts().empty());
    Str255 name;
    // PHOTOS is the first USB volume in the table and was passed over while SetUp's protection was
    // in force.
    EXPECT_EQ(returnFlashCardVolume(101, name), refNum("PHOTOS")) << "the card search still works, unguarded";
}

} // namespace
