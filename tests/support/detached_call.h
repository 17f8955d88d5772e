// Runs a call that may hang on a thread of its own, so that a test can wait for it with a
// bound and fail with a message instead of hanging: the future never blocks when it goes,
// also when an assertion ends the test early. The call must own, or share, all it uses.
#pragma once

#include <future>
#include <thread>
#include <type_traits>
#include <utility>

template <class Call>
std::future<std::invoke_result_t<Call>> detached_call(Call call) {
    std::packaged_task<std::invoke_result_t<Call>()> task(std::move(call));
    std::future<std::invoke_result_t<Call>> result = task.get_future();
    std::thread(std::move(task)).detach();
    return result;
}
