#!/usr/bin/env bash
# Runs the application against the sensor emulator: installs what is missing, builds
# incrementally into build/, lays out the run folder build/run/ (the application's working
# directory), starts the emulator and then the application there, and stops the emulator when
# the application exits; SIGTERM, SIGINT or SIGHUP ends the application and then the emulator.
# Then choose 通信 -> 通信设置 -> 连接 to see the live profile. The emulator starts in profile
# mode; once batch measurement is on (实时设定 -> 批处理测量 ON) a batch of the batch size set
# arrives an interval after the application has read the one before, as from a sensor with a
# trigger; with nothing reading, every interval. It arrives whole however large while the
# interval is longer than the application's pause between two block reads (about 0.15 s), as
# the default is. Its frame numbers run on from batch to batch.
#
#   scripts/run.sh [--english] [--screenshot FILE] [--scene step|sine] [--batch-interval MS]
#                  [--no-build] [--build-dir DIR] [--run-folder DIR] [--address A] [--port N]
#
#   --english          English interface ([SHOWLANGUAGE] Index=1 in settings.ini)
#   --screenshot FILE  under Xvfb: wait for the main window, save it as a PNG and exit
#   --scene            the emulator's scene (step by default)
#   --batch-interval   milliseconds from the read of a batch to the next one while batch
#                      measurement is on (3000)
#   --no-build         skip installing and building (the build folder must hold both programs)
#   --build-dir        the build folder (build/)
#   --run-folder       the run folder (BUILD/run)
#   --address, --port  where the emulator listens (127.0.0.1, 24691); a loopback address only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

english=0
screenshot=""
scene=step
batch_interval=3000
build_step=1
build="$root/build"
run_folder=""
address=127.0.0.1
port=24691

usage() {
  echo "usage: $0 [--english] [--screenshot FILE] [--scene step|sine] [--batch-interval MS]" \
       "[--no-build] [--build-dir DIR] [--run-folder DIR] [--address A] [--port N]" >&2
  exit 2
}

while (($#)); do
  case "$1" in
    --english) english=1 ;;
    --screenshot) screenshot=${2:?}; shift ;;
    --scene) scene=${2:?}; shift ;;
    --batch-interval) batch_interval=${2:?}; shift ;;
    --no-build) build_step=0 ;;
    --build-dir) build=${2:?}; shift ;;
    --run-folder) run_folder=${2:?}; shift ;;
    --address) address=${2:?}; shift ;;
    --port) port=${2:?}; shift ;;
    *) usage ;;
  esac
  shift
done
case "$scene" in step | sine) ;; *) echo "run.sh: --scene is step or sine" >&2; exit 2 ;; esac
[[ $batch_interval =~ ^[1-9][0-9]{0,8}$ ]] ||
  { echo "run.sh: --batch-interval is a number of milliseconds" >&2; exit 2; }
build=$(mkdir -p "$build" && cd "$build" && pwd)
run_folder=${run_folder:-$build/run}
if [ -n "$screenshot" ]; then
  screenshot=$(mkdir -p "$(dirname "$screenshot")" && cd "$(dirname "$screenshot")" && pwd)/$(basename "$screenshot")
fi

if ((build_step)); then
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_SANITIZER=""
  cmake --build "$build" -j "$(nproc)" --target corvane sensor-emulator corvane_pictures
fi
app="$build/app/shell/corvane"
emulator="$build/tests/emulator/sensor-emulator"
for program in "$app" "$emulator"; do
  [ -x "$program" ] || { echo "run.sh: $program is not built" >&2; exit 1; }
done

# The run folder: the files the application reads from its working directory. settings.ini
# and whatever else the application wrote there stay.
mkdir -p "$run_folder"
cp -R "$root/resources/run/." "$root/resources/qt.md" "$build/resources/pictures/run/." \
      "$run_folder/"

