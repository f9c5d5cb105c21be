/*
 * Ties one record of the window layer to one view and carries traffic both ways. Messages enter at
 * MessageProc, are sorted by HandleMessage and reach the view through virtual handlers; the view's
 * requests to redraw or to capture the mouse come back as owner calls and go on to UWindow. A
 * window stands in one shared list from its constructor to its destructor, and lookups by record
 * or serial read a window only after finding its address there.
 */
#include "framework/ui/CWindow.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWindowSnapper.h"
#include "framework/ui/UCursor.h"
#include "framework/ui/UDragAndDrop.h"

#include <cstring>

namespace {

// Starts at 1 because IsLive takes serial 0 to mean no window.
Uint64 gNextWindowSerial = 1;

CPtrList& AllWindows()
{
    // Built on first use, so a window constructed during static initialization finds the list
    // ready.
    static CPtrList list;
    return list;
}

struct SGoneProc {
    CWindow::TGoneProc proc;
    void* object;
};

std::vector<SGoneProc>& GoneProcs()
{
    static std::vector<SGoneProc> procs;
    return procs;
}

// The window layer's placement, cycling and snapping walk our list.
std::vector<SWindowRecord*> AllRecords()
{
    std::vector<SWindowRecord*> records;
    const CPtrList& list = AllWindows();
    records.reserve(list.GetCount());
    for (Uint32 i = 1; i <= list.GetCount(); ++i)
        if (SWindowRecord* r = static_cast<CWindow*>(list.GetItem(i))->GetRecord())
            records.push_back(r);
    return records;
}

// The content rectangle moved to origin 0, 0, as the view's coordinates need it: screen bounds
// 100, 50, 740, 530 give 0, 0, 640, 480.
SRect ContentSize(SWindowRecord* record)
{
    SRect r;
    UWindow::GetBounds(record, r);
    return {0, 0, r.right - r.left, r.bottom - r.top};
}

} // namespace

CWindow::CWindow(const SRect& content, Uint16 layer, Uint16 options, Int16 style, CWindow* parent)
    : mSerial(gNextWindowSerial++)
{
    mRecord = UWindow::New(content, layer, options, style, parent ? parent->mRecord : nullptr);
    try {
        UWindow::SetRef(mRecord, this);
        UWindow::SetMessageProc(mRecord, &CWindow::MessageProc, this);
        AllWindows().AddItem(this);
    } catch (...) {
        // The destructor does not run for a constructor that throws here, so the record has to be
        // disposed by hand.
        UWindow::Dispose(mRecord);
        throw;
    }
    UWindow::SetAllWindowsProc(&AllRecords);
}

CWindow::CWindow() : CWindow(SRect{0, 0, 1, 1}, kLayerDocument)
{
}

CWindow::~CWindow()
{
    // A copy: a proc may remove itself, or another, while it runs.
    const std::vector<SGoneProc> procs = GoneProcs();
    // The procs run first, while the window is still listed and has its record, so a holder can
    // still compare or query it.
    for (const SGoneProc& p : procs)
        p.proc(p.object, this);
    if (UApplication::GetQueue())
        UApplication::FlushMessages(&CWindow::ApplicationHitProc, this, nullptr);
    // Off the list before the record goes: from here FromRecord and IsLive no longer find this
    // window.
    AllWindows().RemoveItem(this);
    mHits.clear();
    SWindowRecord* record = mRecord;
    // Cleared before Dispose, so that owner calls which test mRecord, such as RefreshView, do
    // nothing from here on.
    mRecord = nullptr;
    UWindow::Dispose(record);
    // The container base deletes the view; with the record gone, its
    // removal touches nothing of the window.
}

// The record itself must still exist, since its ref is read at once. The window behind the ref
// need not: its address is only compared until the list confirms it, and a window that now has
// another record gives null.
CWindow* CWindow::FromRecord(SWindowRecord* record)
{
    if (!record)
        return nullptr;
    auto* window = static_cast<CWindow*>(record->ref);
    const CPtrList& list = AllWindows();
    for (Uint32 i = 1; i <= list.GetCount(); ++i)
        if (list.GetItem(i) == window)
            return window->mRecord == record ? window : nullptr;
    return nullptr;
}

