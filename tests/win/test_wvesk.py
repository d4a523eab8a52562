"""End-to-end tests of wvesk under Wine: the panes, their lists and titles,
navigation, selection, the list forms, the statistics box and the frame."""

import calendar
import os
import re
import shutil
import subprocess
import time
import unittest

from harness import Window, WineSession

BUILD = os.environ.get("VESK_WIN_BUILD", "build-win")
PROBE = os.environ.get("VESK_PROBE", os.path.join(BUILD, "tests-win", "vprobe.exe"))
SCREENSHOT = os.environ.get("VESK_SCREENSHOT", "")

TITLE = "Vesk for Windows"
DRIVES, UPPER_TREE, LOWER_TREE, UPPER_FILES, LOWER_FILES = 100, 104, 105, 106, 108
UPPER_CHECK, LOWER_CHECK, UPPER_PATH, LOWER_PATH = 114, 117, 115, 116
UPPER_TITLE, LOWER_TITLE, STATUS = 120, 121, 504
UPPER_STATS, UPPER_FORM, LOWER_STATS, LOWER_FORM = 130, 131, 140, 141
BLANK_STATUS = " " * 67

session = None


def utc(year, month, day, hour, minute):
    return calendar.timegm((year, month, day, hour, minute, 0, 0, 0, 0))


# The prepared drives: name -> (size, time) for files, None for directories.
TREE_D = {
    "autoexec.bat": (50, utc(1993, 3, 1, 8, 0)),
    "dos": None,
    "dos/readme.txt": (1234, utc(1994, 5, 7, 15, 5)),
    "dos/setup.exe": (2000, utc(1995, 11, 30, 12, 30)),
    "dos/run.bat": (30, utc(1996, 1, 2, 23, 59)),
    "dos/notes.txt": (100, utc(2001, 12, 31, 0, 7)),
    "dos/chkdsk.com": (3000, utc(1993, 3, 1, 6, 0)),
    "dos/a.doc": (10, utc(1994, 1, 1, 1, 1)),
    "dos/b.doc": (20, utc(1994, 1, 1, 1, 1)),
    "dos/c.doc": (40, utc(1994, 1, 1, 1, 1)),
    "dos/d.doc": (80, utc(1994, 1, 1, 1, 1)),
    "dos/util": None,
    "dos/util/new": None,
    "dos/util/old": None,
    "dos/util/x.txt": (5, utc(1999, 9, 9, 9, 9)),
    "dos/.hidden": (7, utc(1999, 9, 9, 9, 9)),
    "tools": None,
    "tools/Long Directory Name": None,
    "tools/Release Notes.text": (321, utc(2002, 2, 2, 2, 2)),
    "many": None,
}
TREE_E = {"data": None, "a.txt": (1, utc(2000, 1, 1, 0, 0)), "data/r&d": None, "data/rd": None,
          "data/big.dat": (12345678, utc(2009, 12, 28, 22, 58)),
          "data/rd/huge.dat": (3 << 30, utc(2011, 10, 10, 10, 10))}


def eventually(condition, seconds=60):
    """Wine carries out some window state changes asynchronously."""
    deadline = time.time() + seconds
    while not condition():
        if time.time() > deadline:
            return False
        time.sleep(0.2)
    return True


def make_tree(root, tree):
    for name, entry in sorted(tree.items()):
        path = os.path.join(root, name)
        if entry is None:
            os.makedirs(path, exist_ok=True)
            continue
        size, when = entry
        with open(path, "wb") as out:
            if size > 1 << 28:
                out.truncate(size)  # sparse: a size, not a disk's worth of bytes
            else:
                out.write(b"x" * size)
        os.utime(path, (when, when))


def setUpModule():
    global session
    files = [os.path.join(BUILD, "winfiles", "wvesk.exe"), os.path.join(BUILD, "platform", "bwcc", "bwcc.dll"),
             PROBE]
    session = WineSession(files)
    make_tree(session.drives["d"], TREE_D)
    make_tree(session.drives["e"], TREE_E)
    for n in range(256):
        with open(os.path.join(session.drives["d"], "many", "f%03d.txt" % n), "wb") as out:
            out.write(b"y")
    with open(os.path.join(session.drives["d"], ".windows-label"), "w") as out:
        out.write("BACKUPDISK1\n")
    session.start()


def tearDownModule():
    if session is not None:
        session.stop()


