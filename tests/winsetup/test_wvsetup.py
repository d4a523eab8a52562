"""End-to-end tests of wvsetup under Wine: the commands it sends to the
Program Manager for a description, the acknowledgements and a refusal, a
second server, a missing or refused description, ending Windows, and the
group that Wine's own Program Manager service makes of the shipped
description.

Our Program Manager stand-in (server/progman_server.cpp) records every step
in progman.log beside itself. Wine's desktop answers for "PROGMAN" too;
the stand-in's window lies above it, so the stand-in answers first and
Wine's service is turned away like any further server."""

import os
import shutil
import subprocess
import time
import unittest

from harness import Window, WineSession

BUILD = os.environ.get("VESK_WIN_BUILD", "build-win")
PROBE = os.environ.get("VESK_PROBE", os.path.join(BUILD, "tests-win", "vprobe.exe"))
SERVER = os.environ.get("VESK_PROGMAN_SERVER", os.path.join(BUILD, "tests-winsetup", "progman.exe"))
ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SHIPPED = os.path.join(ROOT, "distribution", "wvsetup.inf")

TEXT = 0xFFFF  # the text of a message box
PLEASE_WAIT = "Please wait while Orvandel\n       is being installed in Windows."
COMPLETED = "Install has successfully completed\n  the installation of Orvandel for Windows."
NOT_ADDED = ("Install has successfully installed\n  all Orvandel software, but could not add\n"
             "  the application to the Program Manager.")
REINSTALL = "  Please reinstall the windows version of\n  Orvandel."

session = None


def setUpModule():
    global session
    session = WineSession([os.path.join(BUILD, "winsetup", "wvsetup.exe"), SERVER, PROBE])
    session.start()


def tearDownModule():
    if session is not None:
        session.stop()


def inf(*lines):
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def running_installers():
    """Processes of this session's prefix running wvsetup.exe."""
    wanted = ("WINEPREFIX=" + session.prefix).encode()
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if b"wvsetup.exe" not in f.read().lower():
                    continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
        except OSError:
            continue
        found.append(pid)
    return found


def eventually(condition, seconds=60):
    deadline = time.time() + seconds
    while not condition():
        if time.time() > deadline:
            return False
        time.sleep(0.1)
    return True


class Outcome:
    def __init__(self):
        self.texts = []      # message box texts, in order
        self.log = []        # the stand-ins' lines, "ready" lines left out
        self.running = []    # stand-ins still running after wvsetup ended


