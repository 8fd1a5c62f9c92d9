#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the Debian release tested beside the machine's own: trixie (Debian 13) beside bookworm
# (Debian 12) and the other way round; nothing elsewhere.
case $(. /etc/os-release 2>/dev/null && echo "$VERSION_CODENAME") in
  bookworm) echo trixie ;;
  trixie) echo bookworm ;;
esac
