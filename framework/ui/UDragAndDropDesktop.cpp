// Another program's drag over one of our windows, as the display reports
// it. Files come from text/uri-list and text from UTF8_STRING or text/plain;
// both are read only at the drop, with a bounded wait, and the text is
// converted to Mac Roman with CR line ends.
#include "framework/ui/UClipboardText.h"
#include "framework/ui/UDragAndDropPrivate.h"
#include "platform/xdnd.h"

#include <algorithm>
#include <map>
#include <optional>

using namespace UDragAndDropPrivate;
using platform::display::EventType;

namespace {

const char* const kTextTypes[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"};
const char* const kFileType = "text/uri-list";

class CDesktopDragData final : public CDragData {
public:
    explicit CDesktopDragData(std::vector<std::string> types) : mTypes(std::move(types)) {}

    bool HasFormat(Uint16 format) override
    {
        if (format == kFormatFiles)
            return Offers(kFileType);
        if (format == kFormatText)
            return std::any_of(std::begin(kTextTypes), std::end(kTextTypes), [&](const char* t) { return Offers(t); });
        return false;
    }

    const std::vector<Uint8>* GetBlock(Uint16 format) override
    {
        // The data is read once the drop came, not while the drag hovers.
        if (!mDropped || !HasFormat(format))
            return nullptr;
        auto it = mBlocks.find(format);
        if (it == mBlocks.end())
            it = mBlocks.emplace(format, Read(format)).first;
        return it->second ? &*it->second : nullptr;
    }

    void SetDropped() { mDropped = true; }

private:
    bool Offers(const char* type) const { return std::find(mTypes.begin(), mTypes.end(), type) != mTypes.end(); }

    std::optional<std::vector<Uint8>> Read(Uint16 format)
    {
        platform::display::Display* display = UWindow::GetDisplay();
        if (!display)
            return std::nullopt;
        if (format == kFormatFiles) {
            auto list = display->ReadDropData(kFileType, kDropWaitMs);
            if (!list)
                return std::nullopt;
            return MakeFileBlock(platform::display::xdnd::ParseUriList(*list, kMaxDragPath - 1));
        }
        for (const char* type : kTextTypes) {
            if (!Offers(type))
                continue;
            auto bytes = display->ReadDropData(type, kDropWaitMs);
            if (!bytes)
                continue;
            platform::display::SelectionText text{platform::display::SelectionText::Encoding::UTF8, std::move(*bytes)};
            return MakeTextBlock(UClipboardText::FromDesktop(text));
        }
        return std::nullopt;
    }

    std::vector<std::string> mTypes;
    bool mDropped = false;
    std::map<Uint16, std::optional<std::vector<Uint8>>> mBlocks;
};

SDropTarget& Desktop()
{
    static SDropTarget target;
    return target;
}

} // namespace

void UDragAndDrop::HandleDesktopDrag(const platform::display::Event& e)
{
    platform::display::Display* display = UWindow::GetDisplay();
    if (!display)
        return;
    SDropTarget& t = Desktop();
    SWindowRecord* window = UWindow::FindRecord(e.window);
    const bool usable = window && window->layer != kLayerPopup && window->state != kStateDisposed;
    switch (e.type) {
    case EventType::DragEnter:
        TargetLeave(t);
        if (usable)
            TargetEnter(t, window, new CDesktopDragData(display->GetDropTypes()), e.x, e.y, 0);
        display->AnswerDrag(t.window && t.effect != kDragActionNone);
        break;
    case EventType::DragMove:
        if (t.window && t.window == window)
            TargetMove(t, e.x, e.y, 0);
        display->AnswerDrag(t.window && t.window == window && t.effect != kDragActionNone);
        break;
    case EventType::DragLeave:
        TargetLeave(t);
        break;
    case EventType::Drop: {
        bool accepted = false;
        if (t.window && t.window == window) {
            static_cast<CDesktopDragData*>(t.incoming->data)->SetDropped();
            accepted = TargetDrop(t, e.x, e.y, 0);
        } else {
            TargetLeave(t);
        }
        // Copy when taken, else none, whatever the views offered.
        display->FinishDrop(accepted);
        break;
    }
    default:
        break;
    }
}
