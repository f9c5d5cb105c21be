// The off-screen display's drags: another program's XDND source dropping on
// our windows (through the same target steps as the X11 backend), and other
// programs' windows under our own drags.
#include "platform/display_offscreen.h"
#include "platform/display_properties.h"

#include <algorithm>
#include <cstring>

namespace platform::display {

// Runs the bytes through IncomingText rather than copying them, so its size limit applies here too
// and a string over the limit comes back as nullopt.
std::optional<std::string> OffscreenDisplay::Transferred(const std::string& bytes)
{
    // As a selection owner hands it over: one reply, or INCR pieces for a
    // large one, read by the same reader as the X11 backend's.
    constexpr std::size_t kPiece = 256 * 1024;
    IncomingText in;
    auto piece = [&](std::size_t at, std::size_t n) {
        return PropertyData{8, n, reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, n};
    };
    IncomingText::Step step;
    if (bytes.size() <= kPiece) {
        step = in.Begin(false, piece(0, bytes.size()));
    } else {
        const long announced = long(bytes.size());
        std::uint8_t word[sizeof(long)];
        std::memcpy(word, &announced, sizeof word);
        step = in.Begin(true, {32, 1, word, sizeof word});
        // An empty piece is what turns More into Done, so the loop goes one step past the data.
        // 600 KiB goes as 256, 256 and 88 KiB; then at lies beyond the end, the length works out
        // as 0 and the transfer closes.
        for (std::size_t at = 0; step == IncomingText::Step::More; at += kPiece)
            step = in.Piece(piece(at, std::min(kPiece, bytes.size() - std::min(at, bytes.size()))));
    }
    if (step != IncomingText::Step::Done)
        return std::nullopt;
    return in.Take();
}

// Numbers names in order of first use, from 1, because the name is stored before the size is
// taken. 0 stays free to mean no atom, and AtomName subtracts 1 to find the name again.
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
    // The source's XdndTypeList as the display library hands it: 32-bit items in longs.
    std::vector<std::uint8_t> list(mOtherTypes.size() * sizeof(long));
    for (std::size_t i = 0; i < mOtherTypes.size(); ++i) {
        const long v = long(mOtherTypes[i]);
        std::memcpy(list.data() + i * sizeof(long), &v, sizeof v);
    }
    // Replaces any list set earlier through OtherProgramSetsTypeList, so a caller that wants a
    // different or malformed one has to set it after this call.
    OtherProgramSetsTypeList(Atom("ATOM"), 32, mOtherTypes.size(), list);
    mOtherData = data;
}

void OffscreenDisplay::OtherProgramSetsTypeList(unsigned long type, int format, std::size_t items,
                                                std::vector<std::uint8_t> bytes)
{
    mTypeList = {type, format, items, std::move(bytes)};
}

void OffscreenDisplay::OtherProgramSends(WindowId window, const xdnd::Message& message)
{
    if (!mWindows.count(window) || !mDrops.Takes(window, GetKind(window) == Kind::Popup, message))
        return;
    std::vector<unsigned long> list;
    if (xdnd::Target::HasTypeList(message)) {
        const PropertyData p{mTypeList.format, mTypeList.items, mTypeList.bytes.data(), mTypeList.bytes.size()};
        list = ReadTypeList(p, mTypeList.type, Atom("ATOM"));
    }
    const xdnd::Step step = mDrops.Receive(window, message, list);
    Event e;
    e.window = WindowId(step.window);
    e.time = mTime;
    e.x = step.x;
    e.y = step.y;
    switch (step.event) {
    case xdnd::Step::Event::Nothing:
        break;
    case xdnd::Step::Event::Enter: e.type = EventType::DragEnter; break;
    case xdnd::Step::Event::Move: e.type = EventType::DragMove; break;
    case xdnd::Step::Event::Leave: e.type = EventType::DragLeave; break;
    case xdnd::Step::Event::Drop: e.type = EventType::Drop; break;
    }
    if (step.finish)
        mOtherFinished = false;
    if (step.event != xdnd::Step::Event::Nothing) {
        // A drop the program will see has no result yet: an older one is cleared here, and
        // FinishDrop or AfterDragEvent fills it in.
        if (step.event == xdnd::Step::Event::Drop)
            mOtherFinished.reset();
        Queue(e);
    }
}

void OffscreenDisplay::OtherProgramSendsMessage(WindowId window, unsigned long messageType, int format,
                                                const long words[5])
{
    xdnd::Message m;
    const xdnd::Atoms atoms{Atom("XdndEnter"), Atom("XdndPosition"), Atom("XdndLeave"), Atom("XdndDrop")};
    if (xdnd::ReadMessage(messageType, format, words, atoms, m) == xdnd::Incoming::Taken)
        OtherProgramSends(window, m);
}

