"""End-to-end tests of wvesk's launching under Wine: the Associate dialog
and the "Extensions" entries it writes to WIN.INI, opening files by
association, through "programs" and as programs, the editors, the Command
System dialog with its Browse button, the DOS session and the finder.

The programs started are vrecord.exe, which records its directory and
command line, under the names the file manager starts."""

import os
import re
import shutil
import subprocess
import time
import unittest

from harness import Window, WineSession

BUILD = os.environ.get("VESK_WIN_BUILD", "build-win")
PROBE = os.environ.get("VESK_PROBE", os.path.join(BUILD, "tests-win", "vprobe.exe"))
RECORDER = os.path.join(os.path.dirname(PROBE), "vrecord.exe")
FINDER = os.path.join(BUILD, "winfind", "wseekr.exe")
SCREENSHOT = os.environ.get("VESK_SCREENSHOT", "")

TITLE = "Vesk for Windows"
UPPER_FILES, UPPER_PATH = 106, 115
DOS, FIND, RUN, EDIT, VIEW, COMMAND, ASSOCIATE = 401, 406, 407, 408, 409, 410, 412

session = None


def setUpModule():
    global session
    files = [os.path.join(BUILD, "winfiles", "wvesk.exe"), os.path.join(BUILD, "platform", "bwcc", "bwcc.dll"),
             PROBE, RECORDER]
    session = WineSession(files)
    docs = os.path.join(session.drives["d"], "docs")
    os.makedirs(docs)
    for name, content in (("a.rec", b"a"), ("readme", b"r"), ("pic.bmp", b"BM"), ("tool.exe", b"MZ"),
                          ("a&b.bat", b"@echo ran> d:\\docs\\ran.txt\r\n"),
                          ("b.bat", b"@echo injected> d:\\docs\\injected.txt\r\n")):
        with open(os.path.join(docs, name), "wb") as out:
            out.write(content)
    session.start()
    vesk = os.path.join(session.prefix, "drive_c", "vesk")
    # The editors are found beside the file manager before anywhere else.
    for name in ("notepad.exe", "pbrush.exe"):
        shutil.copy(RECORDER, os.path.join(vesk, name))


def tearDownModule():
    if session is not None:
        session.stop()


def profile_section(name):
    """The entries of a WIN.INI section as KEY=VALUE, read through the
    profile calls (Wine keeps some sections in its registry)."""
    return [line for line in session.probe("profile", name).split("\n") if line]


