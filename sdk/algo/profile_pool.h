// Worker threads that run the per-frame steps of the profile chain for every stream of every
// device: the data connections' frames and the profiles of batch reads. Each stream keeps its
// own order (profile_stream); the pool only runs what it is given, oldest first. The workers
// start with the first job and end with the process (or the kit's unloading).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

class profile_pool {
  public:
    // One unit of work, run once: by a worker, or by its stream's thread when the stream
    // needs it before any worker has taken it.
    class job {
      public:
        virtual ~job() = default;
        virtual void run() = 0;

      private:
        friend class profile_pool;
        enum class stage { idle, queued, running, done };
        // Changed under the pool's mutex; read without it while its stream's thread spins.
        std::atomic<stage> state{stage::idle};
        std::exception_ptr failure;  // under the pool's mutex
    };

    // The kit's pool, of configured_workers() workers.
    static profile_pool& shared();
    // The number in the environment variable CORVANE_PROFILE_WORKERS (1 to 64), else as many
    // as the cores the process may run on (at most 64).
    static int configured_workers();

    explicit profile_pool(int workers);
    ~profile_pool();
    profile_pool(const profile_pool&) = delete;
    profile_pool& operator=(const profile_pool&) = delete;

    int workers() const;
    // For tests and benchmarks: at least 1. Running jobs finish on the old workers; queued
    // ones wait for the new.
    void set_workers(int count);
    // For tests: each worker sleeps a random 0 to max_us microseconds before each job, so that
    // jobs finish in another order than they were given.
    void set_jitter_us(int max_us);

    // Queues the job for a worker. It must stay alive until wait() or withdraw() returned.
    void submit(job& work);
    // Waits until the job has run; runs it on the calling thread if no worker took it yet. An
    // exception that the job threw comes out here, on the thread that waits for it.
    void wait(job& work);
    // The job will not run any more: a queued job is dropped, a running one waited for.
    void withdraw(job& work);

  private:
    void start_workers();
    bool stop_workers();
    void work();
    void run(job& work, std::unique_lock<std::mutex>& hold, int pause_us);
    bool take_from_queue(job& work);

    mutable std::mutex mutex;
    std::condition_variable queued;
    std::condition_variable finished;
    std::deque<job*> queue;
    std::atomic<std::size_t> queued_jobs{0};       // queue.size(), changed under the mutex
    std::atomic<std::size_t> spinning_workers{0};  // looking for a job without sleeping
    std::vector<std::thread> threads;
    int wanted_workers;
    int jitter_us;
    bool stopping = false;
    std::mutex resizing;  // one set_workers at a time
};
