#pragma once

// The Save File dialog: takes a name, and on Save writes the grid to that name with ".msh"
// appended; Cancel writes nothing. The grid is back as it was either way.
void save();
