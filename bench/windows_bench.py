#!/usr/bin/env python3
"""Benchmarks of the Windows programs under Wine, each beside its peer in
one run, with the ratio:

  copy     wvesk copying a tree of 2 000 files (500 MB) between its panes,
           against `cp -r` of the same host directories (throughput ratio,
           wvesk / cp: 1.0 is as fast as cp)
  search   wseekr searching a tree of 100 000 files with subdirectories,
           against `find -name` with the same pattern (time ratio,
           wseekr / find: 1.0 is as fast as find)
  done     how long Done takes to end wseekr in the middle of that search

    windows_bench.py --build build-win --probe build-win/tests-win/vprobe.exe [--runs N]
                     [--files N] [--megabytes N] [--search-files N]

Run by bench/windows.sh, which builds the programs first. It asserts
nothing; it prints figures.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "win"))

from harness import ProbeError, Window, WineSession  # noqa: E402

MAIN = "Vesk for Windows"
FINDER = "Vesk File Find"


def make_copy_tree(root, files, megabytes):
    """files files of together megabytes MB, 50 to a directory."""
    size = megabytes * 1000 * 1000 // files
    block = os.urandom(size)
    for n in range(files):
        directory = os.path.join(root, "d%03d" % (n // 50))
        os.makedirs(directory, exist_ok=True)
        with open(os.path.join(directory, "f%04d.dat" % n), "wb") as out:
            out.write(block)


def make_search_tree(root, files):
    """files empty files, 200 to a directory, two levels deep; half of
    them match *.txt."""
    for n in range(files):
        directory = os.path.join(root, "g%02d" % (n // 20000), "d%03d" % (n // 200 % 100))
        os.makedirs(directory, exist_ok=True)
        open(os.path.join(directory, "f%05d.%s" % (n, "txt" if n % 2 else "dat")), "wb").close()


def timed(action):
    start = time.perf_counter()
    action()
    return time.perf_counter() - start


def wait_until(condition, seconds=600, pause=0.002):
    deadline = time.time() + seconds
    while not condition():
        if time.time() > deadline:
            raise RuntimeError("timed out")
        time.sleep(pause)


def exists(session, title):
    code, _out, _err = session.run_probe("state", "#32770", title)
    return code == 0


def figure(name, program, value, unit, runs, extra=""):
    print("%-8s %-8s %10.3f %-4s  (median of %d)%s" % (name, program, value, unit, runs, extra))


def bench_copy(session, args):
    source = os.path.join(session.drives["d"], "tree")
    host_target = os.path.join(session.drives["e"], "cp")
    wine_target = os.path.join(session.drives["e"], "tree")
    process = session.start_program("wvesk.exe", "d:\\")
    main = Window(session, MAIN).wait()
    main.command(302)  # Confirm None: Copy copies as soon as it opens
    main.click_item(105, 0)  # the lower pane to e:\
    drives = main.texts(100)
    main.choose(100, [i for i, t in enumerate(drives) if t.startswith("e:")][0])
    main.click(114)

    def copy_with_wvesk():
        lines = main.texts(106)
        main.click_item(106, lines.index("tree"))
        main.press(403, wait=False)
        wait_until(lambda: exists(session, "Copy"), 30)
        wait_until(lambda: not exists(session, "Copy"))

    def copy_with_cp():
        subprocess.run(["cp", "-r", source, host_target], check=True)

    times = {"wvesk": [], "cp": []}
    for run in range(args.runs + 1):  # the first round warms the caches
        for name, action, target in (("wvesk", copy_with_wvesk, wine_target), ("cp", copy_with_cp, host_target)):
            shutil.rmtree(target, ignore_errors=True)
            subprocess.run(["sync"])
            took = timed(action)
            if run > 0:
                times[name].append(took)
    same = subprocess.run(["diff", "-r", "-q", source, wine_target], stdout=subprocess.DEVNULL).returncode == 0
    main.command(400)
    process.wait(timeout=30)
    megabytes = args.megabytes
    wvesk, cp = statistics.median(times["wvesk"]), statistics.median(times["cp"])
    figure("copy", "wvesk", megabytes / wvesk, "MB/s", args.runs, "" if same else "  COPY DIFFERS")
    figure("copy", "cp -r", megabytes / cp, "MB/s", args.runs)
    print("copy     ratio    %10.2f       (wvesk throughput / cp throughput)" % (cp / wvesk))


def bench_search(session, args):
    host_root = os.path.join(session.drives["e"], "search")
    process = session.start_program("wseekr.exe", "e:\\")
    finder = Window(session, FINDER).wait()
    finder.settext(102, "*.txt")
    finder.settext(209, "\\search\\")
    finder.press(106)

    found = {}

    def search_with_wseekr():
        finder.press(104, wait=False)
        wait_until(lambda: finder.text(504) == "Searching...", 30, 0.0005)
        wait_until(lambda: finder.text(504) == " " * 67)
        found["wseekr"] = int(finder.text(105))

    def search_with_find():
        result = subprocess.run(["find", host_root, "-name", "*.txt"], check=True, stdout=subprocess.PIPE)
        found["find"] = result.stdout.count(b"\n")

    times = {"wseekr": [], "find": []}
    for run in range(args.runs + 1):
        for name, action in (("wseekr", search_with_wseekr), ("find", search_with_find)):
            took = timed(action)
            if run > 0:
                times[name].append(took)

    # Done in the middle of a search: how long until the finder has left the
    # screen. (Wine without a window manager takes seconds more to take
    # each top-level window down; that is not the program's time.)
    finder.press(104, wait=False)
    wait_until(lambda: finder.text(504) == "Searching...", 30, 0.0005)
    start = time.perf_counter()
    session.probe("command", "#32770", FINDER, 108, "nowait")
    wait_until(lambda: session.run_probe("state", "#32770", FINDER)[1].split()[:1] != ["1"], 30, 0.0005)
    done = time.perf_counter() - start
    process.wait(timeout=30)

    wseekr, find = statistics.median(times["wseekr"]), statistics.median(times["find"])
    note = "" if found.get("wseekr") == found.get("find") else "  FOUND %s, find %s" % (found.get("wseekr"),
                                                                                        found.get("find"))
    figure("search", "wseekr", wseekr, "s", args.runs, "  %d hits of %d files%s" % (found["wseekr"], args.search_files,
                                                                                      note))
    figure("search", "find", find, "s", args.runs)
    print("search   ratio    %10.2f       (wseekr time / find time)" % (wseekr / find))
    print("done     wseekr   %10.1f ms    (Done in the middle of the search until the finder has gone)"
          % (done * 1000))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--megabytes", type=int, default=500)
    parser.add_argument("--search-files", type=int, default=100000)
    args = parser.parse_args()
    files = [os.path.join(args.build, "winfiles", "wvesk.exe"), os.path.join(args.build, "winfind", "wseekr.exe"),
             os.path.join(args.build, "platform", "bwcc", "bwcc.dll"), args.probe]
    session = WineSession(files)
    try:
        print("preparing %d files of %d MB and %d files to search ..." % (args.files, args.megabytes,
                                                                          args.search_files))
        make_copy_tree(os.path.join(session.drives["d"], "tree"), args.files, args.megabytes)
        make_search_tree(os.path.join(session.drives["e"], "search"), args.search_files)
        session.start()
        bench_copy(session, args)
        bench_search(session, args)
    except ProbeError as error:
        print("failed: %s" % error)
        return 1
    finally:
        session.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
