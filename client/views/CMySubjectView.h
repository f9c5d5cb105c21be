// The subject bar of a private chat: "Subject:" and the chat's subject on a
// raised bar that acts as a button (hit 1, or 2 with Alt, on release).
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CView.h"

class CMySubjectView : public CView {
public:
    CMySubjectView(CViewHandler* owner, const SRect& bounds);
    ~CMySubjectView() override;

    // The subject's bytes (Mac Roman).
    void SetText(const void* bytes, Uint32 length);
    SHandle GetText() const { return mText; }
    bool IsPressed() const { return mPressed; }

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    void MouseDown(const SMouseEvent& event) override;
    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;

private:
    bool IsLive() const;
    void SetPressed(bool pressed);

    SHandle mText = nullptr;
    bool mPressed = false;
};
