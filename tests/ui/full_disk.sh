#!/usr/bin/env bash
# A file system of 200 KB for the window's session tests, which fill it to see what a full
# disk does when the window ends:
#
#   full_disk.sh mount DIR      # mounts it at DIR and marks it (DIR/small-disk)
#   full_disk.sh unmount DIR
#
# Mounting needs root, as in the test command's CI; without it nothing is mounted and those
# tests skip. Either way the script succeeds, so the tests that do not need it run.
set -u
what=$1 dir=$2
case $what in
    mount)
        mkdir -p "$dir"
        mountpoint -q "$dir" && umount "$dir"
        if [[ $(id -u) == 0 ]] &&
            mount -t tmpfs -o size=200k,mode=0777 lexiweave-small-disk "$dir" 2>/dev/null; then
            : >"$dir/small-disk"
            echo "a 200 KB file system is mounted at $dir"
        else
            echo "no small file system mounted (needs root): the full-disk tests skip"
        fi
        ;;
    unmount)
        mountpoint -q "$dir" && umount "$dir"
        rmdir "$dir" 2>/dev/null
        ;;
esac
exit 0
