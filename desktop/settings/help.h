// Context help from vesk.hlp.
#pragma once

void helpShowTopic(int topic);
