// Running the real installer in a pseudo-terminal from prepared diskettes:
// drive A: is a floppy directory that the test fills with one diskette's
// files at a time (as a user changes diskettes), drive C: is the user's
// home. COMMAND.COM on C: stands in for the command interpreter and notes
// how it was asked to start Windows.
#pragma once

#include "tests/driver/gtest_support.h"
#include "tests/driver/ptydriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct DisketteFile {
    std::string name;
    int diskette;
    std::string content;
    time_t modified;     // an even second, as DOS keeps times
    uint8_t attributes;  // DOS attributes set on the diskette
};

struct InstallRun {
    std::string root;     // a fresh directory, removed at the end
    std::string c;        // root/c: HOME and drive C:
    std::string floppy;   // root/floppy: drive A:
    std::vector<DisketteFile> files;  // the twelve, in the installer's order
    vesk::pty::Session session;

    InstallRun();
    ~InstallRun();
    InstallRun(const InstallRun&) = delete;
    InstallRun& operator=(const InstallRun&) = delete;

    // Puts the files of one diskette (0: all of them) into the floppy
    // directory, taking out what was there.
    void insertDiskette(int diskette);
    // Starts install.exe from A:\ (or the program and arguments given) with
    // the drives, PATH and COMSPEC of a DOS machine; extra settings
    // ("NAME=value") override them, "NAME=" alone removes one.
    int start(const std::vector<std::string>& settings = {}, const std::string& driveFlags = "",
              const std::string& cwd = "", const std::vector<std::string>& command = {});
    // Waits for a text, then types the keys (names, space separated).
    vesk::pty::Outcome answer(const std::string& waitFor, const std::string& keys);
    // The three questions and the PATH list answered: Yes, the directory,
    // the autoexec answer, then the keys for the list ("" leaves it alone).
    vesk::pty::Outcome answerQuestions(const std::string& directory, bool autoexec, const std::string& listKeys);
    vesk::pty::ExitStatus waitExit() { return session.wait_exit(vesk::pty::patience_ms); }
    // The lines the interpreter was started with ("" when it never was).
    std::string interpreterCall();

    // Host file helpers.
    static std::string read(const std::string& path);
    static void write(const std::string& path, const std::string& content);
    static bool exists(const std::string& path);
    static std::vector<std::string> names(const std::string& dir);
    // The DOS attributes, date and time of a file as the DOS side sees it.
    struct DosEntry {
        bool found;
        uint8_t attributes;
        uint16_t date, time;
        uint32_t size;
    };
    DosEntry dosEntry(const std::string& dosPath);
};
