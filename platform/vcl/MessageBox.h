#pragma once
// The modal information box: a small window of our own with the text and one
// OK button, owned by the window that raised it. TApplication::MessageBox shows
// it where the display has no box of its own.
#include <string>

#include "platform/vcl/Forms.h"

class TPanel;

class TMessageBox : public TForm {
public:
    TMessageBox(const std::string& text, const std::string& caption);

    // Shows the box above owner (none: above no window) and runs the nested loop,
    // in which the other windows paint but get no input, until the box is
    // answered (OK, Enter, Escape, Space, its close) or the application ends.
    void ShowModal(TNativeWindow* owner);

private:
    bool Done() const;
    TPoint OkButtonCentre() const;

    TPanel* m_Button = nullptr;
    bool m_Done = false;
};