bool CWindow::IsLive(const CWindow* window, Uint64 serial)
{
    if (!window || serial == 0)
        return false;
    const CPtrList& list = AllWindows();
    for (Uint32 i = 1; i <= list.GetCount(); ++i)
        if (list.GetItem(i) == window)
            return window->mSerial == serial; // listed, so it may be read
    return false;
}

void CWindow::AddGoneProc(TGoneProc proc, void* object)
{
    // Pairs are not checked for duplicates. One added twice is called twice, and RemoveGoneProc
    // takes out one entry per call.
    if (proc)
        GoneProcs().push_back({proc, object});
}

void CWindow::RemoveGoneProc(TGoneProc proc, void* object)
{
    auto& procs = GoneProcs();
    for (auto it = procs.begin(); it != procs.end(); ++it) {
        if (it->proc == proc && it->object == object) {
            procs.erase(it);
            return;
        }
    }
}

CWindow* CWindow::GetFirstWindow()
{
    const CPtrList& list = AllWindows();
    return list.GetCount() ? static_cast<CWindow*>(list.GetItem(1)) : nullptr;
}

CWindow* CWindow::GetNextWindow() const
{
    const CPtrList& list = AllWindows();
    // A walk of the windows asks for each one's next in turn: where the last
    // one was found is looked at first, so a walk of thousands is not
    // quadratic.
    static Uint32 hint = 0;
    // The hint is a 1-based position shared by all windows, 0 meaning none. It counts only if this
    // window really stands there, so a stale one costs a scan, not a wrong answer. In a list of
    // three, the first window is found by scanning, returns item 2 and leaves hint 2, where the
    // second window's call finds itself at once.
    Uint32 at = hint >= 1 && hint <= list.GetCount() && list.GetItem(hint) == this ? hint : 0;
    for (Uint32 i = 1; !at && i <= list.GetCount(); ++i)
        if (list.GetItem(i) == this)
            at = i;
    if (!at || at == list.GetCount())
        return nullptr;
    hint = at + 1;
    return static_cast<CWindow*>(list.GetItem(at + 1));
}

const CPtrList& CWindow::GetAllWindows()
{
    return AllWindows();
}

CWindow* CWindow::GetFront(Uint16 layer)
{
    // An empty layer and a record without a listed window both give null, through FromRecord.
    return FromRecord(UWindow::GetFrontOfLayer(layer));
}

void CWindow::DeleteAll()
{
    // Starts again from the head each time, because the destructor changes the list and its gone
    // procs may delete further windows. The loop ends only because each destructor takes its
    // window off the list.
    while (CWindow* w = GetFirstWindow())
        delete w;
}

void CWindow::SetSnapOptions(bool enabled, Uint32 snapSound, Uint32 unsnapSound)
{
    CWindowSnapper::Get().SetOptions(enabled, snapSound, unsnapSound);
}

// The view's owner.

void CWindow::InstallView(CView* view)
{
    // Installing the held view again must stop here, before it is given a state or causes a
    // redraw.
    if (view == GetView())
        return;
    // The new view gets the window's state before it becomes the held one, so it never serves in a
    // state left from elsewhere.
    if (view && mRecord)
        view->SetState(UWindow::GetState(mRecord));
    ReplaceView(view);
    if (mRecord)
        UWindow::Invalidate(mRecord);
}

void CWindow::RemoveView(CView* view)
{
    if (!view || view != GetView())
        return;
    // Forgotten, not deleted: the view is leaving for another owner or is already being destroyed.
    ForgetView();
    mHits.clear();
    // With the flag down, a capture-lost message that still arrives is ignored by
    // HandleCaptureLost.
    mCaptured = false;
    if (mRecord)
        UWindow::Invalidate(mRecord);
}

