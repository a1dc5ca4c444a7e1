#pragma once
// Who answers the program's nested loops. At the screen a person does: a
// message box's loop runs until the box is closed, a popup menu's until the
// menu is. Where no one sits at the screen (the tests' display) the policy
// installed on the application answers in the person's place.
#include "platform/vcl/Types.h"

class TNativeWindow;

class TModalPolicy {
public:
    virtual ~TModalPolicy() = default;
    // Whether a message box raised while none shows runs its nested loop;
    // when not, its text goes into the application's record only.
    virtual bool RunsMessageBox() { return true; }
    // Called at each turn of a message box's nested loop, before the turn
    // waits, with the box's window and the middle of its OK button (client
    // coordinates).
    virtual void MessageBoxTurn(TNativeWindow* box, TPoint okButton)
    {
        (void)box;
        (void)okButton;
    }
    // Whether a popup menu's nested loop may wait for the next event. When it
    // may not, the loop runs what is queued and due without waiting and
    // leaves the menu open to the loop that called.
    virtual bool MenuWaits() { return true; }
};
