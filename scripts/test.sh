#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quillmark under AddressSanitizer
# and UndefinedBehaviorSanitizer, runs every test program whole in a random
# order (the tests registered one by one, label "case", are left to
# developers), and runs the thread tests (the trace library's and the
# workers' hand-offs) under ThreadSanitizer. The optimised build that
# scripts/run.sh makes does not treat warnings as errors, so it needs no
# check of its own here; the sanitizer builds compile the same sources with
# every warning an error. The format, include-circle and
# language-pack checks come first, so such a slip fails in seconds rather
# than after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
python3 scripts/check-include-cycles.py
python3 scripts/check-language-pack.py
cmake --preset asan
cmake --build --preset asan
# Each program runs once: a failure fails the run, with no second try that
# could hide a fault which shows only now and then.
ctest --preset asan -j "$(nproc)" -LE case
# The trace library's threads under ThreadSanitizer: only the GUI-free
# libraries, the simulator and their thread tests, so it stays within the CI
# budget. Any report fails the run.
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan -j "$(nproc)" -LE case
