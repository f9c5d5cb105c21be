// The alert as a window: the layout of UAlert built from views, its sound,
// the modal wait for a button, and the entry points over them.
#include "framework/views/UAlertWindow.h"

#include "framework/base/UError.h"
#include "framework/base/UErrorText.h"
#include "framework/base/URez.h"
#include "framework/base/USound.h"
#include "framework/media/CPictureView.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <algorithm>
#include <cstring>

namespace {

// The scrolling message box: a vertical scroll bar and a bevel.
constexpr Uint16 kScrollerOptions = 2 | 8;

// The cast through Uint16 keeps a negative id within 16 bits: -300 is played as 65236, not as a
// sign-extended 32-bit number. RunResource treats its id the same way.
void PlaySound(Int16 sound)
{
    if (sound == kAlertSoundNone)
        return;
    if (sound == kAlertSoundBeep)
        UAlert::Beep();
    else
        USound::Play(nullptr, Uint32(Uint16(sound)));
}

// Puts everything into one container panel, which CancelID later finds again as the window's view.
// The layout must hold one to three buttons: the array has three places, and the first button is
// used without a check.
void BuildViews(CWindow* window, const SAlertRecord& record, const SAlertLayout& layout)
{
    auto* panel = new CContainerView(window, layout.content);
    if (layout.hasIcon) {
        auto* icon = new CIconView(panel, layout.icon);
        icon->SetIconID(record.iconID);
        icon->SetVisible(true);
    }
    // Stays null in the scrolling case, which sets the ID on the inner text view and shows text
    // and scroller itself; the shared block below is then skipped.
    CView* message = nullptr;
    if (layout.shows == kAlertShowsPicture) {
        message = new CPictureView(panel, layout.area, record.pictureID);
    } else if (layout.shows == kAlertShowsScrolling) {
        CTextView* text = nullptr;
        CView* scroller = CTextView::NewScrolling(panel, layout.area, kScrollerOptions, &text);
        text->SetFontByValues(SFontFace(kFontFixed), Int32(record.textSize), 0);
        UEditText::SetEditable(text->GetEngine(), false);
        // With both keys ignored, Return and Enter are left to the window and so reach the default
        // button instead of the text.
        text->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
        text->SetTabStop(false); // a read-only message: Tab moves between the buttons
        text->SetText(record.message, record.messageLength);
        text->SetID(kAlertMessageID);
        text->SetVisible(true);
        scroller->SetVisible(true);
    } else {
        auto* label = new CLabelView(panel, layout.area);
        label->SetText(record.message, record.messageLength);
        message = label;
    }
    if (message) {
        message->SetID(kAlertMessageID);
        message->SetVisible(true);
        message->Refresh(message->GetBounds());
    }
    CButtonView* buttons[3] = {};
    for (Uint32 i = 0; i < layout.buttonCount; ++i) {
        buttons[i] = new CButtonView(panel, layout.buttons[i]);
        // The ids run on from kAlertButton1 in layout order, and WaitForButton relies on this when
        // it takes an id in that range as the answer.
        buttons[i]->SetID(kAlertButton1 + i);
        buttons[i]->SetTitle(layout.titles[i] + 1, layout.titles[i][0]);
        buttons[i]->SetVisible(true);
    }
    buttons[0]->SetDefault(true);
    panel->SetDefaultButton(buttons[0]);
    // cancel counts from 1, and 0 means no cancel button: a value of 2 picks buttons[1].
    if (layout.cancel)
        panel->SetCancelButton(buttons[layout.cancel - 1]);
    panel->SetVisible(true);
}

// What a wait answers when no button was hit: the cancel button, else OK.
Uint16 CancelID(CWindow* window)
{
    auto* panel = dynamic_cast<CContainerView*>(window->GetView());
    CView* cancel = panel ? panel->GetCancelButton() : nullptr;
    return cancel ? Uint16(cancel->GetID()) : Uint16(kAlertButton1);
}

// Sound, the wait and the window's end, also when an error passes through.
// The wait may see the window destroyed and another made at its address:
// only the window of the serial is deleted.
Uint16 RunWindow(CWindow* window, Int16 sound)
{
    // Read before the wait, because afterwards the pointer alone can't tell whether this window
    // still exists.
    const Uint64 serial = window ? window->GetSerial() : 0;
    try {
        // Inside the try, so that a failing sound also ends the window.
        PlaySound(sound);
        const Uint16 button = UAlert::WaitForButton(window);
        if (CWindow::IsLive(window, serial))
            delete window;
        return button;
    } catch (...) {
        if (CWindow::IsLive(window, serial))
            delete window;
        throw;
    }
}

Uint16 RunAlert(const SAlertRecord& record) { return RunWindow(UAlert::Build(record), record.sound); }

// Only the pointers to title and message are stored, so the caller's bytes must stay in place
// until Build has used them. Fields not set here keep the defaults of SAlertRecord.
SAlertRecord Custom(CPstr title, const void* message, Uint16 length, Uint32 textSize, Int16 iconID, Int16 sound,
                    Uint8 scroll)
{
    SAlertRecord record;
    record.iconID = iconID;
    record.sound = sound;
    record.title = title;
    record.message = message;
    record.messageLength = length;
    record.textSize = textSize;
    record.scroll = scroll;
    return record;
}

} // namespace

