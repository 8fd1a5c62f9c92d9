#!/usr/bin/env bash
# Builds everything and runs every test: the in-process tests and those on a real X server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh"
cd "$top/build"
ctest --output-on-failure --timeout 300
bash "$top/scripts/sanitize.sh"