def host_size(dos_dir, name):
    path = os.path.join(session.host_path(dos_dir), name)
    return 0 if os.path.isdir(path) else os.path.getsize(path)


class WveskCase(unittest.TestCase):
    start_in = "d:\\dos"

    def setUp(self):
        # Each test starts from a clean state: a window a failed test left
        # behind would stand in for this one's (a second wvesk ends at once).
        Window(session, TITLE).wait_gone(60)
        self.process = session.start_program("wvesk.exe", self.start_in)
        # Ended however the test ends, even when the window never came.
        self.addCleanup(self.end)
        # The first start in a fresh prefix is slow on a busy machine.
        self.main = Window(session, TITLE).wait(120)

    def end(self):
        session.end_program(self.process)
        Window(session, TITLE).wait_gone(60)

    def file_lines(self, control):
        return {(text, high) for text, low, high, _sel in self.main.items(control)}

    def statistics_text(self, button):
        self.main.click(button)
        box = Window(session, "File System Statistics").wait()
        texts = [t for ts in box.child_texts().values() for t in ts if "Number of" in t]
        box.press(1)
        box.wait_gone()
        self.assertEqual(1, len(texts))
        return texts[0]

    def assertTitles(self, upper, lower):
        self.assertEqual(upper, self.main.text(UPPER_TITLE))
        self.assertEqual(lower, self.main.text(LOWER_TITLE))
        self.assertEqual(1 if upper == "Source" else 0, self.main.checked(UPPER_CHECK))
        self.assertEqual(1 if lower == "Source" else 0, self.main.checked(LOWER_CHECK))


DOS_LINES = {("  ", 9), ("readme.txt", 13), ("setup.exe", 14), ("run.bat", 14), ("notes.txt", 13),
             ("chkdsk.com", 14), ("a.doc", 13), ("b.doc", 13), ("c.doc", 13), ("d.doc", 13), ("util", 10)}


