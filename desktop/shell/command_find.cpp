// FF: every file below the working directory whose name contains the
// search text. It runs on the file manager's tree walk, which is still
// to come; until then the command says it is not available.
#include "desktop/shell/shell_commands.h"

#include "desktop/shell/shell_output.h"

void commandFindFiles(int, char**) { shellPrintLine("This command is currently disabled"); }
