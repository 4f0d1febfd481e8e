#pragma once
// The start-sitting handler of a direct-connect sitting: at the start it creates the sitting
// folder and settles the base name and start number of the captures (asking the operator where
// the settings say so), during the sitting it names each capture, and at the end it backs the
// sitting up to each enabled backup destination. And the ID windows it asks through.

#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "sittings/StartSittingHook.h"

#include <memory>

inline constexpr OSType kAnswerOkay = fourCC("okay");
inline constexpr OSType kAnswerGoOn = fourCC("ok  ");
inline constexpr OSType kAnswerCancelled = fourCC("canc");

class TCustomServerCopyHandler : public TStartSittingHandler {
public:
    // Base name from the camera handler, when one exists; start number 1.
    TCustomServerCopyHandler();

    // Creates the sitting folder, settles the base name (unless the naming scheme takes the
    // source's name) and creates the in-folders; false stops the sitting start.
    bool ProcessFunction1() override;
    // Backs the sitting up to every enabled destination; true only when every backup succeeded.
    bool ProcessFunction2() override;
    // The capture's name: base name, "_", the number with four digits and the camera's extension.
    bool GetFileName(long number, Str255& name) override;

    // Settles base name and start number, asking for IDs and the base name as the settings say;
    // kAnswerGoOn or kAnswerCancelled.
    OSType GetBaseName();

    const Str255& GetBaseNameText() const { return fBaseName; }
    long GetStartNumber() const { return fStartNumber; }

private:
    long fStartNumber = 1;
    Str255 fBaseName;
};

std::unique_ptr<TStartSittingHandler> createStartSittingHandler();

// The ID window: an ID of at most `maxDigits` digits (1 to 3; any other count becomes 1, which
// the caller sees). kAnswerOkay with the ID in `id`, or kAnswerCancelled.
OSType GetStartSittingIDWindow(short& id, short& maxDigits, const Str255& prompt);
OSType GetPhotographerIDWindow(short& id, short& maxDigits);
OSType GetPCCardNumberWindow(short& id, short& maxDigits);
