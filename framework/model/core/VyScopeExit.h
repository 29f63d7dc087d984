#pragma once
// Runs an action when a scope ends, also when it ends by an exception. The
// action must not throw.

#include <utility>

template <class F> class TVyScopeExit {
public:
    explicit TVyScopeExit(F action) : action_(std::move(action)) {}
    ~TVyScopeExit() { action_(); }
    TVyScopeExit(const TVyScopeExit &) = delete;
    TVyScopeExit &operator=(const TVyScopeExit &) = delete;

private:
    F action_;
};
