// Work over a long run of items (rows, columns, points) split into blocks on the machine's
// cores, with progress and cancel.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "views/3d/work_progress.h"

// Runs body(begin, end) over [0, count) in blocks of about `block` items, in any order and on
// any thread. Blocks that would begin after a cancel are skipped; every finished block
// advances `stage` by its item count. Exceptions of the body reach the caller.
template <typename Body>
void forEachBlock(long long count, long long block, WorkProgress::Stage& stage, const Body& body) {
    tbb::parallel_for(tbb::blocked_range<long long>(0, count, block > 0 ? block : 1),
                      [&](const tbb::blocked_range<long long>& range) {
                          if (stage.cancelled()) return;
                          body(range.begin(), range.end());
                          stage.advance(static_cast<long long>(range.size()));
                      });
}
