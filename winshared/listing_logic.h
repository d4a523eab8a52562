// The listing decisions: which entries become lines, the text, picture code
// and level of each line, the path normalisation and the summary texts.
// The window-side fillers in this folder only move these lines into list
// controls.
#pragma once

#include "winshared/listing_types.h"

#include <cstddef>

// Lowercases a text in place (ASCII letters only, as DOS names are).
void LowerText(char* text);

// Normalises a listed path in place: drops one trailing backslash,
// lowercases, and gives a bare drive its backslash back ("c:" -> "c:\").
// When `pattern` is given it receives the search pattern of the listing
// (the path without its trailing backslash, then "\*.*").
// Returns 0 for a null or empty path, else 1.
int NormaliseListPath(char* path, char* pattern, size_t patternSize);

// Joins a directory and a name: a backslash between them unless the
// directory is a bare root ("c:\"). Returns 0 when the result does not fit.
int JoinPath(const char* directory, const char* name, char* out, size_t outSize);

// Whether `inner` is the path `outer` itself or lies inside it, comparing
// without regard to case ("c:\a\sub" is inside "c:\a"; "c:\ab" is not).
int PathIsInside(const char* outer, const char* inner);

// Whether a selected name names an entry to act on: not empty (the parent
// line ".." gives an empty name) and neither "." nor "..".
int IsEntryName(const char* name);

// Whether a DOS find with attribute `mask` returns an entry with `attrib`:
// hidden, system and directory entries only when the mask asks for them.
int AttributeMatches(unsigned attrib, unsigned mask);

// Drive list.
DriveType DriveTypeFromPlatform(int drive, unsigned platformAnswer, int cdromAnswer);
// The drive letter of a scratch entry "[-c-]" (any case), or 0 when the
// entry is not a drive entry.
char ScratchDriveLetter(const char* entry);
// A volume name as the platform reports it ("BACKUPDISK1"), written in the
// stored 8.3 form of a label entry ("BACKUPDI.SK1").
void StoredLabelFromVolumeName(const char* volumeName, char* stored, size_t storedSize);
// The text of a drive line: letter, ":  ", the label of a fixed drive
// (stored form, may be empty) or the network name of a remote drive (may be
// empty), cut to 13 characters.
void BuildDriveText(char letter, DriveType type, const char* storedLabel, const char* networkName, DriveLine* line);

// Directory list. Fills the path lines of a normalised path; returns the
// number of lines (the depth), at most `maxLines`.
int BuildPathLines(const char* path, TreeLine* lines, int maxLines);
// A scratch entry "[name]" as a subdirectory line at `depth`; returns 0 for
// entries that are not listed (names beginning with a dot, malformed).
int SubdirectoryLine(const char* entry, int depth, TreeLine* line);
// The line that should be on top after filling: depth - 2, or 0.
int TreeTopIndex(int depth);

// File list.
void FormatFileLine(const DirEntry* entry, int form, char* text, size_t textSize);
// The line of one entry; returns 0 for entries that give no line (".").
int FileLineFromEntry(const DirEntry* entry, int form, FileLine* line);

// Summary of a directory.
void SummaryStart(DirectorySummary* summary);
void SummaryAddEntry(DirectorySummary* summary, const DirEntry* entry);
void SummaryPattern(const char* path, char* pattern, size_t patternSize);
void SummaryPaneLine1(const DirectorySummary* summary, char* text, size_t textSize);
void SummaryPaneLine2(const DirectorySummary* summary, char* text, size_t textSize);
void SummaryStatisticsText(const DirectorySummary* summary, char* text, size_t textSize);

// Packed DOS date and time of a calendar time (clamped to 1980..2107).
uint16_t PackDosDate(int year, int month, int day);
uint16_t PackDosTime(int hour, int minute, int second);
