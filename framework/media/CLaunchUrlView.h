// A view that carries a link: a URL and a comment. Over it the cursor is a
// pointing hand; its tooltip is the comment, else the URL; a primary-button
// release inside it opens the URL. It draws nothing itself: the picture and
// movie views build on it so any of them can carry a link.
#pragma once

#include "framework/ui/CView.h"

#include <vector>

class CLaunchUrlView : public CView {
public:
    enum : Int16 { kCursorArrow = 0, kCursorHand = 16 };

    CLaunchUrlView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) {}

    void MouseUp(const SMouseEvent& event) override;
    void MouseEnter(const SMouseEvent& event) override;
    void MouseMove(const SMouseEvent& event) override;
    void MouseLeave(const SMouseEvent& event) override;
    bool SetState(Uint16 state) override;

    // Either may be null; a null or empty text keeps what is stored. The
    // tooltip becomes the comment given, else the URL given, else none.
    void SetURL(CPstr url, CPstr comment);
    // Copy up to max bytes (no length byte, no terminator); the count copied.
    Uint32 GetURL(void* buffer, Uint32 max) const;
    Uint32 GetComment(void* buffer, Uint32 max) const;
    bool HasURL() const { return !mURL.empty(); }

    // Opens the URL with the desktop: web and mail links only. True when the
    // desktop took it.
    virtual bool LaunchURL();

private:
    void SetHandCursor();
    void RestoreArrow();

    std::vector<Uint8> mURL;
    std::vector<Uint8> mComment;
};
