"""A throwaway Wine world for the end-to-end tests of the Windows programs.

WineSession makes a fresh Wine prefix in a temporary directory, points its
drives at test directories, starts Xvfb on a free display and a persistent
wineserver, and runs the programs and the probe (vprobe.exe) under it.
Everything it starts is ended again by process id; the temporary
directory is removed.

The first session of a test run builds a template prefix; later sessions
start from a copy of it (the platform's DLLs linked, everything Wine may
write copied), which saves the prefix creation per test module. The probe
runs as one serving process per session.
"""

import atexit
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

DIALOG = "#32770"


_template = {"path": None}

# Files of the prefix that Wine never writes: the platform's programs and
# libraries. They are linked into each copy; all else is copied.
_LINKED = (".dll", ".exe", ".drv", ".sys", ".ocx", ".tlb", ".acm", ".cpl", ".ax", ".ds", ".msstyles", ".fon",
           ".ttf", ".nls")


def _link_or_copy(source, target):
    if source.lower().endswith(_LINKED):
        try:
            os.link(source, target)
            return target
        except OSError:
            pass
    return shutil.copy2(source, target)


def _build_prefix(env):
    """A fresh prefix with our settings and fonts, its server ended."""
    first = subprocess.Popen(["wineserver", "-f"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        subprocess.run(["wine", "wineboot", "-i"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
        for key, name, value in [
                # No window manager under Xvfb: Wine draws the captions, and
                # waits for none when a window goes (two seconds each else).
                ("HKCU\\Software\\Wine\\X11 Driver", "Decorated", "N"),
                ("HKCU\\Software\\Wine\\X11 Driver", "Managed", "N"),
                ("HKLM\\Software\\Wine\\Drives", "a:", "floppy")]:
            subprocess.run(["wine", "reg", "add", key, "/v", name, "/t", "REG_SZ", "/d", value, "/f"],
                           env=env, check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=60)
        # The registry reaches the disk when the server ends.
        subprocess.run(["wineserver", "-w"], env=env, timeout=120)
        first.wait(timeout=120)
    finally:
        _kill(first)
    fonts = os.path.join(env["WINEPREFIX"], "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    for name in os.listdir("/usr/share/wine/fonts"):
        target = os.path.join(fonts, name)
        if not os.path.exists(target):
            os.symlink(os.path.join("/usr/share/wine/fonts", name), target)


class ProbeError(Exception):
    pass


def _kill(process, sig=signal.SIGTERM, wait=5.0):
    """Ends a process we started, by its id, and reaps it."""
    if process is None or process.poll() is not None:
        return
    try:
        os.kill(process.pid, sig)
    except ProcessLookupError:
        return
    try:
        process.wait(timeout=wait)
    except subprocess.TimeoutExpired:
        os.kill(process.pid, signal.SIGKILL)
        process.wait(timeout=wait)


class WineSession:
    def __init__(self, files, screen="1024x768x24"):
        """files: the programs and DLLs copied to c:\\vesk (host paths)."""
        self.files = files
        self.screen = screen
        self.xvfb = None
        self.server = None
        self.programs = []
        self.prober = None
        self.env = None
        self.root = tempfile.mkdtemp(prefix="vesk-wine-")
        self.prefix = os.path.join(self.root, "prefix")
        os.makedirs(self.prefix)
        # The test drives; fill them before start(): Wine reads their volume
        # labels (.windows-label) when its services come up.
        self.drives = {
            "d": os.path.join(self.root, "disk_d"),
            "e": os.path.join(self.root, "disk_e"),
            # A floppy drive without a disk: its directory does not exist.
            "a": os.path.join(self.root, "no_floppy"),
        }
        os.makedirs(self.drives["d"])
        os.makedirs(self.drives["e"])

    # -- set-up and tear-down -------------------------------------------

    def start(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _start(self):
        self._start_display()
        self.env = dict(os.environ)
        self.env.update({
            "WINEPREFIX": self.prefix,
            "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "winemenubuilder.exe=d;mscoree=;mshtml=",
            "DISPLAY": self.display,
            "TZ": "UTC",
            "LANG": "C",
            "LC_ALL": "C",
        })
        self._make_prefix()
        self.server = subprocess.Popen(["wineserver", "-f", "-p"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The first program brings up Wine's own services, which live on with
        # its standard handles: give them none of ours.
        subprocess.run(["wine", "c:\\vesk\\vprobe.exe", "windows"], env=self.env, timeout=120,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._start_prober()

    def _start_prober(self):
        self.probe_buffer = b""
        self.prober = subprocess.Popen(["wine", "c:\\vesk\\vprobe.exe", "serve"], env=self.env,
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def _start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.time() + 15
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def _make_prefix(self):
        if not _template["path"]:
            template = tempfile.mkdtemp(prefix="vesk-wine-template-")
            atexit.register(shutil.rmtree, template, True)
            env = dict(self.env)
            env["WINEPREFIX"] = os.path.join(template, "prefix")
            _build_prefix(env)
            _template["path"] = env["WINEPREFIX"]
        shutil.rmtree(self.prefix)
        shutil.copytree(_template["path"], self.prefix, symlinks=True, copy_function=_link_or_copy)
        devices = os.path.join(self.prefix, "dosdevices")
        os.remove(os.path.join(devices, "z:"))
        for letter, path in self.drives.items():
            os.symlink(path, os.path.join(devices, letter + ":"))
        program_dir = os.path.join(self.prefix, "drive_c", "vesk")
        os.makedirs(program_dir)
        for path in self.files:
            shutil.copy(path, program_dir)

    def stop(self):
        if self.prober is not None:
            _kill(self.prober, signal.SIGKILL)
            self.prober = None
        for process in self.programs:
            _kill(process, signal.SIGKILL)
        self.programs = []
        if self.server is not None and self.server.poll() is None:
            # Ends the Wine processes of this prefix (Wine's own services),
            # then the server itself.
            subprocess.run(["wineserver", "-k"], env=self.env, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _kill(self.server)
        self.server = None
        _kill(self.xvfb)
        self.xvfb = None
        if self.root:
            shutil.rmtree(self.root, ignore_errors=True)
            self.root = None

    # -- files ------------------------------------------------------------

    def host_path(self, dos_path):
        """The host path of a test drive's DOS path (d:\\dos -> .../disk_d/dos)."""
        letter = dos_path[0].lower()
        rest = dos_path[3:].replace("\\", "/")
        return os.path.join(self.drives[letter], rest)

    # -- programs ---------------------------------------------------------

    def start_program(self, name, cwd_dos, env=None):
        process = subprocess.Popen(["wine", "c:\\vesk\\" + name], cwd=self.host_path(cwd_dos),
                                   env=dict(self.env, **(env or {})),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.programs.append(process)
        return process

    def end_program(self, process):
        _kill(process, signal.SIGKILL)
        if process in self.programs:
            self.programs.remove(process)

    def run_probe(self, *args, timeout=60):
        """(exit code, output, errors) of one probe command, run by the
        serving probe."""
        words = [str(a) for a in args]
        if any("\t" in w or "\n" in w for w in words):
            raise ProbeError("probe arguments cannot hold tabs or line breaks")
        self.prober.stdin.write(("\t".join(words) + "\n").encode("latin-1"))
        self.prober.stdin.flush()
        deadline = time.time() + timeout
        output, errors = [], []
        descriptor = self.prober.stdout.fileno()
        while True:
            while b"\n" not in self.probe_buffer:
                ready, _, _ = select.select([descriptor], [], [], max(0.0, deadline - time.time()))
                chunk = os.read(descriptor, 65536) if ready else b""
                if not chunk:
                    # Stuck or gone: a new probe for the next command.
                    _kill(self.prober, signal.SIGKILL)
                    self._start_prober()
                    raise ProbeError("vprobe %s: no answer" % " ".join(words))
                self.probe_buffer += chunk
            line, self.probe_buffer = self.probe_buffer.split(b"\n", 1)
            text = line.decode("latin-1").rstrip("\r")
            if text.startswith("@@end "):
                return int(text[6:]), "".join(text + "\n" for text in output), "\n".join(errors)
            if text.startswith("@@error "):
                errors.append(text[8:])
            else:
                output.append(text)

    def probe(self, *args, check=True, timeout=60):
        code, out, errors = self.run_probe(*args, timeout=timeout)
        if check and code != 0:
            raise ProbeError("vprobe %s: %s" % (" ".join(str(a) for a in args), errors))
        return out

    def screenshot(self, path, crop=None):
        """The whole screen, or the rectangle (left, top, right, bottom)."""
        shot = os.path.join(self.root, "screen.png")
        subprocess.run(["import", "-display", self.display, "-window", "root", shot], check=True, timeout=60)
        if crop is None:
            shutil.copy(shot, path)
        else:
            left, top, right, bottom = crop
            subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                            "+repage", path], check=True, timeout=60)


_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\"}


def _unescape(text):
    """The probe's escapes undone in one pass, so that a backslash before
    an n stays a backslash and an n."""
    return re.sub(r"\\(.)", lambda m: _ESCAPES.get(m.group(1), m.group(0)), text)


class Window:
    """Reads and operates one top-level window through the probe."""

    def __init__(self, session, title, class_name=DIALOG):
        self.session = session
        self.title = title
        self.class_name = class_name

    def _probe(self, command, *args, check=True):
        return self.session.probe(command, self.class_name, self.title, *args, check=check)

    def wait(self, seconds=20):
        self._probe("wait", seconds)
        return self

    def wait_gone(self, seconds=10):
        self._probe("gone", seconds)

    def items(self, control):
        """[(text, low, high, selected)] of a list or combo box."""
        rows = []
        for line in self._probe("items", control).split("\n"):
            if not line:
                continue
            index, low, high, selected, text = line.split("\t", 4)
            rows.append((text, int(low), int(high), int(selected)))
        return rows

    def count(self, control):
        return int(self._probe("count", control))

    def texts(self, control):
        return [row[0] for row in self.items(control)]

    def selected(self, control):
        return [i for i, row in enumerate(self.items(control)) if row[3]]

    def text(self, control=0):
        return self._probe("text", control).rstrip("\n")

    def child_texts(self):
        result = {}
        for line in self._probe("texts").split("\n"):
            if line:
                ident, _cls, text = line.split("\t", 2)
                result.setdefault(int(ident), []).append(_unescape(text))
        return result

    def checked(self, control):
        return int(self._probe("checked", control))

    def rect(self, control=0):
        return tuple(int(v) for v in self._probe("rect", control).split())

    def click(self, control):
        self._probe("click", control)

    def click_item(self, control, index, double=False):
        if double:
            self._probe("click-item", control, index, "double")
        else:
            self._probe("click-item", control, index)

    def choose(self, control, index):
        self._probe("choose", control, index)

    def command(self, ident):
        self._probe("command", ident)

    def press(self, control, wait=True):
        if wait:
            self._probe("press", control)
        else:
            self._probe("press", control, "nowait")

    def syscommand(self, code):
        self._probe("syscommand", code)

    def state(self):
        """(visible, iconic)"""
        visible, iconic = self._probe("state").split()
        return int(visible), int(iconic)

    def move(self, x, y):
        self._probe("move", x, y)

    def focused(self):
        return int(self._probe("focused"))

    def settext(self, control, text):
        self._probe("settext", control, text)

    def select_all(self, control):
        self._probe("select-all", control)
