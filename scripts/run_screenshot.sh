#!/usr/bin/env bash
# Part of scripts/run.sh --screenshot, run on an X server of its own (xvfb-run): starts the
# application, waits for its main window, saves the window as a PNG and ends the application.
#   run_screenshot.sh APPLICATION FILE
set -euo pipefail
app=$1
file=$2

"$app" &
app_pid=$!
trap 'kill -TERM "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true' EXIT

window=""
for ((i = 0; i < 300; i++)); do
  kill -0 "$app_pid" 2>/dev/null || { echo "run.sh: the application ended early" >&2; exit 1; }
  window=$(xwininfo -root -tree | awk '/"Corvane_[^"]*": \(/ { print $1; exit }')
  if [ -n "$window" ] && xwininfo -id "$window" | grep -q IsViewable; then break; fi
  window=""
  sleep 0.1
done
[ -n "$window" ] || { echo "run.sh: no main window within 30 s" >&2; exit 1; }
# The first paint of the window and its views follows the mapping, later on a busy machine: grab
# until the picture holds more than a blank window's few colours, then once more after the views
# have had a moment to draw.
painted=""
for ((i = 0; i < 300; i++)); do
  import -window "$window" "png:$file"
  if [ "$(identify -format %k "$file")" -gt 20 ]; then painted=yes; break; fi
  sleep 0.2
done
[ -n "$painted" ] || { echo "run.sh: the main window was not painted within 60 s" >&2; exit 1; }
sleep 2
import -window "$window" "png:$file"
echo "Saved $file"
