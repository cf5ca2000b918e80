#pragma once

// The small API that the main game scripts see (docs/main-game.md): GlobalEventSystem Bind /
// UnBind / Fire with Value arguments both ways, the GameEvent table (extended by the main game),
// the shared flags, the log, and the game scene's map hook.
namespace ScriptApi {

// Registers the functions and tables with the script host and points GameEvent lookups and the
// game scene's map set-up at the scripts. Start-up calls it once the flags are final.
void install();
// Writes the current flag values into the script globals.
void publishFlags();
// Tests: forget the handles given to scripts.
void reset();

}  // namespace ScriptApi
