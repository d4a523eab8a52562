#include "desktop/editor/editor_files.h"

#include "console/block_pool.h"
#include "console/guarded_files.h"
#include "console/input.h"
#include "console/messages.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/editor/editor_history.h"
#include "desktop/editor/editor_status.h"
#include "desktop/editor/text_buffer.h"
#include "platform/dos/dos.h"

#include <cstdio>
#include <cstring>

char EditorShownName[16];

namespace {

// Reads and writes go in pieces of 32 windows of the text region (a
// window is 32000 bytes): few enough calls that a large file moves at the
// speed of the disk cache.
constexpr int32_t pieceSize = 32 * 32000;
constexpr uint8_t findAnyEntry = 0x37;
constexpr uint8_t findFiles = 0x27;

// Top line and cursor at the start of the text, nothing marked.
void resetView() {
    Editor.topLine = Editor.topLineStart = 0;
    Editor.cursorLine = Editor.cursorLineStart = 0;
    Editor.cursorIndex = Editor.cursorColumn = 0;
    Editor.hScroll = 0;
    Editor.blockMarked = false;
}

const char* namePart(const char* path) {
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

void lowerCase(char* text) {
    for (; *text; text++)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text + 32);
}

// A path as the editor keeps it: fully qualified, in lower case, short
// enough for the settings record. 1, or 0 when it cannot be kept.
int editorPathOf(const char* path, char (&out)[sizeof DesktopSettings::editorPath]) {
    char full[dosMaxPath + 1];
    bool qualified = path[0] && path[1] == ':' && path[2] == '\\';
    if (qualified) {
        if (std::strlen(path) >= sizeof full) return 0;
        std::strcpy(full, path);
    } else if (dosTruename(path, full, sizeof full) != dosOk) {
        return 0;
    }
    if (std::strlen(full) >= sizeof out) return 0;
    std::strcpy(out, full);
    lowerCase(out);
    return 1;
}

// Reads the file's bytes into the text region, which has room for
// `expected` of them; a file that grew meanwhile is read to its end while
// the region can follow. The number of bytes read.
int32_t readText(const char* path, int32_t expected) {
    int handle = guardedOpenRead(path, fileRead | fileBinary);
    if (handle < 0) return 0;
    int32_t length = 0;
    for (;;) {
        int32_t room = poolRegionBytes(regionText) - length;
        if (room <= 0) {
            // The file grew since it was found: on while memory allows.
            if (poolResize(regionText, textBlocksFor(length + pieceSize)) != 0) {
                beep();
                break;
            }
            continue;
        }
        uint32_t want = static_cast<uint32_t>(room < pieceSize ? room : pieceSize);
        uint32_t done = 0;
        if (dosRead(handle, textBytes() + length, want, &done) != dosOk) {
            beep();
            break;
        }
        length += static_cast<int32_t>(done);
        if (done < want) {
            if (length < expected) beep();  // shorter than it was found
            break;
        }
    }
    dosClose(handle);
    poolResize(regionText, textBlocksFor(length));
    return length;
}

}  // namespace

void setShownName(const char* path) {
    std::snprintf(EditorShownName, sizeof EditorShownName, "%.15s", namePart(path));
}

int findFileStamp(const char* path, int16_t* date, int16_t* time) {
    DosFindData found;
    if (guardedFindFirst(path, &found, findFiles) != 0) return 0;
    *date = static_cast<int16_t>(found.date);
    *time = static_cast<int16_t>(found.time);
    return 1;
}

int loadFile(const char* path, int use) {
    char lowered[sizeof DesktopSettings::editorPath];
    // A path that ends in its directory ("c:\work\", "c:\") names no file.
    if (!editorPathOf(path, lowered) || *namePart(lowered) == 0) {
        showMessage(messageBadFileName);
        return 0;
    }
    DosFindData found;
    bool exists = guardedFindFirst(lowered, &found, findAnyEntry) == 0;
    if (exists && (found.attr & dosAttrDirectory)) {
        showMessage(messageBadFileName);
        return 0;
    }
    int32_t size = exists ? static_cast<int32_t>(found.size) : 0;
    uint8_t attributes = exists ? found.attr : 0;
    Editor.modified = false;
    refreshEditorStatus();
    if (size > largestText || poolResize(regionText, textBlocksFor(size)) != 0) {
        // The region goes back to one block: no text is left beyond it.
        poolResize(regionText, 1);
        resetView();
        Editor.length = 0;
        countLines();
        showMessage(messageNoMemoryToLoad);
        return 0;
    }
    showEditorStatus("Reading %s", namePart(lowered));
    if (use == fileReal) {
        std::memcpy(Settings->editorPath, lowered, sizeof lowered);
        if (size != 0) {
            Settings->editorFileDate = static_cast<int16_t>(found.date);
            Settings->editorFileTime = static_cast<int16_t>(found.time);
        } else {
            Settings->editorFileDate = -1;
        }
        setShownName(lowered);
    }
    Editor.length = size != 0 ? readText(lowered, size) : 0;
    if (use == fileReal) {
        addEditorHistory(lowered);
        Settings->editorAttributes = attributes;
    } else {
        Editor.modified = Settings->backupModified != 0;
    }
    resetView();
    Editor.loaded = true;
    countLines();
    measureLine(measureWidth, 0);
    refreshEditorStatus();
    return 1;
}

int writeBuffer(const char* path, int use) {
    bool real = use == fileReal;
    showEditorStatus(real ? "Writing %s" : "Backing up %s", namePart(path));
    int handle = guardedReplaceBegin(path, static_cast<uint32_t>(Editor.length));
    if (handle < 0) {
        if (use != fileLeaving) showMessage(messageSaveError);
        refreshEditorStatus();
        return 0;
    }
    bool complete = true;
    for (int32_t at = 0; at < Editor.length; at += pieceSize) {
        uint32_t want = static_cast<uint32_t>(Editor.length - at < pieceSize ? Editor.length - at : pieceSize);
        uint32_t done = 0;
        if (dosWrite(handle, textBytes() + at, want, &done) != dosOk || done != want) {
            complete = false;
            break;
        }
    }
    // Only complete content replaces the file: a short write (a full
    // disk) leaves the old content in place.
    if (complete) {
        complete = guardedReplaceCommit(handle) == 0;
    } else {
        guardedReplaceAbandon(handle);
    }
    if (!complete) {
        beep();
        if (real) showMessage(messageSaveError);
        refreshEditorStatus();
        return 0;
    }
    if (real) {
        guardedSetAttributes(path, Settings->editorAttributes);
        Editor.modified = false;
    }
    refreshEditorStatus();
    return 1;
}
