#pragma once
// The two ways into the application's input besides the forms themselves.
// A grab (an open popup menu, a modal box) takes the events before any form:
// the application hands each event to the top grab of its stack, and only an
// event the grab leaves goes on to the form of its window. An observer (the
// hint controller) watches every event after it was handled, and changes
// nothing about where it went.
#include "platform/vcl/Backend.h"

class TControl;
class TForm;

class TInputGrab {
public:
    // True when the grab took the event and it must go nowhere else.
    virtual bool HandleEvent(const TNativeEvent& event) = 0;

protected:
    ~TInputGrab() = default;
};

class TInputObserver {
public:
    // After each event: the form that handled it, or null when a grab took it
    // or no form has its window.
    virtual void EventHandled(const TNativeEvent& event, TForm* form) = 0;
    // A control left its form (it goes, or its parent changes), and with it
    // every control inside it: forget them all.
    virtual void ControlGone(const TControl*) {}

protected:
    ~TInputObserver() = default;
};
