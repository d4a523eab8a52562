/*
 * Program entry: hands the arguments to desktopMain and returns its result.
 */
#include "desktop/program/startup.h"

int main(int argc, char** argv) { return desktopMain(argc, argv); }
