// The program's own drag: a modal loop of ours with the pointer grabbed.
// Our windows under the pointer are found by the layer list and get the
// outgoing record's flavours directly; elsewhere the display offers text and
// files to other programs' windows. A promised file is made only for a drop
// on another program, after the button went up, before the drop is sent.
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/ui/UClipboardText.h"
#include "framework/ui/UDragAndDropPrivate.h"
#include "framework/ui/UKeyboard.h"
#include "platform/files.h"
#include "platform/xdnd.h"

#include "platform/event_loop.h"

#include <deque>

using namespace UDragAndDropPrivate;
using platform::display::DragTargetState;
using platform::display::EventType;

namespace {

constexpr std::uint64_t kButtonCheckMs = 250;

struct SInput {
    enum class Kind { Move, Release, Escape };
    Kind kind = Kind::Move;
    Int32 x = 0, y = 0;
    Uint16 modifiers = 0;
};

std::deque<SInput>& Inputs()
{
    static std::deque<SInput> inputs;
    return inputs;
}

// Pointer and key input belongs to the drag while it runs.
bool TakeInput(const platform::display::Event& e)
{
    SInput in;
    in.modifiers = Uint16(e.modifiers & (kModifierControl | kModifierAlt | kModifierShift));
    switch (e.type) {
    case EventType::Motion:
    case EventType::ButtonUp: {
        if (e.type == EventType::ButtonUp && e.button != 1)
            return true;
        const auto content = UWindow::GetDisplay()->GetContentRect(e.window);
        in.kind = e.type == EventType::Motion ? SInput::Kind::Move : SInput::Kind::Release;
        in.x = content.left + e.x;
        in.y = content.top + e.y;
        Inputs().push_back(in);
        return true;
    }
    case EventType::KeyDown:
        if (e.keyCode == kKeyCodeEscape) {
            in.kind = SInput::Kind::Escape;
            Inputs().push_back(in);
        }
        return true;
    case EventType::ButtonDown:
    case EventType::KeyUp:
        return true;
    default:
        return false;
    }
}

// The front window of ours at a screen point that takes drags.
SWindowRecord* OwnWindowAt(Int32 x, Int32 y)
{
    for (SWindowRecord* r = UWindow::GetFirst(); r; r = r->next) {
        if (r->layer == kLayerPopup || r->state == kStateDisposed || !UWindow::IsVisible(r) ||
            UWindow::IsCollapsed(r))
            continue;
        SRect b;
        UWindow::GetBounds(r, b);
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
            return r;
    }
    return nullptr;
}

// What other programs are offered: text as UTF-8 with LF line ends, files as file: URIs.
std::vector<platform::display::DragOffer> OffersOf(SDragRecord* record)
{
    std::vector<platform::display::DragOffer> offers;
    bool text = false, files = false;
    for (SDragFlavor* f = record->flavors; f; f = f->next) {
        if (f->format == kFormatText && !text) {
            text = true;
            const std::string utf8 = UClipboardText::ToUTF8(ReadTextBlock(f->block));
            for (const char* type : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"})
                offers.push_back({type, utf8});
        } else if (f->format == kFormatFiles && !files) {
            files = true;
            offers.insert(offers.begin(), {"text/uri-list", platform::display::xdnd::UriList(ReadFileBlock(f->block))});
        }
    }
    return offers;
}

// The promised files of the record: those in the private folder.
std::vector<std::string> PromisedPaths(SDragRecord* record)
{
    std::vector<std::string> promised;
    const std::string& folder = State().folder;
    if (folder.empty())
        return promised;
    for (SDragFlavor* f = record->flavors; f; f = f->next)
        if (f->format == kFormatFiles)
            for (const std::string& p : ReadFileBlock(f->block))
                if (p.size() > folder.size() && p.compare(0, folder.size(), folder) == 0 && p[folder.size()] == '/')
                    promised.push_back(p);
    return promised;
}

// Makes the promised data through the send procedure and runs the whole
// loop until it is done, it failed, Escape was pressed or the program quits.
bool Deliver(SDragRecord* record)
{
    SState& s = State();
    const std::vector<std::string> promised = PromisedPaths(record);
    if (promised.empty() || !record->sendProc || !record->sendContext)
        return true; // nothing to make: the files exist
    if (s.overOwnWindow || !s.dropped || s.sending)
        return false;
    s.sending = true;
    s.sendFailed = 0;
    // Each promised file is made new, never through a link left in its place.
    for (const std::string& p : promised) {
        platform::files::RemoveFile(p);
        int fd = platform::files::kNoFile;
        if (platform::files::CreateExclusive(p, 0600, fd) != 0)
            s.sendFailed = 1;
        else
            platform::files::Close(fd);
    }
    COwnDragData own(record);
    record->data = &own;
    Uint8 done = 0;
    if (!s.sendFailed) {
        try {
            record->sendProc(record, 1, 0, record->sendContext, &done, &s.sendFailed);
        } catch (const SError&) {
            s.sendFailed = 1;
        }
    }
    while (!done && !s.sendFailed && !UApplication::IsQuitting()) {
        if (Inputs().empty()) {
            UApplication::ProcessAndWait();
            continue;
        }
        if (Inputs().front().kind == SInput::Kind::Escape)
            s.sendFailed = 1;
        Inputs().pop_front();
    }
    record->data = nullptr;
    const bool ok = done && !s.sendFailed;
    if (!ok)
        for (const std::string& p : promised) {
            // An empty file that was never filled goes; data already there stays.
            platform::files::Info info;
            if (platform::files::Stat(p, false, info) == 0 && info.kind == platform::files::Kind::File && info.size == 0)
                platform::files::RemoveFile(p);
        }
    return ok;
}

} // namespace

bool UDragAndDrop::Drag(SDragRecord* record, const SPoint&, SRegion)
{
    UWindow::CancelTracking();
    SState& s = State();
    platform::display::Display* display = UWindow::GetDisplay();
    if (!s.available || !record || s.outgoing || !display)
        return false;
    s.outgoing = record;
    s.overOwnWindow = true;
    s.dropped = s.sending = false;
    s.sendFailed = 0;
    s.lastEffect = kDragActionNone;
    Inputs().clear();

    Int32 x = 0, y = 0;
    display->GetPointer(x, y);
    SWindowRecord* from = OwnWindowAt(x, y);
    if (!from)
        from = UWindow::GetActive();
    if (from)
        display->GrabPointer(from->window);
    display->BeginDrag(from ? from->window : 0, OffersOf(record));
    UWindow::SetInputFilter(&TakeInput);
    // A release that went to another client (the button came up before our
    // grab took) would never reach us: a button seen up twice in a row ends
    // the drag where the pointer is.
    int upChecks = 0;
    const platform::TimerId watch = platform::MainLoop().AddTimer(kButtonCheckMs, true, [&] {
        if (s.dropped || display->IsButton1Down()) {
            upChecks = 0;
            return;
        }
        if (++upChecks == 2) {
            SInput release{SInput::Kind::Release, 0, 0, 0};
            display->GetPointer(release.x, release.y);
            Inputs().push_back(release);
        }
    });

    SDropTarget target;
    // However the loop ends, the program gets its input back.
    struct SCleanup {
        SDropTarget& target;
        platform::TimerId watch;
        platform::display::Display* display;
        ~SCleanup()
        {
            try {
                TargetLeave(target);
            } catch (...) {
                // A window's failure must not keep the pointer grabbed.
            }
            platform::MainLoop().RemoveTimer(watch);
            UWindow::SetInputFilter(nullptr);
            display->EndDrag();
            display->UngrabPointer();
            Inputs().clear();
            SState& s = State();
            s.outgoing = nullptr;
            s.overOwnWindow = s.dropped = s.sending = false;
            s.sendFailed = 0;
        }
    } cleanup{target, watch, display};
    bool result = false;
    for (bool done = false; !done;) {
        if (UApplication::IsQuitting())
            break;
        if (Inputs().empty()) {
            UApplication::ProcessAndWait();
            continue;
        }
        const SInput in = Inputs().front();
        Inputs().pop_front();
        SWindowRecord* own = in.kind == SInput::Kind::Escape ? nullptr : OwnWindowAt(in.x, in.y);
        switch (in.kind) {
        case SInput::Kind::Move:
            if (own != target.window) {
                TargetLeave(target);
                if (own)
                    TargetEnter(target, own, new COwnDragData(record), in.x, in.y, in.modifiers);
            } else {
                TargetMove(target, in.x, in.y, in.modifiers);
            }
            s.overOwnWindow = own != nullptr;
            display->DragOver(in.x, in.y);
            break;
        case SInput::Kind::Release:
            s.dropped = true;
            done = true;
            if (own && own != target.window) {
                TargetLeave(target);
                TargetEnter(target, own, new COwnDragData(record), in.x, in.y, in.modifiers);
            }
            if (own) {
                result = true;
                if (TargetDrop(target, in.x, in.y, in.modifiers))
                    s.lastEffect = kDragActionCopy;
                break;
            }
            TargetLeave(target);
            s.overOwnWindow = false;
            if (display->DragOver(in.x, in.y) != DragTargetState::NoTarget &&
                display->AwaitDragAnswer(kDropWaitMs) == DragTargetState::Accepts && Deliver(record) &&
                display->DropOnOther(kDropWaitMs)) {
                result = true;
                s.lastEffect = kDragActionCopy;
            }
            break;
        case SInput::Kind::Escape:
            done = true;
            break;
        }
    }
    return result;
}

bool UDragAndDrop::IsInternalDrop()
{
    return State().outgoing != nullptr;
}