void CWindow::RefreshView(CView*, const SRect& rect)
{
    // The view's owner coordinates are the window's content coordinates, so the rectangle goes on
    // unconverted.
    if (mRecord)
        UWindow::InvalidateRect(mRecord, rect);
}

void CWindow::GetViewOrigin(CView*, Int32& h, Int32& v)
{
    SRect r;
    UWindow::GetBounds(mRecord, r);
    h = r.left;
    v = r.top;
}

void CWindow::GetViewVisibleBounds(CView*, SRect& out)
{
    out = ContentSize(mRecord);
}

void CWindow::CaptureMouse(CView* view)
{
    // Only the held view may capture; a control deeper down has to ask through its container. A
    // second request during a capture does nothing.
    if (!mCaptured && view && view == GetView() && mRecord) {
        mCaptured = true;
        UWindow::SetCapture(mRecord);
    }
}

void CWindow::ReleaseMouse(CView* view)
{
    // The flag clears when message 36 arrives.
    if (mCaptured && view && view == GetView() && mRecord)
        UWindow::ReleaseCapture(mRecord);
}

CView* CWindow::GetMouseCaptureView()
{
    return mCaptured ? GetView() : nullptr;
}

CWindow* CWindow::GetHostWindow()
{
    return this;
}

// Window messages.

void CWindow::ViewFillsContent()
{
    if (CView* view = GetView())
        view->SetBounds(ContentSize(mRecord));
}

// Resizes the view at once instead of waiting for a bounds message. HandleZoom, SetAutoBounds and
// MoveTo all come through here, so an override sees those changes too.
void CWindow::SetWindowBounds(const SRect& content)
{
    UWindow::SetBounds(mRecord, content);
    ViewFillsContent();
}

void CWindow::HandleCaptureLost()
{
    if (!mCaptured)
        return;
    // The view is told while the flag is still up: during its CaptureLost, GetMouseCaptureView
    // still names it and a new CaptureMouse is ignored.
    if (CView* view = GetView())
        view->CaptureLost();
    mCaptured = false;
}

void CWindow::Draw(const SRect& update)
{
    CView* view = GetView();
    if (!view || !UWindow::IsVisible(mRecord))
        return;
    // A movie view draws itself, so no drawing is begun or ended for it; it only gets the
    // AfterDraw call.
    if (view->IsMovieView()) {
        view->AfterDraw();
        return;
    }
    SGraphicsContext* context = UWindow::BeginDraw(mRecord, update);
    try {
        view->Draw(*context, update, UWindow::GetDepth(mRecord));
    } catch (...) {
        // Every BeginDraw is closed by exactly one of AbortDraw and EndDraw. After a throw the
        // view gets no AfterDraw.
        UWindow::AbortDraw(mRecord);
        throw;
    }
    UWindow::EndDraw(mRecord);
    view->AfterDraw();
}

void CWindow::HandleMouseDown(const SMouseEvent& event)
{
    if (CView* view = GetView())
        view->MouseDown(event);
}

void CWindow::HandleMouseUp(const SMouseEvent& event)
{
    if (CView* view = GetView())
        view->MouseUp(event);
}

void CWindow::HandleMouseEnter(const SMouseEvent& event)
{
    // Reset before the view hears of the entry, so a cursor the view picks in MouseEnter stays.
    UCursor::Set(0);
    if (CView* view = GetView())
        view->MouseEnter(event);
}

void CWindow::HandleMouseMove(const SMouseEvent& event)
{
    if (CView* view = GetView())
        view->MouseMove(event);
}

void CWindow::HandleMouseLeave(const SMouseEvent& event)
{
    if (CView* view = GetView())
        view->MouseLeave(event);
}

bool CWindow::HandleKeyDown(const SKeyEvent& event)
{
    CView* view = GetView();
    return view && view->KeyDown(event);
}

void CWindow::HandleKeyUp(const SKeyEvent& event)
{
    if (CView* view = GetView())
        view->KeyUp(event);
}

void CWindow::HandleKeyRepeat(const SKeyEvent& event)
{
    if (CView* view = GetView())
        view->KeyRepeat(event);
}

