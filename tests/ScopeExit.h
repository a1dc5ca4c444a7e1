#pragma once
// Runs a function when the scope ends, also when a failed ASSERT returns
// early: a test that installs a fake source puts the live one back with it,
// so one failure cannot spill into the tests that follow. It is the layer's
// own scope guard under the name the tests use.
#include "platform/vcl/ScopeExit.h"

template <class F>
class ScopeExit : public TScopeExit<F> {
public:
    using TScopeExit<F>::TScopeExit;
};
template <class F>
ScopeExit(F) -> ScopeExit<F>;
