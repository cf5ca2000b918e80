#pragma once

// The login's calls for the main game scripts (docs/main-game.md): the login manager and the
// statistics of the login world, the UI manager's tips and spinner, HttpToolsSend and the
// global helpers. Every call checks its arguments and finds its C++ object at call time, so a
// call after the owner is gone is a script error.
namespace ScriptApiCalls {

void install();
// Tests: the reply routes and the rebirth lookup go.
void uninstall();

}  // namespace ScriptApiCalls
