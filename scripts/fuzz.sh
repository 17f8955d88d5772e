#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, ASan + UBSan) and runs each for a while.
#   scripts/fuzz.sh [SECONDS_PER_HARNESS]   default 10; 600 for a long run
# New inputs that libFuzzer finds stay in build-fuzz/corpus/; a crashing input is kept
# there as crash-*: add it to tests/fuzz/regressions/<harness>/ once the parser is mended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCORVANE_SANITIZER=fuzzer >/dev/null
cmake --build "$build" --target fuzzers -j "$(nproc)"

corpus="$build/corpus"
"$build/tests/fuzz/fuzz_seeds" "$corpus"

# One harness per core at a time; each still runs for SECONDS. Logs and results are reported
# in the harnesses' order once all have run.
run_harness() {
  local harness=$1 name
  name=$(basename "$harness")
  mkdir -p "$corpus/$name"
  local inputs=("$corpus/$name")
  [ -d "$root/tests/fuzz/regressions/$name" ] && inputs+=("$root/tests/fuzz/regressions/$name")
  local status=0
  (cd "$corpus" && "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=1024 -print_final_stats=1 "${inputs[@]}" 2>"$build/$name.log") || status=$?
  echo "$status" >"$build/$name.status"
}
export -f run_harness
export root build corpus seconds
harnesses=("$build"/tests/fuzz/*_fuzz)
rm -f "$build"/*.status
printf '%s\0' "${harnesses[@]}" | xargs -0 -n 1 -P "$(nproc)" bash -c 'run_harness "$1"' _

failed=0
for harness in "${harnesses[@]}"; do
  name=$(basename "$harness")
  echo "== $name: ${seconds}s"
  if [ "$(cat "$build/$name.status" 2>/dev/null)" != 0 ]; then
    failed=1
    tail -n 40 "$build/$name.log"
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/$name.log" | tail -n 2 || true
done
exit $failed
