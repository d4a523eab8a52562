// The questions about vesk.cfg: repairing a damaged one, offering the
// sample configuration, and the desktop options.
#pragma once

// Start-up with a damaged file (ConfigState -1) or without one (0).
void repairConfiguration();
void offerSampleConfiguration();

// "Configuration" in the Layout menu.
void desktopOptions();