// Measures the message, computes the layout from that, then creates the window at the layout's
// size and fills it. The window isn't shown here; WaitForButton does that.
CWindow* UAlert::Build(const SAlertRecord& record)
{
    // A null pointer and a zero length both count as no message, which is measured as 0.
    const bool hasMessage = record.message && record.messageLength;
    const Int32 measured = hasMessage ? MeasureMessage(record.message, record.messageLength) : 0;
    SAlertLayout layout;
    GetLayout(record, measured, layout);

    auto* window = new CWindow(layout.content, kWindowLayerModal);
    // Until the return nobody else holds the window, so a failure while filling it must delete it
    // here.
    try {
        if (record.title)
            window->SetTitle(record.title);
        BuildViews(window, record, layout);
        window->SetAutoBounds(kPlaceAlert, 0);
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}

Uint16 UAlert::WaitForButton(CWindow* window)
{
    FailNil(window);
    // Fetched before the wait: once WaitForHit answers false the window may be gone and can't be
    // asked for its cancel button.
    const Uint16 cancel = CancelID(window);
    window->SetVisible(1);
    for (;;) {
        if (!window->WaitForHit())
            return cancel; // the program quits, or the window is gone
        // Hits with other ids, such as the message view's, match neither test and the loop waits
        // on.
        const Uint32 id = window->NextHitID();
        if (id >= kAlertButton1 && id <= kAlertButton3)
            return Uint16(id);
        // The frame's close answers as Escape does (a lone OK is its own cancel).
        if (id == kCloseHitID)
            return cancel;
    }
}

Uint16 UAlert::RunRecord(const SAlertRecord& record) { return RunAlert(record); }

Uint16 UAlert::Run(CPstr title, CPstr message, Int16 iconID, Int16 sound, Uint8 scroll)
{
    // Byte 0 of the message is its length, so this way in carries at most 255 bytes, while
    // RunCustom takes a 16-bit length. A null message becomes null with length 0.
    return RunCustom(title, message ? message + 1 : nullptr, message ? message[0] : 0, 0, iconID, sound, scroll);
}

Uint16 UAlert::RunCustom(CPstr title, const void* message, Uint16 length, Uint32 textSize, Int16 iconID,
                         Int16 sound, Uint8 scroll)
{
    return RunAlert(Custom(title, message, length, textSize, iconID, sound, scroll));
}

CWindow* UAlert::Show(CPstr title, CPstr message, Int16 iconID, Int16 sound, Uint8 scroll)
{
    return ShowCustom(title, message ? message + 1 : nullptr, message ? message[0] : 0, 0, iconID, sound, scroll);
}

CWindow* UAlert::ShowCustom(CPstr title, const void* message, Uint16 length, Uint32 textSize, Int16 iconID,
                            Int16 sound, Uint8 scroll)
{
    // Nothing here waits or deletes: the window passes to the caller with its sound already
    // started.
    CWindow* window = Build(Custom(title, message, length, textSize, iconID, sound, scroll));
    PlaySound(sound);
    return window;
}

// Reads the alert from a resource item, fills the arguments into its message, builds the window
// and runs it. An item that isn't found and one that ReadLayout rejects fail with different
// errors.
Uint16 UAlert::RunResource(Int16 id, const SFormatArgList& args)
{
    SRezFile* file = URez::FindFileWithItem(kAlertLayoutType, Uint32(Uint16(id)));
    if (!file)
        Fail(kErrorClassResource, kErrorRezItemNotFound);
    // These outlive the block below: the record points into the message buffer, and the window is
    // run after the item is released.
    SAlertRecord record;
    Uint8 message[256];
    CWindow* window = nullptr;
    {
        // Item and lock must last until Build returns, since the record points into the item's
        // bytes. The block ends before the modal wait, so the resource isn't held locked while the
        // user decides.
        StRezItem item(file, kAlertLayoutType, Uint32(Uint16(id)), false);
        StHandleLocker lock(item.Get());
        if (!ReadLayout(lock.Data(), UMemory::GetHandleSize(item.Get()), record))
            Fail(kErrorClassGeneral, kErrorCorruptData);
        // The item's message is used as a format, so it is copied into a zero-filled buffer, where
        // a null byte follows the text.
        char format[256] = {};
        if (record.message)
            std::memcpy(format, record.message, record.messageLength);
        // The limit of 255 makes the result's length fit the byte in front of it; the record then
        // points at the formatted text instead of the item's.
        message[0] = Uint8(UText::FormatArgs(message + 1, 255, format, args));
        record.message = message + 1;
        record.messageLength = message[0];
        // The titles point into the item: the views copy them.
        window = Build(record);
    }
    return RunWindow(window, record.sound);
}

namespace {

// A length-prefixed string of length 0, which takes the place of a null argument.
const Uint8 kNoArgument[1] = {0};

// Lets code that knows only CAlertServices reach the functions of UAlert. It holds no state and
// narrows the button numbers to Int16.
class CAlertWindows : public CAlertServices {
public:
    Int16 RunResource(Int16 id, CPstr parameter) override
    {
        return Int16(UAlert::RunResource(id, parameter ? parameter : kNoArgument));
    }
    Int16 RunResourceWith(Int16 id, CPstr first, CPstr second) override
    {
        // The third entry is an empty end element and isn't counted, as in the RunResource
        // template: two arguments, count 2.
        const SFormatArg list[3] = {SFormatArg(first ? first : kNoArgument), SFormatArg(second ? second : kNoArgument),
                                    SFormatArg()};
        return Int16(UAlert::RunResource(id, SFormatArgList{list, 2}));
    }
    Int16 RunRecord(const SAlertRecord& record) override { return Int16(UAlert::RunRecord(record)); }
    Int16 RunCustom(CPstr title, const void* message, Uint16 length, Uint32 textSize, Int16 iconID, Int16 sound,
                    Uint8 scroll) override
    {
        return Int16(UAlert::RunCustom(title, message, length, textSize, iconID, sound, scroll));
    }
    CWindow* ShowCustom(CPstr title, const void* message, Uint16 length, Uint32 textSize, Int16 iconID,
                        Int16 sound, Uint8 scroll) override
    {
        return UAlert::ShowCustom(title, message, length, textSize, iconID, sound, scroll);
    }
    Int16 WaitForButton(CWindow* alert) override { return Int16(UAlert::WaitForButton(alert)); }
};

// The one instance; Remove recognises its own installation by this address.
CAlertWindows gAlertWindows;

// The error alert as a window; if even that fails, the terminal.
void ErrorAlert(const char* caption, const Uint8* text, Uint32 length)
{
    // Turns the C string into a length-prefixed one; a caption of 300 characters is cut to 255,
    // the most its length byte can say.
    Uint8 title[256];
    title[0] = Uint8(std::min<size_t>(std::strlen(caption), 255));
    std::memcpy(title + 1, caption, title[0]);
    try {
        UAlert::RunCustom(title, text, Uint16(std::min<Uint32>(length, 0xFFFF)), 0, kAlertIconStop,
                          kAlertSoundBeep, 0);
    } catch (...) {
        // The proc is taken out during the call so that ShowAlertText can't lead back here and
        // fail again. It is put back afterwards, so the next error tries a window first.
        UError::SetAlertProc(nullptr);
        UError::ShowAlertText(caption, text, length);
        UError::SetAlertProc(&ErrorAlert);
    }
}

} // namespace

void UAlert::Install()
{
    CAlertServices::Install(&gAlertWindows);
    UError::SetAlertProc(&ErrorAlert);
}

void UAlert::Remove()
{
    // Services that someone else installed in the meantime stay; the error proc is cleared in
    // either case.
    if (CAlertServices::Get() == &gAlertWindows)
        CAlertServices::Install(nullptr);
    UError::SetAlertProc(nullptr);
}
