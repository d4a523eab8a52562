// The commands of the drive and directory panes.
#pragma once

void deleteDriveCommand();
void roomCommand();
void copyDirCommand();
void deleteDirCommand();
void makeDirCommand();
void moveDirCommand();
void removeDirCommand();
void usageCommand();
