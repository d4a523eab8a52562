// Running a command line through the command interpreter, as DOS's
// system() does: COMSPEC with "/c" and the line.
#pragma once

// 0 when the interpreter ran the line and reported success; -1 when there
// is no COMSPEC, it cannot be started, or it ended with a failure.
int runThroughInterpreter(const char* commandLine);
