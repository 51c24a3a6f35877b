#pragma once

#include <string>

namespace kervo::msh {

// Runs the editor on the current machine, which must sit on a ScriptedHost with no steps, until
// it waits at its start screen. It runs in a private directory that is removed afterwards, so
// that its save file never lands among the user's files. False, with the reason, when no such
// directory can be made.
bool run_editor_to_start_screen(std::string* reason);

}  // namespace kervo::msh
