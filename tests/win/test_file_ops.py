"""End-to-end tests of wvesk's file operation dialogs under Wine: Create,
Rename, Copy, Move and Delete on real files and trees in the test drives,
the confirmation mode None, and the operations that have to stop."""

import os
import shutil
import stat
import subprocess
import time
import unittest

from harness import ProbeError, Window, WineSession

BUILD = os.environ.get("VESK_WIN_BUILD", "build-win")
PROBE = os.environ.get("VESK_PROBE", os.path.join(BUILD, "tests-win", "vprobe.exe"))
SCREENSHOT = os.environ.get("VESK_SCREENSHOT", "")

TITLE = "Vesk for Windows"
DRIVES, UPPER_TREE, LOWER_TREE, UPPER_FILES, LOWER_FILES = 100, 104, 105, 106, 108
UPPER_CHECK, UPPER_PATH, LOWER_PATH = 114, 115, 116
CONFIRM_NONE = 302
CREATE, COPY, MOVE, DELETE, RENAME = 402, 403, 404, 405, 413

session = None
small_drive = None  # a 256 KB file system for the full disk, where one can be mounted

# The Source tree: name -> content for files, None for directories.
SOURCE = {
    "a.txt": b"alpha",
    "b.txt": b"bravo, a little longer",
    "big.dat": bytes(range(256)) * 4096,  # 1 MB
    "ro.txt": b"read-only at the top",
    "sub": None,
    "sub/one.txt": b"one",
    "sub/.hidden": b"hidden inside",
    "sub/locked.txt": b"read-only inside",
    "sub/deeper": None,
    "sub/deeper/two.txt": b"two",
    "sub/empty": None,
}
READ_ONLY = {"ro.txt", "sub/locked.txt"}
WHEN = 800000000  # 1995-05-09


