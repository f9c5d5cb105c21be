// The toolbar's status line: the connection line and the first task's text.
#pragma once

#include "framework/base/UTypes.h"

class CMyConnectedInfoView {
public:
    virtual ~CMyConnectedInfoView() = default;
    // Stores the line (empty clears), makes it the tooltip, redraws.
    virtual void SetConnectionText(CPstr text) = 0;
    // The click operation (hit 1060): starts or stops the alternate-line timer.
    virtual void Click() = 0;
};
