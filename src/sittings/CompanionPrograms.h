#pragma once
// The companion programs of the photo station, installed beside it (installedProgramFolder()):
// the backup program that takes folders for a CD and the program that then writes the CD, the
// disc burner, the barcode program, the camera companions and the point-of-sale program. In
// place of scripts found by name in a folder, only these fixed programs run, each from an
// argument vector (never a shell), checked like the printer script and logged with how it ended.
// While it runs, a companion listens at "<its program name>.socket" in the runtime folder
// (RuntimeFolder.h); a connection there counts only when the listener runs that program.

#include "platform/files/FileTypes.h"
#include "platform/ipc/PeerCheck.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kBackupProgramName = "vorn-backup-app";
inline constexpr const char* kWriteToCDProgramName = "vorn-write-to-cd";
inline constexpr const char* kDiscBurningProgramName = "vorn-razadava";
inline constexpr const char* kBarcodeProgramName = "vorn-barcode";
inline constexpr const char* kNikonCameraProgramName = "vorn-camera-for-nikon";
inline constexpr const char* kCanonCameraProgramName = "vorn-camera-for-canon";
inline constexpr const char* kPointOfSaleProgramName = "kassolt-x";
// The photo station's own socket, where the companions send their script commands.
inline constexpr const char* kStationSocketName = "vorn-x";

// The signatures the messages address companions by.
inline constexpr OSType kBarcodeSignature = fourCC("barc");
inline constexpr OSType kCameraCompanionSignature = fourCC("KUVc");
inline constexpr OSType kPointOfSaleSignature = fourCC("FB3a");
inline constexpr OSType kDiscBurnerSignature = fourCC("RZDV");
inline constexpr OSType kStationSignature = fourCC("KUVz");

struct tCompanion {
    const char* program;
    OSType signature;
};

// The companions that answer to the signature, in the order they are tried.
std::vector<tCompanion> companionsOfSignature(OSType signature);
std::filesystem::path companionProgramPath(const char* program);
// This user, running the installed program.
vorn::tPeerRule companionPeerRule(const char* program);
// Whether the installed program runs and listens at its socket.
bool isCompanionRunning(const char* program);

// Runs the installed program with the arguments and waits for it: noErr when it ended with
// status 0; fnfErr when it is missing, permErr when it may not be run, ioErr when it failed.
// Each outcome is logged; a program that is missing or refused is also told to the operator.
OSErr runCompanionProgram(const char* name, const std::vector<std::string>& arguments);
// The same with the progress indicator running meanwhile (indeterminate): the program runs in
// its own process while the event thread polls the indicator, and a stop the operator asks for
// ends the program (userCanceledErr).
OSErr runCompanionProgramWithProgress(const char* name, const std::vector<std::string>& arguments);
// The same program started without waiting for it (see ProgramStarts.h): noErr once it runs;
// how it ended is logged when it ends.
OSErr startCompanionProgram(const char* name, const std::vector<std::string>& arguments);
// Starts any program file checked like an installed one (an image editor the operator chose):
// noErr once it runs, fnfErr, permErr, ioErr as above; refusals are logged and told. Given `why`,
// what kept it from running (a refusal, or the start that failed) goes there in words instead of
// to the operator, for a caller that says it in one message with what follows from it.
OSErr startCheckedProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                          std::string* why = nullptr);

// The point-of-sale program opens its start file before an order is sent: a program that does
// not run is started with the file, and waited for (up to 10 seconds, while it runs) until it
// listens for the start message; a running one has opened it already. noErr once it runs; `why`
// as for startCheckedProgram.
inline constexpr const char* kPointOfSaleStartFile = "_Start KassoltX";
OSErr openPointOfSaleStartFile(std::string* why = nullptr);

// Hands a file or folder to the backup program; 0 when it took it, -1 otherwise.
OSErr myJumpToBackupAppWithFile(const FSSpec& item);
