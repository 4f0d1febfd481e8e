#pragma once
// The change codes announced on the image list of the current sitting. Whoever changes an image,
// the list or the state of the input announces it with one of these; no other code is sent.
// The comment after each code names the object passed with it.

enum : long {
    cImageMovedToTop = 1073,         // the list
    cImageMovedToBottom = 1075,      // the list
    cManyImagesChanged = 1164,       // the list; redraw the whole list
    cImageAdded = 1320,              // the image
    cImageRemoved = 1321,            // the list; an image has left it
    cImagesResorted = 1322,          // the list
    cAcquiringImage = 1323,          // none, or the list from a camera handler
    cImageSelectedForDisplay = 1324, // the image
    cImageSettingsChanged = 1325,    // the image; zoom, shift or colour settings
    cImageAboutToLeave = 1327,       // the image
    cInputReady = 1330,              // none, or the list from a camera handler
    cImageRotationChanged = 1331,    // the image
    cJumpToImage = 1335,             // the image
    cReadyForNextSubject = 1336,     // none
    cImageStateChanged = 1341,       // the image; mark, yearbook, group photo or file name
    cNewFileSaved = 1342,            // the image, or none
    cImageChosenByHand = 1343,       // none
    cCardUnmounted = 1345,           // none
    cAddingFilesStarted = 1346,      // none
    cAddingFilesEndedEmpty = 1347,   // none
    cAddingFilesEndedWithFiles = 1348, // none
    cReviewRotationSet = 1349,       // the image
    cDropPagePrintJobWritten = 1350, // the page view
    cRemovingPrintedBegins = 1351,   // the list
    cRemovingPrintedEnds = 1352,     // the list
    cToneSettingsChanged = 1354,     // none
    cCameraDisconnected = 1356,      // the list
    cCameraStillWriting = 1357,      // none
    cKeepAdjustmentPanelValues = 1359, // none
    cNewColorAdjustment = 1360,      // the image
    cImageTakenOutWhileEmptying = 1361, // the list
    cCaptureFailed = 1362,           // the reason (const std::string*, UTF-8); the input waits again
    cCaptureStationReset = 1600,     // none
    cCaptureStationWaitingForStart = 1601,
    cCaptureStationWaitingForBarcode = 1602,
    cCaptureStationWaitingForFirstTrigger = 1603,
    cCaptureStationWaitingForSecondTrigger = 1604,
    cCaptureStationWaitingForRelease = 1605,
    cCaptureStationForcedQuit = 1606, // none; the status window's, the station never posts it
    cCaptureStationNoCamera = 1607,
};
