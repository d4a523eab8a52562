"""End-to-end tests of the finder wseekr under Wine: its start, the search
over a prepared tree with and without subdirectories, the pattern rules,
the start directory and the drive, Clear and Done, opening a hit by the
association that wvesk's Associate dialog wrote, and a search that is
stopped while it runs."""

import os
import re
import time
import unittest

from harness import Window, WineSession

BUILD = os.environ.get("VESK_WIN_BUILD", "build-win")
PROBE = os.environ.get("VESK_PROBE", os.path.join(BUILD, "tests-win", "vprobe.exe"))
RECORDER = os.path.join(os.path.dirname(PROBE), "vrecord.exe")
SCREENSHOT = os.environ.get("VESK_SCREENSHOT", "")

TITLE = "Vesk File Find"
DRIVES, PATTERN, START, COUNT, SUBDIRECTORIES, DONE, CLEAR, RESULTS, START_FROM, STATUS = (
    100, 102, 104, 105, 106, 108, 118, 204, 209, 504)

session = None

# The prepared tree of drive d:, files with their contents.
TREE = {
    "readme.txt": b"r", "README": b"R", "readme1.txt": b"1", "notes.doc": b"n", ".hidden.txt": b"h",
    "a/x.txt": b"x", "a/y.doc": b"y", "a/b/z.txt": b"z", "a/b/deep/w.txt": b"w",
    "c/v.txt": b"v", "c/readme.txt": b"c", ".secret/s.txt": b"s",
    "docs/a.rec": b"a",
}
MANY = 60000  # files of the tree searched while it is stopped


