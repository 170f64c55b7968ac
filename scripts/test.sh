#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quillmark under AddressSanitizer
# and UndefinedBehaviorSanitizer, runs every test, and checks that the
# program builds as scripts/run.sh builds it. The format check comes first,
# so a format slip fails in seconds rather than after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
# The optimised build of the program, as scripts/run.sh makes it: some
# warnings (and so -Werror failures) appear only with optimisation on.
cmake --preset default
cmake --build --preset default --target quillmark quillmark-drivesim
