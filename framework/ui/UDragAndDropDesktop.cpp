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
            return Offers(kFileType) ||
                   std::any_of(std::begin(kTextTypes), std::end(kTextTypes), [&](const char* t) { return Offers(t); });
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
            // A list of web links is no file drag.
            const std::vector<std::string> paths = ParsedFiles(display);
            if (paths.empty())
                return std::nullopt;
            return MakeFileBlock(paths);
        }
        for (const char* type : kTextTypes) {
            if (!Offers(type))
                continue;
            auto bytes = display->ReadDropData(type, kDropWaitMs);
            if (!bytes)
                continue;
            return TextBlock(std::move(*bytes));
        }
        // Only a list: its links are the text, unless it names local files.
        if (Offers(kFileType) && ParsedFiles(display).empty() && mUriList && !mUriList->empty())
            return TextBlock(LinksText(*mUriList));
        return std::nullopt;
    }

    std::vector<std::string> ParsedFiles(platform::display::Display* display)
    {
        if (!mUriList)
            mUriList = display->ReadDropData(kFileType, kDropWaitMs).value_or(std::string());
        return platform::display::xdnd::ParseUriList(*mUriList, kMaxDragPath - 1);
    }

    // The list's entries without its comments, one a line.
    static std::string LinksText(const std::string& list)
    {
        std::string text;
        std::size_t at = 0;
        while (at < list.size()) {
            std::size_t end = list.find('\n', at);
            if (end == std::string::npos)
                end = list.size();
            std::string line = list.substr(at, end - at);
            at = end + 1;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (line.empty() || line[0] == '#')
                continue;
            if (!text.empty())
                text += '\n';
            text += line;
        }
        return text;
    }

    static std::vector<Uint8> TextBlock(std::string utf8)
    {
        platform::display::SelectionText text{platform::display::SelectionText::Encoding::UTF8, std::move(utf8)};
        return MakeTextBlock(UClipboardText::FromDesktop(text));
    }

    std::vector<std::string> mTypes;
    bool mDropped = false;
    std::optional<std::string> mUriList; // read once, for files and for text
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
