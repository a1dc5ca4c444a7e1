#pragma once
// Runs a function when the scope ends, also when an exception leaves it: the
// second call of a pair (enable after disable, close after open) always comes.
#include <utility>

template <class F>
class TScopeExit {
public:
    explicit TScopeExit(F f) : m_F(std::move(f)) {}
    ~TScopeExit() { m_F(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    F m_F;
};
