#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh             normal build (build/)
#   scripts/test.sh --asan      AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
#   scripts/test.sh --tsan      ThreadSanitizer (build-tsan/)
#   scripts/test.sh --kit-asan  the kit built alone with its own tests (sdk, data, algo,
#   scripts/test.sh --kit-tsan  platform, kit_load) under the same sanitizers (build-kit-asan/,
#                               build-kit-tsan/): a few minutes where --asan and --tsan take
#                               most of an hour
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

build=build
sanitizer=""
application=ON
case "${1:-}" in
  "") ;;
  --asan) build=build-asan; sanitizer=address ;;
  --tsan) build=build-tsan; sanitizer=thread ;;
  --kit-asan) build=build-kit-asan; sanitizer=address; application=OFF ;;
  --kit-tsan) build=build-kit-tsan; sanitizer=thread; application=OFF ;;
  *) echo "usage: $0 [--asan|--tsan|--kit-asan|--kit-tsan]" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCORVANE_SANITIZER="$sanitizer" -DCORVANE_BUILD_APP="$application"
cmake --build "$root/$build" -j "$(nproc)"
if [ -z "$sanitizer" ]; then
  # A short smoke run of every fuzz harness; scripts/fuzz.sh SECONDS runs longer.
  "$root/scripts/fuzz.sh" 10
fi
# Qt, VTK, PCL and OpenCV are not built for ThreadSanitizer: it cannot see the futex-based
# locks with which they hand work between their own threads (Qt's image conversion pool, its
# event queues), so the allocations and copies they make would show as races. Their calls are
# left out of the race checks; every access of our own code stays checked.
export TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp ignore_noninstrumented_modules=1 ${TSAN_OPTIONS:-}"
# LeakSanitizer scans the dynamic TLS blocks it saw handed out by __tls_get_addr. This glibc takes
# them from malloc, but the sanitizer takes a block that starts 16 bytes past a page for an older
# glibc's layout: it reads AddressSanitizer's chunk header in front of the block as a start and a
# size, and its scan at exit dies on that unmapped range ("Tracer caught signal 11"). The main
# thread's block of libLLVM, which Mesa's renderer loads, lands there in about one of 256 runs of
# a test that draws. The blocks are the dynamic linker's allocations, which the leak check keeps
# as roots without this interception.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp intercept_tls_get_addr=0 ${LSAN_OPTIONS:-}"
if [ -n "$sanitizer" ]; then
  # The profile pool at four workers whatever the machine's cores, so that its hand-overs
  # between threads are checked on a two-core machine too.
  export CORVANE_PROFILE_WORKERS=4
  # The sanitizers intercept dlopen, so a module named without a path is looked up with the
  # runtime's search path instead of the test program's: give it the build folder's modules.
  export LD_LIBRARY_PATH="$root/$build${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi
cd "$root/$build"
# Qt keeps its runtime files in /tmp/runtime-$USER when no runtime folder is given; the tests
# leave nothing in the temporary directory.
export XDG_RUNTIME_DIR="$root/$build/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# Tests that render with OpenGL need a display; the rest run offscreen. The X server must not
# reset when its last client leaves: a test connecting at that moment would be refused.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$(nproc)"
