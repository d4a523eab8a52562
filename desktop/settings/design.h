// The look of the desktop: frame style, then the number of lines, then a
// colour set, chosen through a cascade of submenus.
#pragma once

// Opens the frame-style menu beside the parent menu's selected item.
int openDesignCascade(int parentMenu);
// Stores the scheme and line mode and sets the video mode for them.
void applyDesign(int scheme, int lineMode);

// The terminal grew or shrank past the rows of the chosen line mode: the
// mode is set again for what fits now.
void screenFitChanged();
