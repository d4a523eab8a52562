#!/usr/bin/env python3
"""Runs the end-to-end tests of the Windows programs under Wine.

    run_tests.py --build build-win --probe build-win/tests-win/vprobe.exe [--screenshot FILE] [-k PATTERN]

Prints unittest's report and a closing line "N passed, N failed".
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
    parser.add_argument("--screenshot", default="")
    parser.add_argument("-k", dest="pattern", action="append", default=[])
    args = parser.parse_args()
    os.environ["VESK_WIN_BUILD"] = os.path.abspath(args.build)
    os.environ["VESK_PROBE"] = os.path.abspath(args.probe)
    os.environ["VESK_SCREENSHOT"] = os.path.abspath(args.screenshot) if args.screenshot else ""
    sys.path.insert(0, HERE)

    loader = unittest.TestLoader()
    if args.pattern:
        loader.testNamePatterns = ["*%s*" % p for p in args.pattern]
    suite = loader.discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    failed = len(result.failures) + len(result.errors)
    skipped = len(result.skipped)
    passed = result.testsRun - failed - skipped
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 0 if failed == 0 and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
