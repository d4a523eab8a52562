// What the desktop lends the dialog engine: help, leaving, the bars.
#pragma once

void installDialogHooks();
