#pragma once
#include <functional>
#include <string>

#include "platform/engine/HostOptions.h"

namespace yr {

class FrameLoop;

// Keyboard input of the window, for whoever edits text (the edit box installs these).
struct HostTextInput {
    std::function<void(const std::string& utf8)> text;  // typed characters
    std::function<void()> backspace;
    std::function<void()> enter;
};
HostTextInput& hostTextInput();

// Runs the client: opens the window (or the offscreen surface when headless or without a
// display), runs `entry` once, then the frame loop until the window closes, SIGINT/SIGTERM, or
// --quit-after. --screenshot writes the frame shown at --after seconds. Mouse buttons become
// touch 0 of the Director's touch dispatcher. `shutdown` runs after the loop, while the engine
// is still up, so the system lets go of what it holds before static destruction. Gives the
// process exit code: 0, or 1 when the renderer cannot be made or the screenshot cannot be
// written.
int runDesktopHost(const HostOptions& options, const std::function<void()>& entry,
                   const std::function<void()>& shutdown = {});

// True when a window can be opened here (a display is named in the environment).
bool displayAvailable();

}  // namespace yr
