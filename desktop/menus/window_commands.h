// Creating, changing and removing windows ("Setup windows").
#pragma once

// A window of an accessory kind (1..5) with its stored or default name.
// Returns the slot, or -1 when the table is full.
int createAccessoryWindow(int kind);
// Form 1 "CREATE A WINDOW"; returns the slot or -1.
int createMenuWindow();
void changeWindowDefinition();
void deleteWindow();
