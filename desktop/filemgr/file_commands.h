// The commands of the file pane: each acts on the marked files, or on the
// file under the cursor when none is marked (Edit, meNu and rUn always on
// the file under the cursor), and does nothing while the pane is empty.
#pragma once

void attributeCommand();
void copyFilesCommand();
void cloneFilesCommand();
void deleteFilesCommand();
void editFileCommand();
void menuProgramCommand();
void moveFilesCommand();
void printFilesCommand();
void renameFileCommand();
void runProgramCommand();
// Marks every file, or unmarks every file when the one under the cursor
// is marked.
void selectCommand();
