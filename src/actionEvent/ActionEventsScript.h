#pragma once

// Gives the main game scripts the message table: ActionEvents.<name> = id for every message and
// each segment constant (User_Message_Begin, ...) as a global of its own.
void publishActionEvents();