def set_environment(name, value):
    """A user environment variable in the registry, which Wine gives the
    programs it starts from then on (it sets COMSPEC itself otherwise)."""
    if value is None:
        subprocess.run(["wine", "reg", "delete", "HKCU\\Environment", "/v", name, "/f"], env=session.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    else:
        subprocess.run(["wine", "reg", "add", "HKCU\\Environment", "/v", name, "/t", "REG_SZ", "/d", value, "/f"],
                       env=session.env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


class LaunchCase(unittest.TestCase):
    comspec = None

    def setUp(self):
        self.vesk = os.path.join(session.prefix, "drive_c", "vesk")
        self.record = os.path.join(self.vesk, "record.txt")
        if os.path.exists(self.record):
            os.remove(self.record)
        for section in ("Extensions", "programs"):
            for entry in profile_section(section):
                session.probe("setprofile", section, entry.split("=", 1)[0])
        if self.comspec:
            set_environment("COMSPEC", self.comspec)
            self.addCleanup(set_environment, "COMSPEC", None)
        # A clean state: no window of a failed test left, and this one's
        # program ended however the test ends.
        Window(session, TITLE).wait_gone()
        self.process = session.start_program("wvesk.exe", "d:\\docs")
        self.addCleanup(self.end)
        self.main = Window(session, TITLE).wait(120)

    def end(self):
        session.end_program(self.process)
        Window(session, TITLE).wait_gone()

    def recorded(self, count=1, seconds=60):
        """The (directory, command line) pairs recorded, once there are count."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            if os.path.exists(self.record):
                lines = open(self.record, "rb").read().decode("latin-1").splitlines()
                if len(lines) >= count:
                    return [tuple(line.split("|", 1)) for line in lines]
            time.sleep(0.1)
        return [tuple(line.split("|", 1)) for line in open(self.record).read().splitlines()] \
            if os.path.exists(self.record) else []

    def nothing_recorded(self):
        time.sleep(1.5)
        return not os.path.exists(self.record)

    def select(self, name):
        self.main.click_item(UPPER_FILES, self.main.texts(UPPER_FILES).index(name))

    def associate(self, extension, program):
        self.main.command(ASSOCIATE)
        dialog = Window(session, "Associate").wait()
        dialog.settext(203, extension)
        dialog.settext(204, program)
        dialog.press(200)
        dialog.wait_gone()


class AssociateTest(LaunchCase):
    def test_an_association_is_written_and_opens_the_file(self):
        self.main.command(ASSOCIATE)
        dialog = Window(session, "Associate").wait()
        self.assertEqual(203, dialog.focused())
        dialog.settext(203, ".rec")
        dialog.settext(204, "c:\\vesk\\vrecord")
        if SCREENSHOT:
            session.screenshot(os.path.join(os.path.dirname(SCREENSHOT), "dialog-associate.png"), dialog.rect())
        dialog.press(200)
        dialog.wait_gone()
        self.assertEqual(["rec=c:\\vesk\\vrecord.EXE ^.rec"], profile_section("Extensions"))

        self.select("a.rec")
        self.main.click(RUN)
        self.assertEqual([("D:\\docs", "c:\\vesk\\vrecord.EXE  D:\\DOCS\\A.REC ")], self.recorded())
        # A double-click opens it the same way.
        self.main.click_item(UPPER_FILES, self.main.texts(UPPER_FILES).index("a.rec"), double=True)
        self.assertEqual(2, len(self.recorded(2)))

    def test_both_fields_are_needed(self):
        self.main.command(ASSOCIATE)
        dialog = Window(session, "Associate").wait()
        # The last: an entry longer than the openers read back would open
        # by a cut command.
        for extension, program, focus in (("", "", 203), ("rec", "", 204), ("", "x.exe", 203),
                                          ("a=b", "x.exe", 203), ("rec", "c:\\" + "p" * 123, 204)):
            dialog.settext(203, extension)
            dialog.settext(204, program)
            dialog.press(200)
            self.assertEqual(focus, dialog.focused(), (extension, program))
        dialog.press(201)
        dialog.wait_gone()
        self.assertEqual([], profile_section("Extensions"))

    def test_a_missing_program_falls_through_to_programs_then_the_file(self):
        self.associate("rec", "c:\\vesk\\gone.exe")
        session.probe("setprofile", "programs", "D:\\DOCS\\A.REC", "c:\\vesk\\vrecord.exe /p")
        self.select("a.rec")
        self.main.click(RUN)
        self.assertEqual([("D:\\docs", "c:\\vesk\\vrecord.exe /p ")], self.recorded())


class EditorTest(LaunchCase):
    def test_run_edit_and_view_start_the_editors(self):
        self.select("readme")
        self.main.click(RUN)  # no dot: the text editor
        self.select("readme")  # the last selected name is the lowest selected line
        self.select("pic.bmp")
        self.main.click(EDIT)
        self.main.click(VIEW)
        started = [line for _d, line in self.recorded(3)]
        self.assertEqual(["NOTEPAD.EXE D:\\DOCS\\README.", "NOTEPAD.EXE D:\\DOCS\\PIC.BMP",
                          "PBRUSH.EXE D:\\DOCS\\PIC.BMP"], [s.replace('"', "").strip() for s in started][:3])


class HostileNameTest(LaunchCase):
    def test_a_file_name_never_changes_what_runs(self):
        # Unquoted, the command interpreter that runs a batch file would take
        # "&" for the start of another command, here b.bat.
        docs = os.path.join(session.drives["d"], "docs")
        self.select("a&b.bat")
        self.main.click(RUN)
        deadline = time.time() + 60
        while not os.path.exists(os.path.join(docs, "ran.txt")) and time.time() < deadline:
            time.sleep(0.1)
        self.assertTrue(os.path.exists(os.path.join(docs, "ran.txt")))
        time.sleep(1)
        self.assertFalse(os.path.exists(os.path.join(docs, "injected.txt")))


class CommandTest(LaunchCase):
    def test_the_first_word_runs_with_the_second(self):
        self.main.command(COMMAND)
        dialog = Window(session, "Command System").wait()
        self.assertEqual(102, dialog.focused())
        self.assertEqual(1, dialog.checked(105))
        dialog.settext(102, "c:\\vesk\\vrecord.exe readme.txt notes.txt")
        if SCREENSHOT:
            session.screenshot(os.path.join(os.path.dirname(SCREENSHOT), "dialog-command.png"), dialog.rect())
        dialog.press(104)
        self.assertEqual([("D:\\docs", "C:\\VESK\\VRECORD.EXE readme.txt")], self.recorded())
        self.assertEqual("", dialog.text(102))

        # Enter runs it too; the dialog stays for the next command.
        session.probe("type", "c:\\vesk\\vrecord.exe typed")
        session.probe("keys", "enter")
        self.assertEqual(("D:\\docs", "C:\\VESK\\VRECORD.EXE typed"), self.recorded(2)[1])

        # Without "Remain After Execute" the dialog ends after its command.
        dialog.press(105)
        self.assertEqual(0, dialog.checked(105))
        dialog.settext(102, "c:\\vesk\\vrecord.exe last")
        dialog.press(104)
        dialog.wait_gone()
        self.assertEqual(3, len(self.recorded(3)))

    def test_a_line_longer_than_the_field_takes_runs_nothing(self):
        # Browse puts a chosen path of any length into the field; cut to the
        # 80 characters read, this one would name ...\vrecord, which runs as
        # ...\vrecord.EXE.
        deep = "c:\\vesk\\" + "d" * 64
        host = os.path.join(self.vesk, "d" * 64)
        os.makedirs(host, exist_ok=True)
        shutil.copy(RECORDER, os.path.join(host, "vrecord.exe"))
        self.addCleanup(shutil.rmtree, host)
        self.main.command(COMMAND)
        dialog = Window(session, "Command System").wait()
        dialog.settext(102, deep + "\\vrecord-other.exe")
        dialog.press(104)
        self.assertTrue(self.nothing_recorded() and not os.path.exists(os.path.join(host, "record.txt")))
        dialog.press(101)
        dialog.wait_gone()

    def test_browse_puts_the_chosen_program_in_the_field(self):
        self.main.command(COMMAND)
        dialog = Window(session, "Command System", class_name="#32770+105").wait()
        dialog.press(103)
        chooser = Window(session, "Command System", class_name="#32770+1148").wait()
        if SCREENSHOT:
            time.sleep(1)  # the platform's dialog paints its parts in turn
            session.screenshot(os.path.join(os.path.dirname(SCREENSHOT), "dialog-browse.png"), chooser.rect())
        chooser.settext(1148, "d:\\docs\\tool.exe")
        chooser.press(1)
        chooser.wait_gone()
        self.assertEqual("d:\\docs\\tool.exe", dialog.text(102).lower())
        dialog.press(101)
        dialog.wait_gone()


class DosSessionTest(LaunchCase):
    comspec = "c:\\vesk\\vrecord.exe"

    def test_starts_the_command_interpreter_in_the_current_directory(self):
        self.main.click(DOS)
        self.assertEqual([("D:\\docs", "c:\\vesk\\vrecord.exe")], self.recorded())


class MissingInterpreterTest(LaunchCase):
    comspec = "c:\\nowhere\\none.exe"

    def test_says_when_the_session_cannot_start(self):
        self.main.click(DOS)
        box = Window(session, "To DOS").wait()
        texts = [t for ts in box.child_texts().values() for t in ts]
        self.assertTrue([t for t in texts if re.match(r"^Unable to start c:\\nowhere\\none\.exe \(error \d+\)\.$", t)],
                        texts)
        box.press(1)
        box.wait_gone()


class FindTest(LaunchCase):
    def test_find_starts_the_finder_or_says_it_cannot(self):
        self.main.click(FIND)
        box = Window(session, "FileFind").wait()
        self.assertIn("Unable to start wseekr.exe (error 2).", [t for ts in box.child_texts().values() for t in ts])
        box.press(1)
        box.wait_gone()
        if not os.path.exists(FINDER):
            self.skipTest("wseekr.exe is not built")
        shutil.copy(FINDER, self.vesk)
        try:
            self.main.click(FIND)
            finder = Window(session, "Vesk File Find").wait()
            finder.command(108)
            finder.wait_gone()
        finally:
            os.remove(os.path.join(self.vesk, "wseekr.exe"))


if __name__ == "__main__":
    unittest.main()
