// Everything the desktop uses of DOS apart from the screen: guarded file
// and directory operations, streams, path utilities, the printer port and
// the drive map. The block pool has its own header (block_pool.h).
#pragma once

#include "console/dos_stream.h"
#include "console/drive_map.h"
#include "console/file_guard.h"
#include "console/guarded_directories.h"
#include "console/guarded_files.h"
#include "console/paths.h"
#include "console/printer.h"
