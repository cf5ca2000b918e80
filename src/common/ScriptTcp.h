#pragma once

// Game messages for the main game scripts, on the login's connection (docs/main-game.md):
//   local w = BinaryWriter.new(ActionEvents.C2G_...); w:WriteInt(5); w:send()
//   local h = ActionEventHandler.Bind(ActionEvents.G2C_..., function(reader) reader:ReadInt() end)
//   ActionEventHandler.UnBind(h, ActionEvents.G2C_...)
// A reader is valid only while its message is delivered; a later call is a script error.
namespace ScriptTcp {

void install();

}  // namespace ScriptTcp
