// Control and command numbers of the file manager, shared by the resource
// script and the code. Only #defines: windres reads this file too.
#pragma once

// Main dialog controls.
#define ID_DRIVE_LIST 100
#define ID_SCRATCH_LIST 101
#define ID_UPPER_TREE 104
#define ID_LOWER_TREE 105
#define ID_UPPER_FILES 106
#define ID_LOWER_FILES 108
#define ID_UPPER_CHECK 114
#define ID_UPPER_PATH 115
#define ID_LOWER_PATH 116
#define ID_LOWER_CHECK 117
#define ID_UPPER_TITLE 120
#define ID_LOWER_TITLE 121
#define ID_UPPER_STATISTICS 130
#define ID_UPPER_FORM 131
#define ID_LOWER_STATISTICS 140
#define ID_LOWER_FORM 141
#define ID_SUMMARY_UPPER_2 500
#define ID_SUMMARY_UPPER_1 501
#define ID_SUMMARY_LOWER_2 502
#define ID_SUMMARY_LOWER_1 503
#define ID_STATUS_LINE 504

// Commands of the tool buttons and the menu.
#define CMD_ABOUT 151
#define CMD_CONFIRM_FULL 301
#define CMD_CONFIRM_NONE 302
#define CMD_DONE 400
#define CMD_DOS 401
#define CMD_CREATE 402
#define CMD_COPY 403
#define CMD_MOVE 404
#define CMD_DELETE 405
#define CMD_FIND 406
#define CMD_RUN 407
#define CMD_TEXT_EDITOR 408
#define CMD_GRAPHICS_EDITOR 409
#define CMD_COMMAND 410
#define CMD_MENU_BAR 411
#define CMD_ASSOCIATE 412
#define CMD_RENAME 413

// About box.
#define ID_ABOUT_OK 160

// Create dialog.
#define ID_CREATE_NAME 103
#define ID_CREATE_FILE 104
#define ID_CREATE_DIRECTORY 105
#define ID_CREATE_IN 107
#define ID_CREATE_OK 101
#define ID_CREATE_CANCEL 102

// Rename dialog.
#define ID_RENAME_COUNT 100
#define ID_RENAME_OLD 101
#define ID_RENAME_NEW 102
#define ID_RENAME_OK 103
#define ID_RENAME_CANCEL 104
#define ID_RENAME_IN 105
#define ID_RENAME_TARGET 106

// Copy and Move dialogs: the source list and the names to write; their
// buttons differ.
#define ID_TRANSFER_COUNT 100
#define ID_TRANSFER_NAMES 101
#define ID_TRANSFER_IN 105
#define ID_TRANSFER_TO 106
#define ID_COPY_WRITE 104
#define ID_COPY_OK 102
#define ID_COPY_CANCEL 103
#define ID_MOVE_WRITE 102
#define ID_MOVE_OK 103
#define ID_MOVE_CANCEL 104

// Delete dialog.
#define ID_DELETE_COUNT 100
#define ID_DELETE_OK 101
#define ID_DELETE_CANCEL 102
#define ID_DELETE_NAMES 103
#define ID_DELETE_IN 105

// Command System dialog.
#define ID_COMMAND_DONE 101
#define ID_COMMAND_LINE 102
#define ID_COMMAND_BROWSE 103
#define ID_COMMAND_OK 104
#define ID_COMMAND_REMAIN 105

// Associate dialog.
#define ID_ASSOCIATE_OK 200
#define ID_ASSOCIATE_CANCEL 201
#define ID_ASSOCIATE_BROWSE 202
#define ID_ASSOCIATE_EXTENSION 203
#define ID_ASSOCIATE_PROGRAM 204
