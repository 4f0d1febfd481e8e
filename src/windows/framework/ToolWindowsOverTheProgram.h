#pragma once
// A tool window (a floating window, the strip, the print toolbar) stands over every window of the
// program, as the framework stacks it without a window manager. Qt names the program's hidden
// leader window as the tool window's owner (WM_TRANSIENT_FOR); a window manager manages no such
// window, so it stacks the tool window as a window of its own, and puts it under the window that
// holds the keys as it shows (Tab showing the floating windows again behind the review). Owned by
// the display's root instead, the tool window belongs to the program's whole group: the window
// manager keeps it over all of its windows, not over other programs'. Called as the window shows,
// before Qt maps it. Elsewhere (no X display) nothing.

class QWidget;

void keepToolWindowOverTheProgram(QWidget& top);

// A window posed modally (an editor opened from a floating window) is owned by the root too: Qt
// names an ordinary window no owner, and the window manager would keep every tool window over it,
// the one it was opened from among them. Of the group's own windows, it stands in front as it
// shows last. Qt writes the owner as it maps a window, so this comes once Qt has shown it.
void keepQuestionOverTheProgram(QWidget& top);
