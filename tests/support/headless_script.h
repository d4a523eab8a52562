// Scripted input for tests on the headless PC: keys, text and clicks put
// into its script, and one queue of steps that run, in order, each time
// the program waits for input the script does not give. With no step
// left an Esc is given, so the program goes on, and ScriptStarved is set
// for the test to fail on.
#pragma once

#include "console/input.h"

#include <functional>
#include <initializer_list>
#include <string>

void scriptKey(KeyCode k);
void scriptKeys(std::initializer_list<KeyCode> ks);
void scriptText(const char* text);
// A left press and release at a screen cell.
void scriptClick(int column, int row);

void scriptStep(std::function<void()> step);
int scriptStepsLeft();
// Drops the steps left and clears ScriptStarved.
void scriptClear();
// The starved handler that runs the next step, or gives the Esc.
void scriptRunNextStep();
// pcHeadlessSetStarvedHandler(scriptRunNextStep), for fixtures.
void scriptInstall();

extern bool ScriptStarved;

// The text of video memory at a cell, as far as the row's end.
std::string videoRowText(int row, int column, int length);
