// Which record serves each window kind.
#pragma once

// Registers the six kind records; a new kind is one more line here.
void registerWindowKinds();
