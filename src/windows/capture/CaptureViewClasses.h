#pragma once
// The view classes of the capture windows, registered by name for their view resources.

// Safe to call again.
void registerCaptureViewClasses();
