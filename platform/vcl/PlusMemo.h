#pragma once
// The read-only rich-text memo of the help pages.
#include "platform/vcl/StdCtrls.h"

class TPlusMemo : public TMemo {
public:
    explicit TPlusMemo(TComponent* owner) : TMemo(owner)
    {
        SetReadOnly(true);
        SetBorderStyle(TBorderStyle::bsNone);
        SetColor(clWhite);
    }
    const char* ClassName() const override { return "TPlusMemo"; }
};
