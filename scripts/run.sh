#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Quillmark and starts it. Arguments
# are passed to the program (for example a file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default
cmake --build --preset default --target quillmark quillmark-drivesim
exec build/default/bin/quillmark "$@"
