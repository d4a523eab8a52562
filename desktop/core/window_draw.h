// Drawing one window of the table: frame, title and the content of its
// kind.
#pragma once

void drawWindow(int slot);
