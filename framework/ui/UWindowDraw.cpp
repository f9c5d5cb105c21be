// Paints collected into one update rect per window and one message 4, and
// drawing off screen into a buffer the display lends for the drawing, shown
// in one step at the end. A window keeps no picture of itself: what it loses
// (covered, minimised, hidden) the display asks for again as a paint.
#include "framework/ui/UWindowPrivate.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "platform/event_loop.h"

#include <algorithm>

using namespace UWindowPrivate;

namespace {

// The flag is up for as long as the message is being handled. Paint reads it: while the update
// rect is still untaken, a further paint only widens that rect and sends nothing. It is lowered on
// a throw too, or later paints would keep merging without a message.
void SendDraw(SWindowRecord* record)
{
    record->drawing4 = true;
    try {
        Send(record, kMsgDraw);
    } catch (...) {
        record->drawing4 = false;
        throw;
    }
    record->drawing4 = false;
}

// The content rect moved to a zero origin: 100,50 to 500,350 on screen gives 0,0 to 400,300.
SRect ContentSize(SWindowRecord* record)
{
    const auto r = Display().GetContentRect(record->window);
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

void DeliverInvalid(platform::display::WindowId window)
{
    SWindowRecord* record = UWindow::FindRecord(window);
    if (!record || record->state == kStateDisposed)
        return;
    // Flag and rect are reset before painting, so an invalidation made by the drawing code itself
    // posts a new delivery.
    record->paintPosted = false;
    const SRect rect = record->invalid;
    record->invalid = {};
    if (!rect.IsEmpty() && Display().IsShown(record->window))
        Paint(record, rect);
}

} // namespace

void UWindowPrivate::Paint(SWindowRecord* record, const SRect& rect)
{
    // Nothing is waiting to be taken: this rect starts a new update. GetUpdateRect ends it by
    // clearing updatePending.
    if (!record->updatePending) {
        record->updateRect = rect;
        record->updatePending = 1;
        SendDraw(record);
        return;
    }
    if (!rect.IsEmpty()) {
        if (record->updateRect.IsEmpty())
            record->updateRect = rect;
        else
            URect::Union(record->updateRect, rect);
    }
    // A receiver that left the last rect untaken (it raised) hears again.
    if (!record->drawing4)
        SendDraw(record);
}

// Taking the rect consumes it: a second call without a new paint returns false and leaves out
// untouched.
bool UWindow::GetUpdateRect(SWindowRecord* record, SRect& out)
{
    if (!record || !record->updatePending)
        return false;
    out = record->updateRect;
    record->updatePending = 0;
    return true;
}

void UWindow::Invalidate(SWindowRecord* record)
{
    Check(record);
    InvalidateRect(record, ContentSize(record));
}

void UWindow::InvalidateRect(SWindowRecord* record, const SRect& rect)
{
    Check(record);
    SRect clipped;
    if (!Display().IsShown(record->window) || !URect::Intersect(rect, ContentSize(record), clipped))
        return;
    if (record->invalid.IsEmpty())
        record->invalid = clipped;
    else
        URect::Union(record->invalid, clipped);
    // One delivery is enough: it reads the rect when it runs, with all that was added meanwhile.
    if (record->paintPosted)
        return;
    record->paintPosted = true;
    // The id is captured, not the record: the window may be disposed before the loop gets here,
    // and FindRecord then answers null.
    const auto window = record->window;
    platform::MainLoop().Post([window] {
        try {
            DeliverInvalid(window);
        } catch (...) {
        }
    });
}

Uint32 UWindow::GetDepth(SWindowRecord*)
{
    return 8;
}

SGraphicsContext* UWindow::BeginDraw(SWindowRecord* record, const SRect& rect)
{
    Check(record);
    if (record->drawing) {
        static const char kText[] = "UWindow - BeginDraw() has already been called, need matching EndDraw()/AbortDraw()";
        UApplication::DebugLogText(kText, sizeof kText - 1);
        Fail(kErrorClassGeneral, kErrorWrongState);
    }
    auto& display = Display();
    // The record's drawing stays null on this path, so the matching EndDraw does nothing.
    if (!display.IsShown(record->window) || rect.left > rect.right || rect.top > rect.bottom)
        return UGraphics::GetScreenContext();
    const SRect content = ContentSize(record);
    SRect r;
    // With content 400 wide, -10 to 450 becomes 0 to 400, while 500 to 600 becomes 400 to 400:
    // width zero, so no display buffer is asked for.
    r.left = std::clamp(rect.left, content.left, content.right);
    r.right = std::clamp(rect.right, content.left, content.right);
    r.top = std::clamp(rect.top, content.top, content.bottom);
    r.bottom = std::clamp(rect.bottom, content.top, content.bottom);
    const Int32 w = r.right - r.left, h = r.bottom - r.top;
    platform::graphics::Surface* buffer =
        w > 0 && h > 0 ? display.AcquireBuffer(record->window, r.left, r.top, w, h) : nullptr;
    std::unique_ptr<platform::graphics::Surface> empty;
    if (!buffer) {
        // A drawing of zero width or height still gets a context; nothing shows.
        empty = platform::graphics::Surface::Create(1, 1);
        if (!empty)
            Fail(kErrorClassMemory, kErrorOutOfMemory);
        buffer = empty.get();
    }
    // The white option wins over the window's own back colour, which wins over the face brush.
    platform::graphics::Pixel fill = gFaceBrush.color;
    if (record->options & kWindowWhiteBack)
        fill = 0xFFFFFF;
    else if (record->hasBackColor)
        fill = UGraphics::ToPixel(record->backColor);
    buffer->Clear(fill);
    auto canvas = std::make_unique<platform::graphics::Canvas>(*buffer);
    // Callers keep using content coordinates: with r at 20,30 the point 25,40 lands at 5,10 in the
    // buffer.
    canvas->SetOrigin({-r.left, -r.top});
    canvas->SetPatternAnchor({r.left, r.top});
    SGraphicsContext* ctx = UGraphics::NewContext(canvas.get(), w, h);
    if (empty) {
        // Keep the stand-in buffer alive with the context.
        ctx->ownSurface = std::move(empty);
    }
    // Stored last, so a failure above leaves no drawing open and BeginDraw can be called again.
    record->canvas = std::move(canvas);
    record->drawing = ctx;
    record->drawingRect = r;
    return ctx;
}

void UWindow::EndDraw(SWindowRecord* record)
{
    if (!record || !record->drawing)
        return;
    const SRect r = record->drawingRect;
    const bool real = !record->drawing->ownSurface;
    // The context was made on the canvas's raw pointer, so it goes first.
    UGraphics::DisposeContext(record->drawing);
    record->drawing = nullptr;
    record->canvas.reset();
    record->drawingRect = {};
    if (real && r.right > r.left && r.bottom > r.top)
        Display().Present(record->window);
}

// Ends a drawing without presenting it; with none open it changes nothing, so Dispose calls it
// unconditionally.
void UWindow::AbortDraw(SWindowRecord* record)
{
    if (!record)
        return;
    if (record->drawing)
        UGraphics::DisposeContext(record->drawing);
    record->drawing = nullptr;
    record->canvas.reset();
    record->drawingRect = {};
}
