#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a shell command as root inside ROOT under a throw-away layer, in mount and process
# namespaces of its own, so that nothing it does stays in ROOT or reaches the machine. Each
# --bind DIR:PATH shows the machine's folder DIR at PATH inside (read-only with --bind-ro). The
# command runs with a clean environment in /, and its exit code is this script's.
# Usage: in-root.sh [--bind DIR:PATH | --bind-ro DIR:PATH]... ROOT COMMAND
set -euo pipefail
binds=()
while [ "${1:-}" = --bind ] || [ "${1:-}" = --bind-ro ]; do
  binds+=("$1" "$2")
  shift 2
done
root=$1 command=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quendra-root.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/upper" "$work/scratch" "$work/root"
unshare --mount --pid --fork --kill-child bash -euc '
  root=$1 work=$2 command=$3
  shift 3
  mount --make-rprivate /
  merged=$work/root
  mount -t overlay overlay -o "lowerdir=$root,upperdir=$work/upper,workdir=$work/scratch" "$merged"
  mount -t proc proc "$merged/proc"
  mount --rbind /dev "$merged/dev"
  mount --rbind /sys "$merged/sys"
  mount -t tmpfs tmpfs "$merged/tmp"
  cp /etc/resolv.conf "$merged/etc/resolv.conf"
  while [ $# -gt 0 ]; do
    mode=$1 dir=${2%%:*} path=${2#*:}
    shift 2
    mkdir -p "$merged$path"
    mount --bind "$dir" "$merged$path"
    [ "$mode" = --bind ] || mount -o remount,bind,ro "$merged$path"
  done
  exec env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
    chroot "$merged" bash -euc "cd / && $command"
' - "$root" "$work" "$command" "${binds[@]}"
