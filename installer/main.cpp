/*
 * Hands the command line to runInstaller and returns its exit code.
 */
#include "installer/install_flow.h"

int main(int argc, char** argv) { return runInstaller(argc, argv); }
