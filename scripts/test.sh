#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quillmark under AddressSanitizer
# and UndefinedBehaviorSanitizer, runs every test program whole in a random
# order (the tests registered one by one, label "case", are left to
# developers), runs the trace library's
# tests under ThreadSanitizer, and checks that the
# program builds as scripts/run.sh builds it. The format and include-circle
# checks come first, so such a slip fails in seconds rather than after the
# build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
python3 scripts/check-include-cycles.py
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)" -LE case
# The trace library's threads under ThreadSanitizer: only the GUI-free
# libraries, the simulator and their thread tests, so it stays within the CI
# budget. Any report fails the run.
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan -j "$(nproc)" -LE case
# The optimised build of the program, as scripts/run.sh makes it: some
# warnings (and so -Werror failures) appear only with optimisation on.
cmake --preset default
cmake --build --preset default --target quillmark quillmark-drivesim