void CWindow::HandleDragEnter(const SMouseEvent& event)
{
    if (CView* view = GetView())
        view->DragEnter(event);
}

void CWindow::HandleDragMove(const SMouseEvent& event)
{
    if (CView* view = GetView())
        view->DragMove(event);
}

void CWindow::HandleDragLeave(const SMouseEvent& event)
{
    if (CView* view = GetView())
        view->DragLeave(event);
}

bool CWindow::HandleDrop(const SMouseEvent& event)
{
    CView* view = GetView();
    const bool taken = view && view->Drop(event);
    // The answer is written into the drag record either way, so an earlier acceptance cannot
    // linger after a refusal. Without a view the drop counts as refused.
    if (SDragRecord* record = GetDragRecord(event)) {
        if (taken)
            UDragAndDrop::SetAccepted(record);
        else
            UDragAndDrop::ClearAccepted(record);
    }
    return taken;
}

void CWindow::HandleMovieEvent(const void* event)
{
    CView* view = GetView();
    // The event goes on only if view and window are both visible and the window is not collapsed.
    if (view && view->IsVisible() && UWindow::IsVisible(mRecord) && !UWindow::IsCollapsed(mRecord))
        view->MovieEvent(event);
}

void CWindow::Timer(STimer*)
{
}

// Closes nothing itself. The click becomes an ordinary hit, and whoever receives it decides
// whether the window goes. Passing through the virtual Hit, it also ends up in the queue during a
// modal wait.
void CWindow::HandleClose()
{
    SHitRecord hit;
    hit.id = kCloseHitID;
    hit.tag = kCloseHitID;
    hit.type = kHitClose;
    hit.part = 1;
    Hit(hit);
}

void CWindow::HandleZoom()
{
    SRect bounds;
    // When no zoom bounds are given, the window stays as it is.
    if (UWindow::GetZoomBounds(mRecord, SPoint{5000, 5000}, bounds))
        SetWindowBounds(bounds);
}

void CWindow::HandleBoundsChanged()
{
    ViewFillsContent();
}

void CWindow::HandleStateChanged()
{
    if (CView* view = GetView())
        view->SetState(UWindow::GetState(mRecord));
}

void CWindow::HandleMessage(void*, Uint32 id, const void* data, Uint32 size)
{
    // Copies the event out of the raw bytes, which need not be aligned for it, and drops a message
    // too short to hold one. The call through the member pointer is still virtual, so a derived
    // window's handler runs.
    auto mouse = [&](void (CWindow::*op)(const SMouseEvent&)) {
        SMouseEvent event;
        if (data && size >= sizeof event) {
            std::memcpy(&event, data, sizeof event);
            (this->*op)(event);
        }
    };
    SKeyEvent key;
    // The key event is valid only when this is true, so each key case tests it before use.
    const bool hasKey = data && size >= sizeof key;
    if (hasKey)
        std::memcpy(&key, data, sizeof key);
    switch (id) {
    case kMsgDraw: {
        CView* view = GetView();
        // The state is refreshed before any drawing, so the view does not paint in an outdated
        // one. Movie views are left out.
        if (view && !view->IsMovieView())
            view->SetState(UWindow::GetState(mRecord));
        SRect update;
        // One message may cover several update rectangles; each is drawn by its own Draw call
        // until none is left.
        while (UWindow::GetUpdateRect(mRecord, update))
            Draw(update);
        break;
    }
    case kMsgKeyDown:
        if (hasKey)
            HandleKeyDown(key);
        break;
    case kMsgKeyUp:
        if (hasKey)
            HandleKeyUp(key);
        break;
    case kMsgKeyRepeat:
        if (hasKey)
            HandleKeyRepeat(key);
        break;
    case kMsgMouseDown: mouse(&CWindow::HandleMouseDown); break;
    case kMsgMouseUp: mouse(&CWindow::HandleMouseUp); break;
    case kMsgMouseEnter: mouse(&CWindow::HandleMouseEnter); break;
    case kMsgMouseLeave: mouse(&CWindow::HandleMouseLeave); break;
    case kMsgMouseMove: mouse(&CWindow::HandleMouseMove); break;
    case kMsgDragEnter: mouse(&CWindow::HandleDragEnter); break;
    case kMsgDragMove: mouse(&CWindow::HandleDragMove); break;
    case kMsgDragLeave: mouse(&CWindow::HandleDragLeave); break;
    // Handled apart from the other mouse events because HandleDrop returns a bool and does not fit
    // the helper's pointer type.
    case kMsgDrop: {
        SMouseEvent event;
        if (data && size >= sizeof event) {
            std::memcpy(&event, data, sizeof event);
            HandleDrop(event);
        }
        break;
    }
    case kMsgClose: HandleClose(); break;
    case kMsgZoom: HandleZoom(); break;
    case kMsgBoundsChanged: HandleBoundsChanged(); break;
    case kMsgHit: HitArrived(data, size); break;
    case kMsgStateChanged: HandleStateChanged(); break;
    case kMsgCaptureLost: HandleCaptureLost(); break;
    case kMsgMovieEvent: HandleMovieEvent(data); break;
    default: break;
    }
}

