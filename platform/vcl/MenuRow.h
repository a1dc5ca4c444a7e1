#pragma once
// What a menu window shows of one row. The window reads it at each paint, so a
// changed caption or check mark shows when the open menu draws again.
#include <string>

class TMenuRow {
public:
    virtual const std::string& Caption() const = 0;
    virtual bool Enabled() const = 0;
    virtual bool Checked() const = 0;

protected:
    ~TMenuRow() = default;
};
