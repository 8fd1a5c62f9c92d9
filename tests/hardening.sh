#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# hardening-check on the built program: PIE, stack protector, full RELRO with BIND_NOW. Fortified
# libc calls are checked on a probe built with the same flags, since quendra makes no libc call
# whose buffer size the compiler knows. Control flow protection is not among Debian 12's
# hardening flags and is not asked for.
# Usage: hardening.sh PROGRAM PROBE
set -euo pipefail
program=$1 probe=$2
fail=0
hardening-check --nocfprotection --nofortify "$program" || fail=1
hardening-check --nocfprotection "$probe" || fail=1
exit "$fail"
