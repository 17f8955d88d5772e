// Runs a stored function when the scope that holds the guard ends, on every path.
#pragma once

#include <functional>
#include <utility>

class scope_guard {
  public:
    explicit scope_guard(std::function<void()> on_exit) : on_exit_(std::move(on_exit)) {}
    ~scope_guard() {
        if (on_exit_) on_exit_();
    }
    scope_guard(const scope_guard&) = delete;
    scope_guard& operator=(const scope_guard&) = delete;

  private:
    std::function<void()> on_exit_;
};
