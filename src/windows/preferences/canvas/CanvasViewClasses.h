#pragma once
// Registers the view classes of the canvas windows with the framework (and the framework's
// own); safe to call again.
void registerCanvasViewClasses();
