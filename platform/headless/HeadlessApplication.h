#pragma once
// An application on the headless display, with the display's answers
// installed in its modal loops in place of the person at the screen.
#include <memory>
#include <utility>

#include "platform/headless/HeadlessBackend.h"
#include "platform/vcl/Application.h"

class THeadlessApplication : public TApplication {
public:
    explicit THeadlessApplication(std::unique_ptr<THeadlessBackend> backend) : TApplication(std::move(backend))
    {
        SetModalPolicy(&static_cast<THeadlessBackend&>(Backend()).Answers());
    }
};