// The window layer takes a plain function and an object pointer; this turns the pair back into a
// virtual call on the window.
void CWindow::MessageProc(void* object, void* ref, Uint32 id, const void* data, Uint32 size)
{
    if (object)
        static_cast<CWindow*>(object)->HandleMessage(ref, id, data, size);
}

void CWindow::TimerProc(void* object, void* ref, Uint32, const void*, Uint32)
{
    // For timers the ref argument carries the timer record.
    if (object)
        static_cast<CWindow*>(object)->Timer(static_cast<STimer*>(ref));
}

// The window layer's calls.

void CWindow::SetTitle(CPstr title)
{
    UWindow::SetTitle(mRecord, title);
}

void CWindow::SetVisible(Uint8 mode)
{
    UWindow::SetVisible(mRecord, mode);
}

bool CWindow::IsVisible() const
{
    return UWindow::IsVisible(mRecord);
}

bool CWindow::IsCollapsed() const
{
    return UWindow::IsCollapsed(mRecord);
}

void CWindow::Restore()
{
    UWindow::Restore(mRecord);
}

void CWindow::BringToFront(bool activate)
{
    UWindow::BringToFront(mRecord, activate);
}

Uint16 CWindow::GetLayer() const
{
    return UWindow::GetLayer(mRecord);
}

Uint16 CWindow::GetState() const
{
    // A window without a record reports itself disposed, and the window layer is not asked.
    return mRecord ? UWindow::GetState(mRecord) : Uint16(kStateDisposed);
}

void CWindow::SetAutoBounds(Uint16 placement, Uint16 option)
{
    SRect bounds;
    // If no placement is found, the current bounds stay.
    if (UWindow::GetAutoBounds(mRecord, placement, option, bounds))
        SetWindowBounds(bounds);
}

void CWindow::SetIcon(Int16 iconID)
{
    UWindow::SetIcon(mRecord, Uint16(iconID));
}

void CWindow::MoveTo(const SPoint& topLeft)
{
    SRect r;
    UWindow::GetBounds(mRecord, r);
    // Width and height are kept: content at 100, 50, 740, 530 moved to 10, 20 becomes 10, 20, 650,
    // 500.
    SetWindowBounds({topLeft.x, topLeft.y, topLeft.x + (r.right - r.left), topLeft.y + (r.bottom - r.top)});
}

bool CWindow::SendBehind(CWindow* other, bool activate)
{
    if (!other)
        return false;
    return UWindow::SendBehind(mRecord, other->mRecord, activate);
}

bool CWindow::GetOwnedWindows(CPtrList& list)
{
    return UWindow::GetOwnedWindows(mRecord, list);
}

void CWindow::GetBounds(SRect& outContent) const
{
    UWindow::GetBounds(mRecord, outContent);
}
