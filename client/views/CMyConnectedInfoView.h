// The toolbar's status line: the connection line the toolbar composes and,
// for two seconds after a click, the first running task's text instead.
#pragma once

#include "framework/ui/CView.h"

struct SFontDesc;
struct STimer;

class CMyConnectedInfoView : public CView {
public:
    // text: the first connection line, or null; the font passes to the view.
    CMyConnectedInfoView(CViewHandler* owner, const SRect& bounds, CPstr text, SFontDesc* font);
    ~CMyConnectedInfoView() override;

    // Stores the line (null or empty clears) and makes it the tooltip; redrawn
    // unless the task line is showing.
    void SetConnectionText(CPstr text);
    // The alternate line; not redrawn.
    void SetTaskText(CPstr text);
    // The click operation (hit 1060): shows the task line for two seconds, or
    // ends that display early.
    void Click();

    CPstr GetConnectionText() const { return mConnectionText; }
    CPstr GetTaskText() const { return mTaskText; }
    bool IsShowingTask() const { return mTimer != nullptr; }

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void Timer(STimer* timer) override;

private:
    Uint8 mConnectionText[256] = {};
    Uint8 mTaskText[256] = {};
    SFontDesc* mFont = nullptr;
    STimer* mTimer = nullptr;
};