# Sets KEY of [GROUP] in an INI file; with "keep", leaves a key that is already there alone.
ini_set() {
  local file=$1 group=$2 key=$3 value=$4 mode=$5
  touch "$file"
  awk -v group="$group" -v key="$key" -v value="$value" -v mode="$mode" '
    function add() { print key "=" value; done = 1 }
    /^\[.*\][ \t\r]*$/ {
      if (inside && !done) add()
      header = $0; sub(/[ \t\r]+$/, "", header)
      inside = (header == "[" group "]"); if (inside) seen = 1
      print; next
    }
    inside && !done && $0 ~ "^" key "[ \t]*=" {
      if (mode == "keep") print; else add()
      done = 1; next
    }
    { print }
    END { if (!done) { if (!seen) print "[" group "]"; add() } }
  ' "$file" >"$file.new"
  mv "$file.new" "$file"
}
settings="$run_folder/settings.ini"
ini_set "$settings" ConnectSetDialog ip "$address" keep
ini_set "$settings" ConnectSetDialog port "$port" keep
if ((english)); then ini_set "$settings" SHOWLANGUAGE Index 1 replace; fi

# The emulator, on loopback only; it refuses other addresses and a port in use with a message.
# While batch measurement is on its IO trigger makes a batch an interval after the last read of
# the one before.
emulator_log="$run_folder/sensor-emulator.log"
"$emulator" --address "$address" --port "$port" --scene "$scene" --batch "$batch_interval" \
  >"$emulator_log" 2>&1 &
emulator_pid=$!
app_job=""
under_xvfb=0

# The processes below PID, each before its own children.
descendants() {
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null || true); do
    echo "$child"
    descendants "$child"
  done
}
# True when one of the processes is the application.
includes_application() {
  local pid
  for pid in "$@"; do
    if [ /proc/"$pid"/exe -ef "$app" ]; then return 0; fi
  done
  return 1
}
# Ends the job that runs the application and waits for its processes to go. Under xvfb-run
# everything below it goes, and xvfb-run then stops its X server, removes its files and ends by
# itself; a signal that comes while xvfb-run is still starting waits for the application first.
stop_application() {
  [ -n "$app_job" ] || return 0
  local tree=$app_job i
  if ((under_xvfb)); then
    for ((i = 0; i < 100; i++)); do
      tree=$(descendants "$app_job")
      if includes_application $tree || ! kill -0 "$app_job" 2>/dev/null; then break; fi
      sleep 0.1
    done
  fi
  kill -TERM $tree 2>/dev/null || true
  for ((i = 0; i < 50; i++)); do
    kill -0 "$app_job" 2>/dev/null || break
    sleep 0.1
  done
  # Still running after all that: xvfb-run goes too.
  if kill -0 "$app_job" 2>/dev/null; then
    tree="$app_job $(descendants "$app_job")"
    kill -TERM $tree 2>/dev/null || true
  fi
  wait "$app_job" 2>/dev/null || true
  app_job=""
  # The X server takes a moment to end.
  for ((i = 0; i < 50; i++)); do
    kill -0 $tree 2>/dev/null || break
    sleep 0.1
  done
}
stop_emulator() {
  if kill -0 "$emulator_pid" 2>/dev/null; then
    kill -TERM "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
  fi
}
trap 'stop_application; stop_emulator' EXIT
# So that the exit trap ends what was started; the traps run at once, as the script only waits.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
for ((i = 0; i < 100; i++)); do
  grep -q "^sensor on" "$emulator_log" && break
  if ! kill -0 "$emulator_pid" 2>/dev/null; then
    cat "$emulator_log" >&2
    echo "run.sh: the sensor emulator did not start" >&2
    exit 1
  fi
  sleep 0.1
done
grep -q "^sensor on" "$emulator_log" || { echo "run.sh: the sensor emulator did not answer" >&2; exit 1; }
echo "Sensor emulator on $address, port $port (scene $scene, a batch $batch_interval ms after" \
     "the one before was read while batch measurement is on); the application's run folder is" \
     "$run_folder"

cd "$run_folder"
# In the background, so that a signal's trap runs at once rather than after the application.
if [ -n "$screenshot" ]; then
  under_xvfb=1
  export QT_QPA_PLATFORM=xcb  # the X server of xvfb-run, whatever the caller had chosen
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$root/scripts/run_screenshot.sh" "$app" "$screenshot" &
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running under Xvfb, where" \
       "nothing is seen; --screenshot FILE saves a picture of the window."
  under_xvfb=1
  export QT_QPA_PLATFORM=xcb
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$app" &
else
  "$app" &
fi
app_job=$!
status=0
wait "$app_job" || status=$?
app_job=""
exit "$status"
