#!/usr/bin/env python3
"""Runs the end-to-end tests of wvsetup under Wine.

    run_tests.py --build build-win --probe vprobe.exe --server progman.exe [-k PATTERN]

Uses the Wine harness of tests/win. Prints unittest's report and a closing
line "N passed, N failed, N skipped".
"""

import argparse
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("-k", dest="pattern", action="append", default=[])
    args = parser.parse_args()
    os.environ["VESK_WIN_BUILD"] = os.path.abspath(args.build)
    os.environ["VESK_PROBE"] = os.path.abspath(args.probe)
    os.environ["VESK_PROGMAN_SERVER"] = os.path.abspath(args.server)
    sys.path.insert(0, HERE)
    sys.path.insert(0, os.path.join(HERE, "..", "win"))

    loader = unittest.TestLoader()
    if args.pattern:
        loader.testNamePatterns = ["*%s*" % p for p in args.pattern]
    suite = loader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    failed = len(result.failures) + len(result.errors)
    skipped = len(result.skipped)
    passed = result.testsRun - failed - skipped
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    # A pattern meant for the other Windows tests may match nothing here.
    return 0 if failed == 0 and (result.testsRun > 0 or args.pattern) else 1


if __name__ == "__main__":
    sys.exit(main())