// x and y count from the content's top left corner, while the position message carries screen
// coordinates: with content at 100, 50 the point 10, 20 is sent as 110, 70.
void OffscreenDisplay::OtherProgramDragsTo(WindowId window, std::int32_t x, std::int32_t y)
{
    if (!mWindows.count(window))
        return;
    const Rect content = GetContentRect(window);
    // A source leaves one window before it enters the next, and a position needs an enter before
    // it. Later calls on the same window send just the position.
    if (!mDrops.Active() || window != mDrops.Window()) {
        if (mDrops.Active())
            OtherProgramLeaves();
        xdnd::Message enter;
        enter.type = xdnd::Message::Type::Enter;
        enter.data[0] = long(kOtherSource);
        // The top byte carries the version; bit 0 says there are more types than the three slots
        // below can hold. With five types the bit is set and the first three still go in the
        // message.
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
    OtherProgramSends(WindowId(mDrops.Window()), leave);
}

void OffscreenDisplay::OtherProgramDrops()
{
    xdnd::Message drop;
    drop.type = xdnd::Message::Type::Drop;
    drop.data[0] = long(kOtherSource);
    drop.data[2] = long(mTime);
    OtherProgramSends(WindowId(mDrops.Window()), drop);
}

void OffscreenDisplay::OtherProgramQuits()
{
    if (!mDrops.Active())
        return;
    xdnd::Message leave;
    leave.type = xdnd::Message::Type::Leave;
    // Uses the source the target recorded, not kOtherSource, so a drag begun by a message with
    // another source ends as well.
    leave.data[0] = long(mDrops.GetTarget().Source());
    OtherProgramSends(WindowId(mDrops.Window()), leave);
    mDrops.Reset();
}

void OffscreenDisplay::AfterDragEvent(const Event& e)
{
    switch (e.type) {
    case EventType::DragEnter:
    case EventType::DragMove:
        // Takes over the last AnswerDrag. Without a call mAnswer is still false from the clearing
        // below, so silence is a refusal, and accepting an enter does not carry over to the next
        // move.
        mOtherAccepted = mAnswer;
        ++mOtherStatuses;
        break;
    case EventType::Drop:
        if (!mFinishCalled)
            mOtherFinished = false;
        // ReadDropData returns nothing without an active drag, so a reset any earlier would leave
        // the drop's handler with no data.
        mDrops.Reset();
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
    for (unsigned long atom : mDrops.GetTarget().Types())
        types.push_back(AtomName(atom));
    return types;
}

std::optional<std::string> OffscreenDisplay::ReadDropData(const std::string& type, std::uint32_t)
{
    if (!mDrops.Active())
        return std::nullopt;
    auto it = mOtherData.find(type);
    if (it == mOtherData.end())
        return std::nullopt;
    return Transferred(it->second);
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

// Version 0 leaves the property empty, which ReadXdndAware reports as not aware; other values are
// stored as one long. Windows added earlier lie above later ones, since DragOver stops at the
// first hit.
void OffscreenDisplay::AddOtherProgramWindow(const Rect& screen, bool acceptsDrops, long xdndVersion)
{
    std::vector<std::uint8_t> aware;
    if (xdndVersion != 0) {
        aware.resize(sizeof(long));
        std::memcpy(aware.data(), &xdndVersion, sizeof xdndVersion);
    }
    mOtherWindows.push_back({std::move(aware), screen, acceptsDrops});
}

void OffscreenDisplay::BeginDrag(WindowId, const std::vector<DragOffer>& offers)
{
    mDragging = true;
    mOffers = offers;
    mOver = -1;
}

// Takes a screen point and leaves the index of the window hit in mOver, which AwaitDragAnswer and
// DropOnOther rely on. It is cleared first, so moving off a target forgets it.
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
            const std::vector<std::uint8_t>& aware = mOtherWindows[i].aware;
            const auto version = ReadXdndAware({32, aware.size() / sizeof(long), aware.data(), aware.size()},
                                               Atom("ATOM"), Atom("ATOM"));
            // A window that takes no XDND drags still covers what lies under it, so the search
            // ends here instead of going on to the next window.
            if (!version || *version == 0)
                return DragTargetState::NoTarget;
            // Set for a refusing window too: AwaitDragAnswer then says Refuses rather than
            // NoTarget, and DropOnOther checks accepts itself.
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
                // The outer loop ranks the types, so files win even when text was offered first.
                // One offer is taken and the rest ignored; without either type the drop fails.
                mReceived[o.type] = o.bytes;
                ++mDropsTaken;
                return true;
            }
    return false;
}

void OffscreenDisplay::EndDrag()
{
    // Ends the drag but keeps mReceived and mDropsTaken, so what was dropped can be looked at
    // afterwards.
    mDragging = false;
    mOffers.clear();
    mOver = -1;
}

} // namespace platform::display