def setUpModule():
    global session
    files = [os.path.join(BUILD, "winfind", "wseekr.exe"), os.path.join(BUILD, "winfiles", "wvesk.exe"),
             os.path.join(BUILD, "platform", "bwcc", "bwcc.dll"), PROBE, RECORDER]
    session = WineSession(files)
    for name, content in TREE.items():
        path = os.path.join(session.drives["d"], name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(content)
    # A link back up, which a search that followed it would go down again
    # and again.
    os.symlink("..", os.path.join(session.drives["d"], "a", "b", "up"))
    for n in range(MANY):
        directory = os.path.join(session.drives["e"], "big", "d%03d" % (n // 300))
        os.makedirs(directory, exist_ok=True)
        open(os.path.join(directory, "f%05d.txt" % n), "wb").close()
    session.start()


def tearDownModule():
    if session is not None:
        session.stop()


def expected_hits(matches, subdirectories, prefix="\\"):
    """The DOS lines of the files of TREE that a search of d:\\ finds."""
    hits = set()
    for name in TREE:
        parts = name.split("/")
        if any(p.startswith(".") for p in parts):
            continue
        if len(parts) > 1 and not subdirectories:
            continue
        if matches(parts[-1]):
            hits.add(prefix + "\\".join(p.lower() for p in parts))
    return hits


class FinderCase(unittest.TestCase):
    start_in = "d:\\"

    def setUp(self):
        # A clean state: no finder of a failed test left (a second one
        # ends at once), and this one's ended however the test ends.
        Window(session, TITLE).wait_gone()
        self.process = session.start_program("wseekr.exe", self.start_in)
        self.addCleanup(self.end)
        self.finder = Window(session, TITLE).wait(120)

    def end(self):
        session.end_program(self.process)
        Window(session, TITLE).wait_gone()

    def search(self, pattern=None, start_from=None, subdirectories=None):
        if pattern is not None:
            self.finder.settext(PATTERN, pattern)
        if start_from is not None:
            self.finder.settext(START_FROM, start_from)
        if subdirectories is not None and self.finder.checked(SUBDIRECTORIES) != subdirectories:
            self.finder.press(SUBDIRECTORIES)
        self.finder.press(START)
        return self.results()

    def results(self, seconds=60, lines=True):
        """The results once the search has ended (the status line reads
        "Searching..." while it runs and is cleared at its end): the lines,
        or only how many there are."""
        deadline = time.time() + seconds
        while self.finder.text(STATUS) != " " * 67:
            self.assertLess(time.time(), deadline, "the search did not end")
            time.sleep(0.1)
        count = self.finder.count(RESULTS)
        self.assertEqual("  %5d" % count, self.finder.text(COUNT))
        return self.finder.texts(RESULTS) if lines else count


class StartTest(FinderCase):
    start_in = "d:\\a\\b"

    def test_starts_with_its_fields_and_one_instance(self):
        self.assertEqual("*.*", self.finder.text(PATTERN))
        self.assertEqual("\\a\\b\\", self.finder.text(START_FROM))
        self.assertEqual("      0", self.finder.text(COUNT))
        self.assertEqual(0, self.finder.checked(SUBDIRECTORIES))
        drives = self.finder.items(DRIVES)
        self.assertEqual(["d:"], [text[:2] for text, _l, _h, selected in drives if selected])
        self.assertEqual(102, self.finder.focused())
        frame = Window(session, TITLE, class_name=TITLE)
        self.assertEqual(self.finder.rect(), frame.rect())

        second = session.start_program("wseekr.exe", "d:\\")
        self.assertEqual(0, second.wait(timeout=60))
        self.assertEqual(1, len([w for w in session.probe("windows").split("\n") if w.startswith("#32770\t" + TITLE)]))


class SearchTest(FinderCase):
    def test_the_root_without_subdirectories(self):
        hits = self.search("*.*", subdirectories=0)
        self.assertEqual(expected_hits(lambda n: "." in n, False), set(hits))
        self.assertEqual(len(set(hits)), len(hits))
        self.assertNotIn("\\readme", hits)

    def test_pattern_rules(self):
        cases = [
            ("*.TXT", lambda n: n.lower().endswith(".txt")),
            ("read?e.txt", lambda n: n == "readme.txt"),
            ("r*", lambda n: n.lower().startswith("r") and "." not in n),
            ("*.doc", lambda n: n.endswith(".doc")),
        ]
        for pattern, matches in cases:
            self.assertEqual(expected_hits(matches, True), set(self.search(pattern, subdirectories=1)), pattern)

    def test_subdirectories_depth_first_with_own_hits_first(self):
        hits = self.search("*.txt", subdirectories=1)
        self.assertEqual(expected_hits(lambda n: n.endswith(".txt"), True), set(hits))
        if SCREENSHOT:
            session.screenshot(os.path.join(os.path.dirname(SCREENSHOT), "wseekr.png"), self.finder.rect())
        directories = [h[:h.rfind("\\")] for h in hits]
        # Own hits first, then each subdirectory's tree as one run.
        self.assertEqual("", directories[0])
        for prefix in ("\\a", "\\a\\b", "\\c"):
            inside = [i for i, d in enumerate(directories) if d == prefix or d.startswith(prefix + "\\")]
            self.assertEqual(list(range(inside[0], inside[-1] + 1)), inside, prefix)
        self.assertLess(directories.index("\\a"), directories.index("\\a\\b"))

    def test_start_from_and_another_drive(self):
        self.assertEqual({"\\a\\x.txt"}, set(self.search("*.txt", start_from="d:\\a\\ignored.txt", subdirectories=0)))
        # An empty field searches from the root of the chosen drive, with it.
        self.assertEqual(expected_hits(lambda n: n.endswith(".doc"), False, "d:\\"),
                         set(self.search("*.doc", start_from="", subdirectories=0)))
        drives = self.finder.texts(DRIVES)
        self.finder.choose(DRIVES, [i for i, t in enumerate(drives) if t.startswith("e:")][0])
        self.assertEqual(300, len(self.search("*.txt", start_from="\\big\\d007\\")))
        # A floppy drive without a disk: the drive list goes back.
        self.finder.choose(DRIVES, [i for i, t in enumerate(drives) if t.startswith("a:")][0])
        self.assertEqual(["e:"], [t[:2] for t, _l, _h, selected in self.finder.items(DRIVES) if selected])

    def test_enter_starts_and_clear_empties(self):
        self.finder.settext(PATTERN, "")
        session.probe("focus", "#32770", TITLE, PATTERN)
        session.probe("type", "*.doc")
        session.probe("keys", "enter")
        self.assertEqual(expected_hits(lambda n: n.endswith(".doc"), False), set(self.results()))
        self.finder.press(CLEAR)
        self.assertEqual([], self.finder.texts(RESULTS))
        self.assertEqual("      0", self.finder.text(COUNT))


class LongSearchTest(FinderCase):
    start_in = "e:\\"

    def test_a_running_search_answers_and_stops(self):
        self.finder.settext(PATTERN, "*.txt")
        self.finder.press(SUBDIRECTORIES)
        self.finder.press(START, wait=False)
        # The window answers while the search runs, with what it has found
        # so far; Clear stops it.
        deadline = time.time() + 60
        while self.finder.text(STATUS) != "Searching...":
            self.assertLess(time.time(), deadline)
        self.assertLess(int(self.finder.text(COUNT)), MANY)
        self.finder.press(CLEAR)
        self.assertEqual(" " * 67, self.finder.text(STATUS))
        time.sleep(0.5)
        self.assertEqual([], self.finder.texts(RESULTS))
        self.assertEqual("      0", self.finder.text(COUNT))
        # A whole search finds them all; Done during another ends the finder.
        self.finder.press(START)
        self.assertEqual(MANY, self.results(120, lines=False))
        self.finder.press(START)
        self.finder.press(DONE)
        self.assertEqual(0, self.process.wait(timeout=60))


class OpenTest(FinderCase):
    start_in = "d:\\docs"

    def test_a_hit_opens_by_the_association_wvesk_wrote(self):
        record = os.path.join(session.prefix, "drive_c", "vesk", "record.txt")
        if os.path.exists(record):
            os.remove(record)
        manager = session.start_program("wvesk.exe", "d:\\docs")
        self.addCleanup(session.end_program, manager)
        main = Window(session, "Vesk for Windows").wait(120)
        main.command(412)
        dialog = Window(session, "Associate").wait()
        dialog.settext(203, "rec")
        dialog.settext(204, "c:\\vesk\\vrecord")
        dialog.press(200)
        dialog.wait_gone()
        main.command(400)
        self.assertEqual(0, manager.wait(timeout=60))

        # A finder started afresh reads it.
        session.end_program(self.process)
        self.process = session.start_program("wseekr.exe", "d:\\docs")
        self.finder = Window(session, TITLE).wait()
        hits = self.search("*.rec")
        self.assertEqual(["\\docs\\a.rec"], hits)
        self.finder.click_item(RESULTS, 0, double=True)
        deadline = time.time() + 60
        while not os.path.exists(record) and time.time() < deadline:
            time.sleep(0.1)
        self.assertEqual("D:\\docs|c:\\vesk\\vrecord.EXE  \\DOCS\\A.REC ", open(record).read().strip("\n"))


if __name__ == "__main__":
    unittest.main()
