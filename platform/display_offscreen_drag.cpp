// The off-screen display's drags: another program's XDND source dropping on
// our windows (through the same target steps as the X11 backend), and other
// programs' windows under our own drags.
#include "platform/display_offscreen.h"

namespace platform::display {

unsigned long OffscreenDisplay::Atom(const std::string& name)
{
    auto it = mAtoms.find(name);
    if (it != mAtoms.end())
        return it->second;
    mAtomNames.push_back(name);
    return mAtoms[name] = mAtomNames.size();
}

std::string OffscreenDisplay::AtomName(unsigned long atom) const
{
    if (atom == 0 || atom > mAtomNames.size())
        return {};
    return mAtomNames[atom - 1];
}

void OffscreenDisplay::OtherProgramOffers(const std::vector<std::string>& types,
                                          const std::map<std::string, std::string>& data)
{
    mOtherTypes.clear();
    for (const std::string& t : types)
        mOtherTypes.push_back(Atom(t));
    mOtherData = data;
}

void OffscreenDisplay::OtherProgramSends(WindowId window, const xdnd::Message& message)
{
    // Popups are no drop targets.
    if (!mWindows.count(window) || GetKind(window) == Kind::Popup)
        return;
    if (mTarget.Active() && window != mTargetWindow && message.type != xdnd::Message::Type::Enter)
        return;
    const xdnd::Step step = mTarget.Receive(message, mOtherTypes);
    Event e;
    e.window = window;
    e.time = mTime;
    e.x = step.x;
    e.y = step.y;
    switch (step.event) {
    case xdnd::Step::Event::Nothing:
        break;
    case xdnd::Step::Event::Enter: e.type = EventType::DragEnter; break;
    case xdnd::Step::Event::Move: e.type = EventType::DragMove; break;
    case xdnd::Step::Event::Leave:
        e.type = EventType::DragLeave;
        e.window = mTargetWindow;
        break;
    case xdnd::Step::Event::Drop: e.type = EventType::Drop; break;
    }
    if (message.type == xdnd::Message::Type::Enter)
        mTargetWindow = window;
    if (step.finish)
        mOtherFinished = false;
    if (step.event != xdnd::Step::Event::Nothing) {
        if (step.event == xdnd::Step::Event::Drop)
            mOtherFinished.reset();
        Queue(e);
    }
}

void OffscreenDisplay::OtherProgramDragsTo(WindowId window, std::int32_t x, std::int32_t y)
{
    if (!mWindows.count(window))
        return;
    const Rect content = GetContentRect(window);
    if (!mTarget.Active() || window != mTargetWindow) {
        if (mTarget.Active())
            OtherProgramLeaves();
        xdnd::Message enter;
        enter.type = xdnd::Message::Type::Enter;
        enter.data[0] = long(kOtherSource);
        enter.data[1] = (xdnd::kVersion << 24) | (mOtherTypes.size() > 3 ? 1 : 0);
        for (std::size_t i = 0; i < 3 && i < mOtherTypes.size(); ++i)
            enter.data[2 + i] = long(mOtherTypes[i]);
        OtherProgramSends(window, enter);
    }
    xdnd::Message position;
    position.type = xdnd::Message::Type::Position;
    position.data[0] = long(kOtherSource);
    position.data[2] = xdnd::PackPoint(content.left + x, content.top + y);
    position.data[3] = long(mTime);
    OtherProgramSends(window, position);
}

void OffscreenDisplay::OtherProgramLeaves()
{
    xdnd::Message leave;
    leave.type = xdnd::Message::Type::Leave;
    leave.data[0] = long(kOtherSource);
    OtherProgramSends(mTargetWindow, leave);
}

void OffscreenDisplay::OtherProgramDrops()
{
    xdnd::Message drop;
    drop.type = xdnd::Message::Type::Drop;
    drop.data[0] = long(kOtherSource);
    drop.data[2] = long(mTime);
    OtherProgramSends(mTargetWindow, drop);
}

void OffscreenDisplay::OtherProgramQuits()
{
    if (!mTarget.Active())
        return;
    xdnd::Message leave;
    leave.type = xdnd::Message::Type::Leave;
    leave.data[0] = long(mTarget.Source());
    OtherProgramSends(mTargetWindow, leave);
    mTarget.Reset();
    mTargetWindow = 0;
}

void OffscreenDisplay::AfterDragEvent(const Event& e)
{
    switch (e.type) {
    case EventType::DragEnter:
    case EventType::DragMove:
        mOtherAccepted = mAnswer;
        ++mOtherStatuses;
        break;
    case EventType::Drop:
        if (!mFinishCalled)
            mOtherFinished = false;
        mTarget.Reset();
        mTargetWindow = 0;
        break;
    default:
        break;
    }
    mAnswer = false;
    mFinishCalled = false;
}

std::vector<std::string> OffscreenDisplay::GetDropTypes() const
{
    std::vector<std::string> types;
    for (unsigned long atom : mTarget.Types())
        types.push_back(AtomName(atom));
    return types;
}

std::optional<std::string> OffscreenDisplay::ReadDropData(const std::string& type, std::uint32_t)
{
    if (!mTarget.Active())
        return std::nullopt;
    auto it = mOtherData.find(type);
    if (it == mOtherData.end() || it->second.size() > kMaxSelectionBytes)
        return std::nullopt;
    return it->second;
}

void OffscreenDisplay::AnswerDrag(bool accept)
{
    mAnswer = accept;
}

void OffscreenDisplay::FinishDrop(bool accepted)
{
    mFinishCalled = true;
    mOtherFinished = accepted;
}

void OffscreenDisplay::AddOtherProgramWindow(const Rect& screen, bool acceptsDrops)
{
    mOtherWindows.push_back({screen, acceptsDrops});
}

void OffscreenDisplay::BeginDrag(WindowId, const std::vector<DragOffer>& offers)
{
    mDragging = true;
    mOffers = offers;
    mOver = -1;
}

DragTargetState OffscreenDisplay::DragOver(std::int32_t x, std::int32_t y)
{
    mOver = -1;
    if (!mDragging)
        return DragTargetState::NoTarget;
    // Ours lie above every other program's window.
    for (WindowId id : mStacking) {
        const Rect r = GetContentRect(id);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return DragTargetState::NoTarget;
    }
    for (std::size_t i = 0; i < mOtherWindows.size(); ++i) {
        const Rect& r = mOtherWindows[i].screen;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            mOver = int(i);
            return mOtherWindows[i].accepts ? DragTargetState::Accepts : DragTargetState::Refuses;
        }
    }
    return DragTargetState::NoTarget;
}

DragTargetState OffscreenDisplay::AwaitDragAnswer(std::uint32_t)
{
    if (!mDragging || mOver < 0)
        return DragTargetState::NoTarget;
    return mOtherWindows[std::size_t(mOver)].accepts ? DragTargetState::Accepts : DragTargetState::Refuses;
}

bool OffscreenDisplay::DropOnOther(std::uint32_t)
{
    if (!mDragging || mOver < 0 || !mOtherWindows[std::size_t(mOver)].accepts)
        return false;
    // The other program takes files when there are any, else text.
    for (const char* wanted : {"text/uri-list", "UTF8_STRING"})
        for (const DragOffer& o : mOffers)
            if (o.type == wanted) {
                mReceived[o.type] = o.bytes;
                ++mDropsTaken;
                return true;
            }
    return false;
}

void OffscreenDisplay::EndDrag()
{
    mDragging = false;
    mOffers.clear();
    mOver = -1;
}

} // namespace platform::display
