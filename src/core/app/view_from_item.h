#pragma once
// The commands that open the room viewer looking from one loudspeaker or one
// listener seat of the project.
namespace orva {

class MainModule;

// Adds "View_FromLoudspeaker" and "View_FromSeat" to the main module's
// commands. With more than one item of the kind the user picks one from a
// list titled "Choose " + the kind's name; a project without any is told so.
void AddViewFromItemCommands(MainModule& m);

}  // namespace orva
