/*
 * Stores a link as counted bytes and ties it to the mouse: moves set the cursor, and a release
 * inside the bounds launches the URL. The cursor methods act only when a URL is stored, so a view
 * without a link leaves the cursor alone.
 */
#include "framework/media/CLaunchUrlView.h"

#include "framework/net/UTransport.h"
#include "framework/ui/UCursor.h"
#include "framework/ui/UWindow.h"

#include <cstring>

namespace {

Uint32 CopyOut(const std::vector<Uint8>& text, void* buffer, Uint32 max)
{
    if (!buffer || text.empty())
        return 0;
    const Uint32 n = text.size() < max ? Uint32(text.size()) : max;
    std::memcpy(buffer, text.data(), n);
    return n;
}

void Store(std::vector<Uint8>& into, CPstr text)
{
    // The first byte is the length: with 3 there, bytes 1 to 3 are stored.
    if (text && text[0])
        into.assign(text + 1, text + 1 + text[0]);
}

} // namespace

void CLaunchUrlView::MouseUp(const SMouseEvent& event)
{
    const SRect& b = GetBounds();
    // The right and bottom edges lie outside: for bounds from 10 to 20, x = 19 counts and x = 20
    // does not.
    if (event.button == kMouseButtonPrimary && event.x >= b.left && event.x < b.right && event.y >= b.top &&
        event.y < b.bottom)
        LaunchURL();
    CView::MouseUp(event);
}

void CLaunchUrlView::MouseEnter(const SMouseEvent& event)
{
    SetHandCursor();
    CView::MouseEnter(event);
}

void CLaunchUrlView::MouseMove(const SMouseEvent& event)
{
    // Repeated on moves so that a URL set while the pointer is already inside still brings the
    // hand.
    SetHandCursor();
    CView::MouseMove(event);
}

void CLaunchUrlView::MouseLeave(const SMouseEvent& event)
{
    RestoreArrow();
    CView::MouseLeave(event);
}

bool CLaunchUrlView::SetState(Uint16 state)
{
    // Puts the arrow back without relying on a MouseLeave to follow.
    if (state == kViewHidden || state == kViewBlocked)
        RestoreArrow();
    return CView::SetState(state);
}

void CLaunchUrlView::SetURL(CPstr url, CPstr comment)
{
    Store(mURL, url);
    Store(mComment, comment);
    SetTooltipText(comment && comment[0] ? comment : url, nullptr);
}

Uint32 CLaunchUrlView::GetURL(void* buffer, Uint32 max) const { return CopyOut(mURL, buffer, max); }

Uint32 CLaunchUrlView::GetComment(void* buffer, Uint32 max) const { return CopyOut(mComment, buffer, max); }

bool CLaunchUrlView::LaunchURL()
{
    if (mURL.empty())
        return false;
    // The bytes have no terminator, so their count goes along.
    return UTransport::LaunchURL(mURL.data(), Uint32(mURL.size()), nullptr, nullptr);
}

void CLaunchUrlView::SetHandCursor()
{
    if (HasURL() && UCursor::Get() != kCursorHand)
        UCursor::Set(kCursorHand);
}

void CLaunchUrlView::RestoreArrow()
{
    if (HasURL() && UCursor::Get() != kCursorArrow)
        UCursor::Set(kCursorArrow);
}
