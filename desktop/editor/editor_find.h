// Finding text in the editor's buffer: forward from the cursor, letters
// compared without regard to case, never past the end of the text.
#pragma once

void findText();    // Ctrl-S: asks for the text, then finds it
void repeatFind();  // Ctrl-R: finds the last text again, after the cursor
