#!/usr/bin/env bash
# scripts/run, in a copy of the checkout whose build and cmake are stand-ins that
# note their arguments: the time service must get the game's --data-dir, or the
# game finds no certificate there and every time request fails.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build/tools" "$work/bin"
cp "$source_dir/scripts/run" "$work/scripts/run"
printf '#!/bin/sh\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho "$@" >"%s/server.args"\necho serving\nsleep 5\n' "$work" >"$work/build/tools/screwpuzzle-timeserver"
printf '#!/bin/sh\necho "$@" >"%s/game.args"\n' "$work" >"$work/build/screwpuzzle"
chmod +x "$work/bin/cmake" "$work/build/tools/screwpuzzle-timeserver" "$work/build/screwpuzzle"
check() {
  local expected=$1; shift
  rm -f "$work/server.args"
  PATH="$work/bin:$PATH" "$work/scripts/run" "$@"
  local got; got=$(cat "$work/server.args")
  [[ $got == "$expected" ]] || { echo "run $*: the service got \"$got\", expected \"$expected\""; exit 1; }
}
check "" --level 5
check "--data-dir /tmp/a folder" --level 5 --data-dir "/tmp/a folder"
check "--data-dir /tmp/b" --data-dir /tmp/a --data-dir /tmp/b
echo "the time service shares the game's data folder"
