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
# The threads under ThreadSanitizer: the trace library's, and the GUI-free
# half of the workers that hand results to the GUI thread (the windows'
# polls, the connection check, a capture's drive check, a drive command).
# Only the GUI-free libraries and cores, the simulator and these tests are
# built, so it stays within the CI budget. Any report fails the run.
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan -j "$(nproc)" -LE case