def setUpModule():
    global session, small_drive
    files = [os.path.join(BUILD, "winfiles", "wvesk.exe"), os.path.join(BUILD, "platform", "bwcc", "bwcc.dll"),
             PROBE]
    session = WineSession(files)
    small = os.path.join(session.root, "disk_f")
    os.makedirs(small)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", small],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    if mounted:
        small_drive = small
    session.drives["f"] = small
    try:
        session.start()
    except BaseException:
        if small_drive is not None:
            subprocess.run(["umount", small_drive], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(os.path.dirname(small), ignore_errors=True)
        raise


def tearDownModule():
    if session is not None:
        if small_drive is not None:
            subprocess.run(["umount", small_drive], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session.stop()


def empty(directory):
    for name in os.listdir(directory):
        path = os.path.join(directory, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.remove(path)


def make_tree(root, tree, read_only=()):
    os.makedirs(root, exist_ok=True)
    for name, content in sorted(tree.items()):
        path = os.path.join(root, name)
        if content is None:
            os.makedirs(path, exist_ok=True)
            continue
        with open(path, "wb") as out:
            out.write(content)
        os.utime(path, (WHEN, WHEN))
        if name in read_only:
            os.chmod(path, 0o444)


def read_tree(root):
    """name -> (content or None, read-only, modified) of everything below root."""
    tree = {}
    for directory, dirs, names in os.walk(root):
        for name in dirs + names:
            path = os.path.join(directory, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            if name in dirs:
                tree[relative] = None
            else:
                with open(path, "rb") as f:
                    content = f.read()
                mode = os.stat(path).st_mode
                tree[relative] = (content, not mode & stat.S_IWUSR, int(os.stat(path).st_mtime))
    return tree


def subtree(tree, prefix):
    return {name[len(prefix):]: value for name, value in tree.items() if name.startswith(prefix)}


class OperationCase(unittest.TestCase):
    def setUp(self):
        for letter in ("d", "e"):
            empty(session.drives[letter])
        if small_drive is not None:
            empty(small_drive)
        self.src = os.path.join(session.drives["d"], "src")
        self.dst = os.path.join(session.drives["e"], "dst")
        make_tree(self.src, SOURCE, READ_ONLY)
        os.makedirs(self.dst)
        self.source_tree = read_tree(self.src)
        # A clean state: no window of a failed test left, and this one's
        # program ended however the test ends.
        Window(session, TITLE).wait_gone()
        self.process = session.start_program("wvesk.exe", "d:\\src")
        self.addCleanup(self.end)
        self.main = Window(session, TITLE).wait(120)
        self.lower_to("e:", ["dst"])
        self.main.click(UPPER_CHECK)

    def end(self):
        session.end_program(self.process)
        Window(session, TITLE).wait_gone()

    def lower_to(self, drive, directories):
        """Puts the lower pane into a directory of a drive."""
        self.main.click_item(LOWER_TREE, 0)
        drives = self.main.texts(DRIVES)
        self.main.choose(DRIVES, [i for i, t in enumerate(drives) if t.startswith(drive)][0])
        for name in directories:
            # The tree fills in once the program has read the drive: on a
            # busy machine after the choice has returned.
            deadline = time.time() + 30
            names = self.main.texts(LOWER_TREE)
            while name not in names and time.time() < deadline:
                time.sleep(0.1)
                names = self.main.texts(LOWER_TREE)
            self.main.click_item(LOWER_TREE, names.index(name), double=True)

    def select(self, names):
        """Selects names in the upper file list; returns them in list order."""
        lines = self.main.texts(UPPER_FILES)
        for name in names:
            self.main.click_item(UPPER_FILES, lines.index(name))
        return [line for line in lines if line in names]

    def open_dialog(self, command, title):
        self.main.click(command)
        return Window(session, title).wait()

    def shoot(self, dialog, name):
        if SCREENSHOT:
            session.screenshot(os.path.join(os.path.dirname(SCREENSHOT), name), dialog.rect())

    def finish(self, dialog, button):
        dialog.press(button)
        dialog.wait_gone(60)

    def count_line(self, names):
        total = sum(len(SOURCE[n]) for n in names if SOURCE[n] is not None)
        return "%d files - %7d Bytes" % (len(names), total)


class CreateTest(OperationCase):
    def test_creates_a_file_and_a_directory_and_never_touches_what_is_there(self):
        dialog = self.open_dialog(CREATE, "Create")
        self.assertEqual("d:\\src", dialog.text(107))
        self.assertEqual((1, 0), (dialog.checked(104), dialog.checked(105)))
        dialog.settext(103, "new.txt")
        self.shoot(dialog, "dialog-create.png")
        self.finish(dialog, 101)
        self.assertEqual(b"", open(os.path.join(self.src, "new.txt"), "rb").read())
        self.assertIn("new.txt", self.main.texts(UPPER_FILES))

        dialog = self.open_dialog(CREATE, "Create")
        dialog.press(105)
        self.assertEqual((0, 1), (dialog.checked(104), dialog.checked(105)))
        dialog.settext(103, "newdir")
        self.finish(dialog, 101)
        self.assertTrue(os.path.isdir(os.path.join(self.src, "newdir")))
        self.assertIn("newdir", self.main.texts(UPPER_TREE))

        for kind, name in ((104, "a.txt"), (105, "sub"), (104, "sub")):
            dialog = self.open_dialog(CREATE, "Create")
            dialog.press(kind)
            dialog.settext(103, name)
            self.finish(dialog, 101)
        dialog = self.open_dialog(CREATE, "Create")
        dialog.settext(103, "cancelled.txt")
        self.finish(dialog, 102)
        tree = read_tree(self.src)
        del tree["new.txt"], tree["newdir"]
        self.assertEqual(self.source_tree, tree)

    def test_waits_for_its_ok_with_the_confirmation_mode_none(self):
        self.main.command(CONFIRM_NONE)
        dialog = self.open_dialog(CREATE, "Create")
        dialog.settext(103, "later.txt")
        self.assertFalse(os.path.exists(os.path.join(self.src, "later.txt")))
        self.finish(dialog, 101)
        self.assertTrue(os.path.exists(os.path.join(self.src, "later.txt")))


class RenameTest(OperationCase):
    def test_renames_into_another_directory_of_the_drive_and_never_over_a_name(self):
        self.select(["a.txt"])
        dialog = self.open_dialog(RENAME, "Rename")
        self.assertEqual(["a.txt"], dialog.texts(101))
        self.assertEqual(("a.txt", "d:\\src", "e:\\dst"), (dialog.text(102), dialog.text(105), dialog.text(106)))
        self.assertEqual(self.count_line(["a.txt"]), dialog.text(100))
        dialog.settext(106, "d:\\src\\sub")
        dialog.settext(102, "renamed.txt")
        self.shoot(dialog, "dialog-rename.png")
        self.finish(dialog, 103)
        self.assertFalse(os.path.exists(os.path.join(self.src, "a.txt")))
        self.assertEqual(b"alpha", open(os.path.join(self.src, "sub", "renamed.txt"), "rb").read())

        # A name already taken, and another drive: nothing happens.
        for target, name in (("d:\\src", "ro.txt"), ("e:\\dst", "b.txt")):
            self.select(["b.txt"])
            dialog = self.open_dialog(RENAME, "Rename")
            dialog.settext(106, target)
            dialog.settext(102, name)
            self.finish(dialog, 103)
            self.assertEqual(b"bravo, a little longer", open(os.path.join(self.src, "b.txt"), "rb").read())
        self.assertEqual({}, read_tree(self.dst))


class CopyTest(OperationCase):
    def test_copies_files_and_a_tree_from_source_to_destination(self):
        names = self.select(["a.txt", "big.dat", "ro.txt", "sub"])
        dialog = self.open_dialog(COPY, "Copy")
        self.assertEqual(("d:\\src", "e:\\dst"), (dialog.text(105), dialog.text(106)))
        self.assertEqual(names, dialog.texts(101))
        self.assertEqual(names, dialog.texts(104))
        self.assertEqual([0], [i for i, row in enumerate(dialog.items(101)) if row[3]])
        self.assertEqual(self.count_line(names), dialog.text(100))
        self.shoot(dialog, "dialog-copy.png")
        self.finish(dialog, 102)

        copied = read_tree(self.dst)
        expected = {n: v for n, v in self.source_tree.items() if n in names or n.startswith("sub/")}
        # The tree keeps its attributes; a file copied at the top does not.
        content, _read_only, when = expected["ro.txt"]
        expected["ro.txt"] = (content, False, when)
        self.assertEqual(expected, copied)
        self.assertEqual(self.source_tree, read_tree(self.src))
        # Both panes are listed again, and nothing stays selected.
        self.assertEqual(set(names), set(self.main.texts(LOWER_FILES)) - {"  "})
        self.assertEqual([], [i for i, row in enumerate(self.main.items(UPPER_FILES)) if row[3]])

    def test_confirm_none_copies_at_once(self):
        self.main.command(CONFIRM_NONE)
        self.select(["b.txt"])
        self.main.click(COPY)
        Window(session, "Copy").wait_gone()
        self.assertEqual(self.source_tree["b.txt"], read_tree(self.dst)["b.txt"])

    def test_a_directory_is_never_copied_into_itself(self):
        self.lower_to("d:", ["src", "sub"])
        self.main.click(UPPER_CHECK)
        self.select(["sub"])
        dialog = self.open_dialog(COPY, "Copy")
        self.assertEqual("d:\\src\\sub", dialog.text(106))
        self.finish(dialog, 102)
        self.assertEqual(self.source_tree, read_tree(self.src))

    def test_the_same_directory_leaves_every_file_as_it_was(self):
        self.lower_to("d:", ["src"])
        self.main.click(UPPER_CHECK)
        self.main.command(CONFIRM_NONE)
        self.select(["a.txt", "big.dat", "sub"])
        self.main.click(MOVE)
        Window(session, "Move").wait_gone()
        self.assertEqual(self.source_tree, read_tree(self.src))

    def test_a_target_that_refuses_stops_the_copy_at_its_name(self):
        make_tree(self.dst, {"a.txt": b"old"}, {"a.txt"})
        names = self.select(["a.txt", "b.txt"])
        dialog = self.open_dialog(COPY, "Copy")
        dialog.press(102)
        problems = Window(session, "Copy problems").wait()
        texts = [t for ts in problems.child_texts().values() for t in ts]
        self.assertIn("Failed to create e:\\dst\\a.txt", texts)
        problems.press(1)
        problems.wait_gone()
        # The dialog stays, with the names not yet done.
        self.assertEqual(names[names.index("a.txt"):], dialog.texts(101))
        self.finish(dialog, 103)
        copied = read_tree(self.dst)
        self.assertEqual(b"old", copied["a.txt"][0])
        self.assertEqual(names.index("b.txt") < names.index("a.txt"), "b.txt" in copied)

    def test_a_full_disk_leaves_no_partial_copy_and_keeps_the_source(self):
        if small_drive is None:
            self.skipTest("no small file system can be mounted here")
        self.lower_to("f:", [])
        self.main.click(UPPER_CHECK)
        self.select(["big.dat"])
        dialog = self.open_dialog(MOVE, "Move")
        dialog.press(103)
        problems = Window(session, "Move problems").wait()
        self.assertIn("Unable to write f:\\big.dat", [t for ts in problems.child_texts().values() for t in ts])
        problems.press(1)
        problems.wait_gone()
        self.finish(dialog, 104)
        self.assertEqual([], os.listdir(small_drive))
        self.assertEqual(self.source_tree, read_tree(self.src))


class MoveTest(OperationCase):
    def test_moves_files_and_a_tree_and_keeps_what_refuses_to_go(self):
        names = self.select(["a.txt", "big.dat", "sub"])
        dialog = self.open_dialog(MOVE, "Move")
        self.assertEqual(names, dialog.texts(101))
        self.assertEqual(names, dialog.texts(102))
        self.assertEqual(self.count_line(names), dialog.text(100))
        self.shoot(dialog, "dialog-move.png")
        self.finish(dialog, 103)
        expected = {n: v for n, v in self.source_tree.items() if n in names or n.startswith("sub/")}
        self.assertEqual(expected, read_tree(self.dst))
        # The read-only file of the tree stays, and so does its directory.
        left = {n: v for n, v in self.source_tree.items() if n not in names and not n.startswith("sub/")}
        left["sub"] = None
        left["sub/locked.txt"] = self.source_tree["sub/locked.txt"]
        self.assertEqual(left, read_tree(self.src))


class DeleteTest(OperationCase):
    def test_deletes_files_and_a_tree_leaving_read_only_files(self):
        names = self.select(["a.txt", "ro.txt", "sub"])
        dialog = self.open_dialog(DELETE, "Delete")
        self.assertEqual("d:\\src", dialog.text(105))
        self.assertEqual(names, dialog.texts(103))
        self.assertEqual(self.count_line(names), dialog.text(100))
        self.shoot(dialog, "dialog-delete.png")
        self.finish(dialog, 101)
        left = {n: v for n, v in self.source_tree.items() if n not in ("a.txt", "sub") and not n.startswith("sub/")}
        left["sub"] = None
        left["sub/locked.txt"] = self.source_tree["sub/locked.txt"]
        self.assertEqual(left, read_tree(self.src))
        self.assertNotIn("a.txt", self.main.texts(UPPER_FILES))

    def test_cancel_changes_nothing(self):
        self.select(["a.txt", "sub"])
        dialog = self.open_dialog(DELETE, "Delete")
        self.finish(dialog, 102)
        self.assertEqual(self.source_tree, read_tree(self.src))

    def settle(self, title):
        """Waits for the dialog of an operation to go, closing the box of
        problems it may show."""
        deadline = time.time() + 120
        while time.time() < deadline:
            try:
                box = Window(session, title + " problems").wait(1)
                box.press(1)
                box.wait_gone()
            except ProbeError:
                pass
            try:
                Window(session, title).wait_gone(1)
                return
            except ProbeError:
                pass
        self.fail("%s never ends" % title)

    def test_a_host_name_with_a_backslash_names_nothing_outside(self):
        # "..\\a.txt" in a path would be a.txt of the parent directory.
        for name in ("..\\a.txt", "..\\..\\b.txt", "deeper\\two.txt"):
            with open(os.path.join(self.src, "sub", name), "wb") as out:
                out.write(b"a host name")
        self.main.command(CONFIRM_NONE)
        outside = sorted(n for n in self.source_tree if not n.startswith("sub"))
        two = self.source_tree["sub/deeper/two.txt"]
        for command, title in ((COPY, "Copy"), (MOVE, "Move"), (DELETE, "Delete")):
            self.select(["sub"])
            self.main.click(command)
            self.settle(title)
            tree = read_tree(self.src)
            self.assertEqual(outside, sorted(n for n in tree if not n.startswith("sub")), title)
            self.assertEqual(two, tree.get("sub/deeper/two.txt", two), title)
            self.assertEqual([], [n for n in (os.path.join(self.dst, "a.txt"), os.path.join(self.dst, "..", "b.txt"),
                                              os.path.join(self.dst, "sub", "deeper", "two.txt"))
                                  if os.path.exists(n) and open(n, "rb").read() == b"a host name"], title)

    def test_the_parent_line_is_no_name_to_act_on(self):
        # ".." gives an empty name; deleting it must not take the Source
        # directory with it.
        self.main.command(CONFIRM_NONE)
        self.select(["  "])
        self.main.click(DELETE)
        Window(session, "Delete").wait_gone()
        self.assertEqual(self.source_tree, read_tree(self.src))


if __name__ == "__main__":
    unittest.main()
