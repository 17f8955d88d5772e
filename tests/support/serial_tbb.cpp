// ThreadSanitizer build only. TBB, which also runs OpenCV's parallel loops, is not built for
// the sanitizer: it hands a loop's parts to its workers through its own queue, which the
// sanitizer cannot see, so every loop body would show as racing with its own setup. One
// thread at a time keeps the parts on the calling thread, where every access stays checked.
#include <tbb/global_control.h>

namespace {
const tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
}  // namespace