class StartTest(WveskCase):
    def test_both_panes_list_the_current_directory(self):
        for tree in (UPPER_TREE, LOWER_TREE):
            self.assertEqual([("d:\\", 0, 11, 0), ("dos", 1, 12, 0), ("util", 2, 10, 0)], self.main.items(tree))
            self.assertEqual("d:\\dos", self.main.text(tree))
        for files in (UPPER_FILES, LOWER_FILES):
            self.assertEqual(DOS_LINES, self.file_lines(files))
            self.assertEqual({1}, {low for _t, low, _h, _s in self.main.items(files)})
            self.assertEqual("d:\\dos", self.main.text(files))
        self.assertEqual("d:\\dos", self.main.text(UPPER_PATH))
        self.assertEqual("d:\\dos", self.main.text(LOWER_PATH))
        self.assertTitles("Source", "Destination")

    def test_drive_list_shows_drives_with_label_and_selects_the_current(self):
        self.assertEqual([("a:  ", 0, 2, 0), ("c:  ", 2, 3, 0), ("d:  backupdis", 3, 3, 1), ("e:  ", 4, 3, 0)],
                         self.main.items(DRIVES))

    def test_second_instance_ends_at_once(self):
        second = session.start_program("wvesk.exe", "d:\\")
        self.assertEqual(0, second.wait(timeout=60))
        windows = [line for line in session.probe("windows").split("\n") if line.startswith("#32770\t" + TITLE)]
        self.assertEqual(1, len(windows))

    def test_about_box_from_the_menu_and_done(self):
        # Alt+H opens the Help menu at the right end of the bar, A its item.
        # Keys go to the active window: the dialog is made so first.
        session.probe("focus", "#32770", TITLE, UPPER_FILES)
        session.probe("keys", "alt+h", "a")
        about = Window(session, "About Vesk for Windows").wait()
        self.assertIn("Vesk for Windows 1.0", [t for ts in about.child_texts().values() for t in ts])
        left, top, _right, _bottom = about.rect()
        self.assertEqual((1024 // 2 - 161, 70), (left, top))
        # Modal: the main dialog takes no clicks meanwhile.
        self.main.click_item(LOWER_FILES, 1)
        self.assertEqual([], self.main.selected(LOWER_FILES))
        self.assertTitles("Source", "Destination")
        about.press(160)
        about.wait_gone()
        self.main.command(400)
        self.assertEqual(0, self.process.wait(timeout=60))
        self.main.wait_gone()


class FrameTest(WveskCase):
    SC_MINIMIZE, SC_RESTORE = 0xF020, 0xF120

    def test_dialog_follows_its_frame(self):
        frame = Window(session, TITLE, class_name=TITLE)
        self.assertEqual(self.main.rect(), frame.rect())
        left, top, right, bottom = self.main.rect()
        self.assertEqual((1024 // 10, 0), (left, top))

        frame.move(200, 50)
        self.assertEqual((200, 50, 200 + right - left, 50 + bottom - top), self.main.rect())

        # Minimising the dialog minimises the frame, which hides the dialog;
        # restoring the frame brings it back. (Without a window manager Wine
        # does not mark the frame iconic, so only the dialog is looked at.)
        self.main.syscommand(self.SC_MINIMIZE)
        self.assertTrue(eventually(lambda: self.main.state()[0] == 0))
        frame.syscommand(self.SC_RESTORE)
        self.assertTrue(eventually(lambda: self.main.state() == (1, 0)))


class RootTest(WveskCase):
    start_in = "d:\\"

    def test_root_keeps_its_backslash_and_has_no_dot_lines(self):
        self.assertEqual([("d:\\", 0, 12, 0), ("dos", 1, 10, 0), ("many", 1, 10, 0), ("tools", 1, 10, 0)],
                         self.main.items(UPPER_TREE))
        self.assertEqual({("autoexec.bat", 14), ("dos", 10), ("tools", 10), ("many", 10)},
                         self.file_lines(UPPER_FILES))
        self.assertEqual("d:\\", self.main.text(UPPER_PATH))


class ShortFormTest(WveskCase):
    start_in = "d:\\wide"

    def setUp(self):
        # Enough whole 8.3 names that the first column has neighbours
        # beside it, which paint over whatever runs past a column's edge.
        wide = os.path.join(session.drives["d"], "wide")
        os.makedirs(wide, exist_ok=True)
        self.addCleanup(shutil.rmtree, wide)
        for n in range(14):
            with open(os.path.join(wide, "longnm%02d.www" % n), "wb") as out:
                out.write(b"w")
        super().setUp()

    def test_a_whole_eight_three_name_fits_its_column(self):
        names = self.main.texts(UPPER_FILES)
        self.assertEqual("longnm00.www", names[1])

        def ink(line):
            return [int(v) for v in session.probe("ink", "#32770", TITLE, UPPER_FILES, line, "item").split()]

        def ends_inside_its_column(line):
            _left, right, edge = ink(line)
            return 0 <= right < edge - 1

        # A name cut at its column's edge is drawn up to that edge.
        for line in (1, 2):
            self.assertTrue(eventually(lambda: ends_inside_its_column(line)), names[line])


class ActivationTest(WveskCase):
    def test_clicks_activate_a_pane_and_clear_the_other_selection(self):
        self.main.click_item(UPPER_FILES, 1)
        self.assertEqual([1], self.main.selected(UPPER_FILES))
        self.main.click_item(LOWER_FILES, 2)
        self.assertTitles("Destination", "Source")
        self.assertEqual([], self.main.selected(UPPER_FILES))
        self.assertEqual([2], self.main.selected(LOWER_FILES))

        self.main.click(UPPER_CHECK)
        self.assertTitles("Source", "Destination")
        self.assertEqual([], self.main.selected(LOWER_FILES))

        self.main.click_item(LOWER_TREE, 0)
        self.assertTitles("Destination", "Source")
        self.main.click_item(UPPER_TREE, 1)
        self.assertTitles("Source", "Destination")


class NavigationTest(WveskCase):
    def test_double_clicks_on_the_directory_list(self):
        steps = [
            # line double-clicked, path afterwards, directory list afterwards
            (2, "d:\\dos\\util",
             [("d:\\", 0, 11, 0), ("dos", 1, 11, 0), ("util", 2, 12, 0), ("new", 3, 10, 0), ("old", 3, 10, 0)]),
            (2, "d:\\dos\\util", None),  # the listed directory itself: nothing
            (1, "d:\\dos", [("d:\\", 0, 11, 0), ("dos", 1, 12, 0), ("util", 2, 10, 0)]),
            (0, "d:\\", [("d:\\", 0, 12, 0), ("dos", 1, 10, 0), ("many", 1, 10, 0), ("tools", 1, 10, 0)]),
        ]
        for line, path, tree in steps:
            before = self.main.items(UPPER_TREE)
            self.main.click_item(UPPER_TREE, line, double=True)
            self.assertEqual(path, self.main.text(UPPER_PATH))
            self.assertEqual(tree or [row[:3] + (0,) for row in before],
                             [row[:3] + (0,) for row in self.main.items(UPPER_TREE)])
        self.assertEqual({("autoexec.bat", 14), ("dos", 10), ("tools", 10), ("many", 10)},
                         self.file_lines(UPPER_FILES))
        self.assertEqual("d:\\dos", self.main.text(LOWER_PATH))

    def test_long_names_show_as_short_names(self):
        self.main.click_item(UPPER_TREE, 0, double=True)
        self.main.click_item(UPPER_TREE, 3, double=True)
        self.assertEqual("d:\\tools", self.main.text(UPPER_PATH))
        tree = self.main.items(UPPER_TREE)
        self.assertEqual([("d:\\", 0, 11, 0), ("tools", 1, 12, 0)], tree[:2])
        self.assertEqual(3, len(tree))
        self.assertRegex(tree[2][0], r"^long~\w{3}$")
        self.assertEqual((2, 10), tree[2][1:3])
        files = self.file_lines(UPPER_FILES)
        self.assertEqual({("  ", 9), (tree[2][0], 10)}, {f for f in files if f[1] != 13})
        texts = [t for t, code in files if code == 13]
        self.assertEqual(1, len(texts))
        self.assertRegex(texts[0], r"^rele~\w{3}\.tex$")

        self.main.click_item(UPPER_TREE, 2, double=True)
        self.assertEqual("d:\\tools\\" + tree[2][0], self.main.text(UPPER_PATH))

    def test_util_lists_its_subdirectories_in_the_file_list(self):
        self.main.click_item(LOWER_TREE, 2, double=True)
        self.assertEqual({("  ", 9), ("new", 10), ("old", 10), ("x.txt", 13)}, self.file_lines(LOWER_FILES))
        self.assertTitles("Destination", "Source")


class DriveTest(WveskCase):
    def drive_index(self, prefix):
        return [i for i, text in enumerate(self.main.texts(DRIVES)) if text.startswith(prefix)][0]

    def test_choosing_drives_for_the_active_pane(self):
        self.main.choose(DRIVES, self.drive_index("e:"))
        self.assertEqual("e:\\", self.main.text(UPPER_PATH))
        self.assertEqual([("e:\\", 0, 12, 0), ("data", 1, 10, 0)], self.main.items(UPPER_TREE))
        self.assertEqual({("a.txt", 13), ("data", 10)}, self.file_lines(UPPER_FILES))
        self.assertEqual("d:\\dos", self.main.text(LOWER_PATH))

        # Activating a pane on another drive shows that drive in the list.
        self.main.click_item(LOWER_TREE, 1)
        self.assertEqual([self.drive_index("d:")], self.main.selected(DRIVES))
        self.main.click_item(UPPER_TREE, 0)
        self.assertEqual([self.drive_index("e:")], self.main.selected(DRIVES))

        # A floppy drive without a disk leaves the pane as it was.
        self.main.choose(DRIVES, self.drive_index("a:"))
        self.assertEqual("e:\\", self.main.text(UPPER_PATH))
        self.assertEqual([self.drive_index("e:")], self.main.selected(DRIVES))
        self.assertEqual({("a.txt", 13), ("data", 10)}, self.file_lines(UPPER_FILES))


class SelectionTest(WveskCase):
    def test_selected_lines_make_the_selection_of_the_statistics_box(self):
        lines = self.main.texts(UPPER_FILES)
        for line in (2, 5, 9):
            self.main.click_item(UPPER_FILES, line)
        self.assertEqual([2, 5, 9], self.main.selected(UPPER_FILES))
        expected = sum(host_size("d:\\dos", lines[n]) for n in (2, 5, 9))
        text = self.statistics_text(UPPER_STATS)
        self.assertTrue(text.endswith("\n\n Number of Files Selected         :\t3 Files \n\n"
                                      " Number of Bytes Selected        :\t%d Bytes" % expected), text)

        # A click on a selected line takes it out again.
        self.main.click_item(UPPER_FILES, 5)
        expected -= host_size("d:\\dos", lines[5])
        self.assertIn(":\t2 Files \n\n Number of Bytes Selected        :\t%d Bytes" % expected,
                      self.statistics_text(UPPER_STATS))

        # Refilling the list (here by switching the form) leaves no selection.
        self.main.click(UPPER_FORM)
        self.main.click(UPPER_FORM)
        self.assertIn(":\t0 Files \n\n Number of Bytes Selected        :\t0 Bytes", self.statistics_text(UPPER_STATS))

    def test_keyboard_toggles_lines(self):
        self.main.click_item(UPPER_FILES, 1)
        session.probe("keys", "down", "down", "space")
        self.assertEqual([1, 3], self.main.selected(UPPER_FILES))
        self.assertIn(":\t2 Files \n", self.statistics_text(UPPER_STATS))

    def test_too_many_selected_lines(self):
        self.main.click_item(UPPER_TREE, 0, double=True)
        self.main.click_item(UPPER_TREE, 2, double=True)
        self.assertEqual("d:\\many", self.main.text(UPPER_PATH))
        self.main.select_all(UPPER_FILES)
        self.main.click_item(UPPER_FILES, 1)  # 256 of the 257 lines stay selected
        box = Window(session, "Error").wait()
        self.assertIn("Too many items Selected.", [t for ts in box.child_texts().values() for t in ts])
        box.press(1)
        box.wait_gone()
        # Nothing is taken for selected then.
        self.assertIn(":\t0 Files \n", self.statistics_text(UPPER_STATS))


class FormTest(WveskCase):
    def test_switching_the_list_forms(self):
        self.main.click(UPPER_FORM)
        # On a busy machine the list is filled in again a moment after the click.
        self.assertTrue(eventually(lambda: any("  " in text for text in self.main.texts(UPPER_FILES)
                                                if text.startswith("readme.txt"))))
        lines = {text.split(" ")[0]: text for text in self.main.texts(UPPER_FILES)}
        self.assertEqual("readme.txt       1234  5-07-94  3:05pm", lines["readme.txt"])
        self.assertEqual("setup.exe        2000 11-30-95 12:30pm", lines["setup.exe"])
        self.assertEqual("run.bat            30  1-02-96 11:59pm", lines["run.bat"])
        self.assertEqual("notes.txt         100 12-31-101 12:07am", lines["notes.txt"])
        self.assertRegex(lines["util"], r"^util {17}\s*\d+-\d\d-\d+ +\d+:\d\d[ap]m$")
        self.assertIn("  ", self.main.texts(UPPER_FILES))
        self.assertEqual(DOS_LINES, self.file_lines(LOWER_FILES))
        self.assertEqual(BLANK_STATUS, self.main.text(STATUS))

        self.main.click(LOWER_FORM)
        self.main.click(UPPER_FORM)
        self.assertTrue(eventually(lambda: self.file_lines(UPPER_FILES) == DOS_LINES))
        self.assertEqual(DOS_LINES, self.file_lines(UPPER_FILES))
        self.assertEqual("readme.txt       1234  5-07-94  3:05pm",
                         [t for t in self.main.texts(LOWER_FILES) if t.startswith("readme")][0])


class StatisticsTest(WveskCase):
    def test_statistics_of_the_inactive_pane(self):
        files = [n for n, entry in TREE_D.items() if entry and n.startswith("dos/") and n.count("/") == 1
                 and not n.startswith("dos/.")]
        total = sum(TREE_D[n][0] for n in files)
        text = self.statistics_text(LOWER_STATS)
        pattern = (r"^\n Number of Files in Directory     :\t%d File\(s\) \n\n Number of SubDirs in Directory:\t1 "
                   r"Subdir\(s\) \n\n Number of Bytes in Directory   :\t%d Bytes \n\n Number of KBs Free on Disk\t :"
                   r"\t(\d+) KB \n\n Size of Disk in KBs \(Total\)\t :\t(\d+) KB$" % (len(files), total))
        match = re.match(pattern, text)
        self.assertIsNotNone(match, text)
        self.assertLessEqual(int(match.group(1)), int(match.group(2)))
        self.assertEqual(BLANK_STATUS, self.main.text(STATUS))


class LandedFaultTest(WveskCase):
    start_in = "e:\\data"

    def path_ink_width(self):
        left, right, _edge = [int(v) for v in session.probe("ink", "#32770", TITLE, UPPER_PATH).split()]
        return right - left

    def test_path_lines_show_an_ampersand_as_it_is(self):
        tree = self.main.texts(UPPER_TREE)
        self.main.click_item(UPPER_TREE, tree.index("rd"), double=True)
        self.assertEqual("e:\\data\\rd", self.main.text(UPPER_PATH))
        time.sleep(0.5)  # painted anew
        without = self.path_ink_width()
        self.main.click_item(UPPER_TREE, 1, double=True)
        self.main.click_item(UPPER_TREE, tree.index("r&d"), double=True)
        self.assertEqual("e:\\data\\r&d", self.main.text(UPPER_PATH))
        # Drawn as a mnemonic, "&" would vanish and "d:\rd" be as wide.
        self.assertTrue(eventually(lambda: self.path_ink_width() > without + 3), without)

    def test_frame_takes_the_size_of_a_smaller_dialog(self):
        frame = Window(session, TITLE, class_name=TITLE)
        left, top, right, bottom = self.main.rect()
        session.probe("resize", "#32770", TITLE, (right - left) - 120, (bottom - top) - 90)
        self.assertTrue(eventually(lambda: frame.rect() == self.main.rect()))
        self.assertEqual((left, top, right - 120, bottom - 90), self.main.rect())

    def test_a_whole_long_form_line_fits_its_list(self):
        self.main.click(UPPER_FORM)
        lines = self.main.texts(UPPER_FILES)
        big = [n for n, text in enumerate(lines) if text.startswith("big.dat")][0]
        self.assertEqual("big.dat       12345678 12-28-109 10:58pm", lines[big])
        self.assertTrue(eventually(lambda: self.ends_before_the_edge(big)), lines[big])

        # Sizes of ten digits too.
        self.main.click_item(UPPER_TREE, self.main.texts(UPPER_TREE).index("rd"), double=True)
        lines = self.main.texts(UPPER_FILES)
        huge = [n for n, text in enumerate(lines) if text.startswith("huge.dat")][0]
        self.assertEqual("huge.dat      2147483647 10-10-111 10:10am", lines[huge])
        self.assertTrue(eventually(lambda: self.ends_before_the_edge(huge)), lines[huge])

    def ends_before_the_edge(self, line):
        """A cut line is drawn up to the list's edge; a whole one ends
        before it. (Asked again until the list has been painted anew.)"""
        _left, right, edge = [int(v) for v in session.probe("ink", "#32770", TITLE, UPPER_FILES, line).split()]
        return right < edge - 1

    def test_enter_and_backspace_in_the_directory_list(self):
        tree = self.main.texts(UPPER_TREE)
        self.main.click_item(UPPER_TREE, tree.index("r&d"))
        session.probe("keys", "down", "enter")
        self.assertEqual("e:\\data\\rd", self.main.text(UPPER_PATH))
        self.assertEqual("e:\\data", self.main.text(LOWER_PATH))
        session.probe("keys", "backspace")
        self.assertEqual("e:\\data", self.main.text(UPPER_PATH))
        session.probe("keys", "backspace")
        self.assertEqual("e:\\", self.main.text(UPPER_PATH))
        session.probe("keys", "backspace")  # the root has no parent
        self.assertEqual("e:\\", self.main.text(UPPER_PATH))
        # Backspace in a file list goes up too, in its own pane.
        session.probe("focus", "#32770", TITLE, LOWER_FILES)
        session.probe("keys", "backspace")
        self.assertEqual("e:\\", self.main.text(LOWER_PATH))
        self.assertTitles("Destination", "Source")


class ScreenshotTest(WveskCase):
    def test_screenshot(self):
        if not SCREENSHOT:
            self.skipTest("no screenshot asked for")
        self.main.click(LOWER_FORM)
        self.main.click_item(UPPER_TREE, 2, double=True)
        self.main.click_item(UPPER_TREE, 1, double=True)
        for line in (1, 4):
            self.main.click_item(UPPER_FILES, line)
        left, top, right, bottom = self.main.rect()
        session.screenshot(SCREENSHOT, (left, top, right, bottom))
        # The picture is the window: its size, and more than the few
        # colours of an empty or single-coloured screen.
        shown = subprocess.run(["identify", "-format", "%w %h %k", SCREENSHOT], capture_output=True, check=True,
                               timeout=60).stdout.decode().split()
        width, height, colours = (int(v) for v in shown)
        self.assertEqual((width, height), (right - left, bottom - top))
        self.assertGreater(colours, 8, "the picture is blank or nearly so")


if __name__ == "__main__":
    unittest.main()
