// The kit's shared profile pool at a test's number of workers, each pausing at random before a
// frame so that frames end in another order than given; back to the process's configuration
// when the test ends, whichever way it ends.
#pragma once

#include "sdk/algo/profile_pool.h"

class pool_workers {
  public:
    pool_workers(int workers, int jitter_us) {
        profile_pool::shared().set_workers(workers);
        profile_pool::shared().set_jitter_us(jitter_us);
    }
    ~pool_workers() {
        profile_pool::shared().set_jitter_us(0);
        profile_pool::shared().set_workers(profile_pool::configured_workers());
    }
    pool_workers(const pool_workers&) = delete;
    pool_workers& operator=(const pool_workers&) = delete;
};