class WvsetupCase(unittest.TestCase):
    def setUp(self):
        # What a test starts ends with it, however it ends: a setup or a
        # server left running would answer the next test's.
        before = list(session.programs)
        self.addCleanup(lambda: [session.end_program(p) for p in list(session.programs) if p not in before])
        self.directory = os.path.join(session.prefix, "drive_c", "vesk")
        self.log_path = os.path.join(self.directory, "progman.log")
        for name in ("progman.log", "progman.ini", "wvsetup.inf"):
            path = os.path.join(self.directory, name)
            if os.path.exists(path):
                os.remove(path)

    def read_log(self):
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path, encoding="latin-1") as log:
            return log.read().splitlines()

    def start_server(self, label):
        process = subprocess.Popen(["wine", "c:\\vesk\\progman.exe", label], env=session.env,
                                   cwd=session.root, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session.programs.append(process)
        self.assertTrue(eventually(lambda: label + " ready" in self.read_log()), "%s never came up" % label)
        return process

    def run_setup(self, description=None, servers=("pm",), refuse=0):
        if description is not None:
            with open(os.path.join(self.directory, "wvsetup.inf"), "wb") as out:
                out.write(description)
        if refuse:
            with open(os.path.join(self.directory, "progman.ini"), "w") as out:
                out.write("[Server]\r\nRefuse=%d\r\n" % refuse)
        started = [self.start_server(label) for label in servers]
        outcome = Outcome()
        # One installation at a time: a new one that finds the last still
        # ending (slowly, on a busy machine) goes without a word.
        self.assertTrue(eventually(lambda: not running_installers()), "an earlier wvsetup is still running")
        setup = session.start_program("wvsetup.exe", "d:\\")
        first = Window(session, "Orvandel Install").wait()
        outcome.texts.append(first.child_texts()[TEXT][0])
        first.press(1)
        first.wait_gone()
        last = Window(session, "Install").wait()
        outcome.texts.append(last.child_texts()[TEXT][0])
        last.press(1)
        setup.wait(timeout=60)
        session.programs.remove(setup)
        # Ending Windows ends them, on a busy machine maybe slowly; when the
        # last message says Windows goes on, they are still there.
        ends_windows = outcome.texts[-1] in (COMPLETED, NOT_ADDED)
        for process in started:
            try:
                process.wait(timeout=60 if ends_windows else 5)
            except subprocess.TimeoutExpired:
                outcome.running.append(process)
                session.end_program(process)
        outcome.log = [line for line in self.read_log() if not line.endswith(" ready")]
        return outcome


class CommandsTest(WvsetupCase):
    def test_the_shipped_description_makes_the_vesk_group(self):
        with open(SHIPPED, "rb") as shipped:
            outcome = self.run_setup(shipped.read())
        self.assertEqual([PLEASE_WAIT, COMPLETED], outcome.texts)
        self.assertEqual([
            "pm initiate",
            "pm execute [CreateGroup(Vesk Desktop,vesk.grp)] ack",
            "pm execute [AddItem(C:\\vesk\\.\\wvesk.exe,Vesk for Windows,C:\\vesk\\.\\wvesk.exe,0)] ack",
            "pm execute [AddItem(C:\\vesk\\.\\wseekr.exe,Vesk Finder,C:\\vesk\\.\\wseekr.exe,0)] ack",
            "pm terminate",
            "pm end session",
        ], outcome.log)
        self.assertEqual([], outcome.running)

    def test_no_group_file_and_items_without_icon_fields(self):
        outcome = self.run_setup(inf(
            "[Apps]", "DefPMGroup=,Tools", "[Dirs]", "1=BIN", "2=ICONS",
            "[Files]", "Alpha,a.exe,1,1,y", "Beta,b.exe,1,1,y", "Icons,icons.dll,2,1,n",
            "[PM Info]", "a.exe,Alpha", "b.exe,Beta,icons.dll,3"))
        self.assertEqual([PLEASE_WAIT, COMPLETED], outcome.texts)
        self.assertEqual([
            "pm initiate",
            "pm execute [CreateGroup(Tools)] ack",
            "pm execute [AddItem(C:\\vesk\\BIN\\a.exe,Alpha,C:\\vesk\\BIN\\a.exe,0)] ack",
            "pm execute [AddItem(C:\\vesk\\BIN\\b.exe,Beta,C:\\vesk\\ICONS\\icons.dll,3)] ack",
            "pm terminate",
            "pm end session",
        ], outcome.log)

    def test_a_refused_command_skips_the_rest_and_still_ends_windows(self):
        outcome = self.run_setup(inf(
            "[Apps]", "DefPMGroup=t.grp,Tools", "[Dirs]", "1=.",
            "[Files]", "A,a.exe,1,1,y", "B,b.exe,1,1,y", "C,c.exe,1,1,y",
            "[PM Info]", "a.exe,A", "b.exe,B", "c.exe,C"), refuse=2)
        self.assertEqual([PLEASE_WAIT, NOT_ADDED], outcome.texts)
        self.assertEqual([
            "pm initiate",
            "pm execute [CreateGroup(Tools,t.grp)] ack",
            "pm execute [AddItem(C:\\vesk\\.\\a.exe,A,C:\\vesk\\.\\a.exe,0)] refused",
            "pm terminate",
            "pm end session",
        ], outcome.log)

    def test_a_refused_group_adds_no_items(self):
        outcome = self.run_setup(inf(
            "[Apps]", "DefPMGroup=t.grp,Tools", "[Dirs]", "1=.", "[Files]", "A,a.exe,1,1,y",
            "[PM Info]", "a.exe,A"), refuse=1)
        self.assertEqual([PLEASE_WAIT, NOT_ADDED], outcome.texts)
        self.assertEqual(["pm initiate", "pm execute [CreateGroup(Tools,t.grp)] refused", "pm terminate",
                          "pm end session"], outcome.log)

    def test_a_further_server_is_turned_away(self):
        outcome = self.run_setup(inf(
            "[Apps]", "DefPMGroup=,Tools", "[Dirs]", "1=.", "[Files]", "A,a.exe,1,1,y",
            "[PM Info]", "a.exe,A"), servers=("one", "two"))
        self.assertEqual([PLEASE_WAIT, COMPLETED], outcome.texts)
        chosen = [label for label in ("one", "two") if label + " execute [CreateGroup(Tools)] ack" in outcome.log]
        self.assertEqual(1, len(chosen), outcome.log)
        other = "two" if chosen == ["one"] else "one"
        # The one turned away hears nothing but the end of its conversation.
        self.assertEqual([other + " initiate", other + " terminate", other + " end session"],
                         [line for line in outcome.log if line.startswith(other + " ")])
        self.assertEqual([chosen[0] + " initiate",
                          chosen[0] + " execute [CreateGroup(Tools)] ack",
                          chosen[0] + " execute [AddItem(C:\\vesk\\.\\a.exe,A,C:\\vesk\\.\\a.exe,0)] ack",
                          chosen[0] + " terminate",
                          chosen[0] + " end session"],
                         [line for line in outcome.log if line.startswith(chosen[0] + " ")])


class DescriptionTest(WvsetupCase):
    def test_a_missing_description_leaves_windows_running(self):
        outcome = self.run_setup(None)
        self.assertEqual([PLEASE_WAIT, "The C:\\vesk\\wvsetup.INF file cannot be found.\n" + REINSTALL],
                         outcome.texts)
        self.assertEqual([], outcome.log)
        self.assertEqual(1, len(outcome.running))

    def test_a_description_that_cannot_be_placed_is_refused_before_any_command(self):
        outcome = self.run_setup(inf(
            "[Apps]", "DefPMGroup=,Tools", "[Dirs]", "1=.", "[Files]", "A,a.exe,1,1,y",
            "[PM Info]", "a.exe,A", "z.exe,Z"))
        self.assertEqual([PLEASE_WAIT, "The C:\\vesk\\wvsetup.INF file cannot be used:\n"
                          "  the program or icon file of line 9\n  has no [Files] entry with a [Dirs] path.\n"
                          + REINSTALL], outcome.texts)
        self.assertEqual([], outcome.log)
        self.assertEqual(1, len(outcome.running))

    def test_a_group_without_comma_is_refused(self):
        outcome = self.run_setup(inf("[Apps]", "DefPMGroup=Tools"))
        self.assertEqual([PLEASE_WAIT, "The C:\\vesk\\wvsetup.INF file cannot be used:\n"
                          "  it names no Program Manager group\n  (DefPMGroup=group file,group name).\n"
                          + REINSTALL], outcome.texts)
        self.assertEqual([], outcome.log)


class WineProgramManagerTest(WvsetupCase):
    def test_wine_makes_the_group_of_the_shipped_description(self):
        # Wine's shell keeps Program Manager groups as Start Menu folders
        # with a shortcut per item; shortcuts need their programs.
        for name in ("wvesk.exe", "wseekr.exe"):
            shutil.copy(SERVER, os.path.join(self.directory, name))
        with open(SHIPPED, "rb") as shipped:
            outcome = self.run_setup(shipped.read(), servers=())
        self.assertEqual([PLEASE_WAIT, COMPLETED], outcome.texts)
        groups = [os.path.join(top, "Vesk Desktop") for top, dirs, _ in os.walk(os.path.join(session.prefix, "drive_c"))
                  if top.endswith(os.path.join("Start Menu", "Programs")) and "Vesk Desktop" in dirs]
        self.assertEqual(1, len(groups))
        self.assertTrue(eventually(lambda: sorted(os.listdir(groups[0])) == ["Vesk Finder.lnk",
                                                                             "Vesk for Windows.lnk"]),
                        os.listdir(groups[0]))

    def test_a_description_never_makes_a_command_of_its_own(self):
        # Unquoted, the first description would end its AddItem and create
        # a group "Evil" of its own.
        for name in ("a.exe", "b.exe"):
            shutil.copy(SERVER, os.path.join(self.directory, name))
        outcome = self.run_setup(inf(
            "[Apps]", "DefPMGroup=,Tools (old)", "[Dirs]", "1=.",
            "[Files]", "A,a.exe,1,1,y", "B,b.exe,1,1,y",
            "[PM Info]", "a.exe,A)][CreateGroup(Evil)][(", "b.exe,Bee (two)"), servers=())
        self.assertEqual([PLEASE_WAIT, COMPLETED], outcome.texts)
        tops = [top for top, _dirs, _files in os.walk(os.path.join(session.prefix, "drive_c"))
                if top.endswith(os.path.join("Start Menu", "Programs"))]
        self.assertEqual([], [top for top in tops if os.path.exists(os.path.join(top, "Evil"))])
        groups = [os.path.join(top, "Tools (old)") for top in tops if os.path.isdir(os.path.join(top, "Tools (old)"))]
        self.assertEqual(1, len(groups))
        self.assertTrue(eventually(lambda: sorted(os.listdir(groups[0])) == ["A)][CreateGroup(Evil)][(.lnk",
                                                                             "Bee (two).lnk"]),
                        os.listdir(groups[0]))


if __name__ == "__main__":
    unittest.main()
