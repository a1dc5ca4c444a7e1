#pragma once
// Runs a function when the scope ends, also when a failed ASSERT returns
// early: a test that installs a fake source puts the live one back with it,
// so one failure cannot spill into the tests that follow.
#include <utility>

template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : m_F(std::move(f)) {}
    ~ScopeExit() { m_F(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_F;
};
