#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How long Palabrix takes to end after the last Yes of Exit, measured from outside: the program on a
# private Xvfb, the set-size OK, Alt+X, then Enter on "Really want to quit" (its Yes is the default
# button), timed from that key to the end of the process; ROUNDS fresh processes, each round's time and
# the median printed. With --sound a PulseAudio server with a null sink runs for the program, so the
# cues play on a sound output (pulseaudio must be installed); without it the program finds the sound
# server of the caller's XDG_RUNTIME_DIR, if any.
# Usage: bench/quit_watch.sh [--sound] [PROGRAM [ROUNDS]]    (default build/src/palabrix, 11 rounds)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sound=""
if [ "${1:-}" = --sound ]; then
  sound=1
  shift
fi
program=$(realpath "${1:-$here/../build/src/palabrix}")
rounds=${2:-11}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "quit_watch: $tool is not installed (tools/deps.sh installs it)" >&2; exit 1; }
done

. "$here/../tests/e2e/xvfb.sh"
work=$(mktemp -d)
pa=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$pa" ] && kill "$pa" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime" "$work/home"
export HOME="$work/home"
# A session's own runtime folder, where its sound server listens, unless this script starts a server.
if [ -n "$sound" ] || [ -z "${XDG_RUNTIME_DIR:-}" ]; then export XDG_RUNTIME_DIR="$work/runtime"; fi
start_xvfb "$work" -screen 0 1280x1024x24
export DISPLAY=$xvfb_display
if [ -n "$sound" ]; then
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --load=module-null-sink --load=module-native-protocol-unix \
    >"$work/pulseaudio.log" 2>&1 &
  pa=$!
  for _ in $(seq 100); do [ -S "$work/runtime/pulse/native" ] && break; sleep 0.05; done
  [ -S "$work/runtime/pulse/native" ] || { cat "$work/pulseaudio.log"; echo "quit_watch: no sound server" >&2; exit 1; }
fi

# The first window of `title` on show, or nothing after five seconds.
find_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.05
  done
  echo "$id"
}

times=()
for round in $(seq "$rounds"); do
  (cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
  pid=$!
  window=$(find_window "Palabrix QX7")
  [ -n "$window" ] || { cat "$work/program.log"; echo "quit_watch: no window" >&2; exit 1; }
  xdotool windowfocus --sync "$window"
  sleep 0.5  # the sound module and the start-up cue after the first paint
  xdotool key Return
  sleep 0.2
  xdotool key alt+x
  [ -n "$(find_window PALABRIX)" ] || { echo "quit_watch: Exit asked nothing" >&2; exit 1; }
  sleep 0.2
  yes=$(date +%s.%N)
  xdotool key Return
  wait "$pid" || { cat "$work/program.log"; echo "quit_watch: the program failed" >&2; exit 1; }
  ended=$(date +%s.%N)
  pid=""
  times+=("$(awk -v a="$yes" -v b="$ended" 'BEGIN { printf "%.4f", b - a }')")
  echo "round $round: ${times[-1]} s"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
echo "quit after the last Yes, median of $rounds: $median s${sound:+ (with a sound output)}"
