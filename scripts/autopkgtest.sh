#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the package's autopkgtest (debian/tests) on this machine, with autopkgtest's null server:
# the package that the debian_package test built goes in with the tests' dependencies, is tested
# as installed and is removed again afterwards.
# Usage: autopkgtest.sh BUILD_DIR
set -euo pipefail
changes=$(echo "$1"/tests/debian_package/quendra_*_"$(dpkg --print-architecture)".changes)
[ -f "$changes" ] || { echo "no package built: the debian_package test makes it" >&2; exit 1; }
trap 'apt-get purge -y -q quendra >/dev/null 2>&1 || true' EXIT
autopkgtest "$changes" -- null
