/*
 * Shows one article for reading or lets the user write one, as mCompose decides for the window's
 * whole life. The constructor builds the views of that mode, and the pointers to the other mode's
 * views stay null, which the shared methods test for or branch around. A reader is filled by
 * SetContentsFromFields, whose neighbour ids switch the navigation buttons. Replying, posting and
 * moving to another article go through gApp, and such a call may destroy the window, so the code
 * touches no member after one that can.
 */
#include "client/windows/news/CMyNewsArticTextWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CNZReadList.h"
#include "client/app/MyClientIDs.h"
#include "client/app/MyWindowFinders.h"
#include "client/app/SMyFontInfo.h"
#include "client/views/MyIconButtons.h"
#include "client/windows/news/MyNewsWindowParts.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UMemory.h"
#include "framework/net/UAccessBits.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UPathData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/CSimpleIconButtonView.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <cstring>

namespace {

constexpr SRect kContent = {0, 0, 300, 300};
constexpr Uint32 kMaxText = 65536;
constexpr Uint32 kMaxWindowTitle = 31;
constexpr Int16 kAlertCloseArticle = 161;
constexpr Uint8 kSizeWidth = kSizeRightFollowsRight;
constexpr Uint8 kSizeWidthHeight = kSizeRightFollowsRight | kSizeBottomFollowsBottom;


// valueFont picks the small font of the article's values; the captions keep the label's own font.
CLabelView* NewLabel(CContainerView* root, const SRect& r, Uint8 sizing, bool valueFont)
{
    auto* label = new CLabelView(root, r);
    if (valueFont)
        label->SetFontByValues(SFontFace(kFontDefault), 9, 0);
    label->SetSizing(sizing);
    label->SetVisible(true);
    return label;
}

CSimpleIconButtonView* NewSmallButton(CContainerView* root, const SRect& r, Uint32 id, Int32 icon, const char* tip,
                                      bool enabled)
{
    auto* b = new CSimpleIconButtonView(root, r);
    b->SetID(id);
    b->SetIconIDs(icon, 0, 0);
    // Turns the C string into a length-prefixed one. The buffer holds 63 characters after the
    // length byte, so a longer tip needs a larger buffer; the longest one here has 22.
    Uint8 text[64];
    text[0] = Uint8(std::strlen(tip));
    UMemory::Copy(text + 1, tip, text[0]);
    b->SetTooltipText(text, nullptr);
    b->SetEnabled(enabled);
    b->SetVisible(true);
    return b;
}

void SetLabelText(CLabelView* label, CPstr text)
{
    label->SetText(text + 1, text[0]);
    label->Refresh(label->GetBounds());
}

} // namespace

// Marks a reader's article read at once, before its contents have arrived. The mode's own views
// are built first and the text last, because the focus at the end goes to a scroller that one of
// those steps creates.
CMyNewsArticTextWin::CMyNewsArticTextWin(CWindow* parent, CNZReadList* readList, bool compose, Uint32 articleID,
                                         void* path, Uint32 length, Uint32 sum, Uint32 parentID)
    : CMyPathData(path, length, sum), CWindow(kContent, kWindowLayerDocument, 0x05, 0, parent),
      mReadList(readList), mArticleID(articleID), mParentID(parentID), mCompose(compose)
{
    SetIcon(223);
    UWindow::SetSizeLimits(GetRecord(), 300, 250, 32767, 32767);
    if (!mCompose && mReadList)
        mReadList->SetRead(mArticleID, true);
    Uint8 category[256];
    // Without a path the category stays an empty string, which BuildHeader can still show.
    category[0] = 0;
    if (GetPath() && GetLength())
        category[0] = Uint8(UPathData::GetLastName(GetPath(), GetLength(), category + 1, 255));
    mContainer = new CContainerView(this, kContent);
    mContainer->SetVisible(true);
    if (mCompose)
        BuildComposerViews(mContainer);
    else
        BuildReaderViews(mContainer);
    BuildHeader(mContainer, category);
    BuildText(mContainer);
    // A composer starts in its title, a reader in the article text.
    mContainer->SetFocusView(mCompose ? mTitleScroller : mTextScroller);
    UpdateReplyButton();
}

CMyNewsArticTextWin::~CMyNewsArticTextWin() = default;

void CMyNewsArticTextWin::BuildReaderViews(CContainerView* root)
{
    // Parent and first reply start disabled until an id arrives through their setters; the parent
    // id given to the constructor does not enable the button. Previous and next start enabled and
    // are switched off when their id turns out to be 0.
    mParentButton = NewSmallButton(root, {3, 3, 15, 22}, kCmdParentArticle, 218, "Open Parent", false);
    mPreviousButton = NewSmallButton(root, {18, 3, 29, 14}, kCmdPrevArticle, 224, "Open Previous in Level", true);
    mNextButton = NewSmallButton(root, {18, 16, 29, 27}, kCmdNextArticle, 225, "Open Next in Level", true);
    mFirstReplyButton = NewSmallButton(root, {32, 3, 44, 27}, kCmdFirstReplyArticle, 219, "Open First Reply", false);
    mReplyButton = MyIconButtons::New(root, {54, 3, 78, 27}, kCmdReplyArticle, kCmdReplyArticle, 220, "Reply");
}

void CMyNewsArticTextWin::BuildComposerViews(CContainerView* root)
{
    mSendButton = MyIconButtons::New(root, {3, 3, 27, 27}, kCmdSendArticle, kCmdSendArticle, 222, "Send");
    // Makes Send the container's default button, the one a default key press goes to.
    root->SetDefaultButton(mSendButton);
    mTitleScroller = CTextView::NewScrolling(root, {87, 34, 293, 60}, kScrollerBevelFrame, &mTitleField);
    mTitleScroller->SetSizing(kSizeWidth);
    mTitleField->SetID(kCmdNewReply);
    mTitleField->SetFontByValues(SFontFace(kFontDefault), 9, 0);
    mTitleField->SetKeyActions(kTextKeyHit, kTextKeyIgnore);
    mTitleField->SetVisible(true);
    mTitleScroller->SetVisible(true);
}

void CMyNewsArticTextWin::BuildHeader(CContainerView* root, CPstr category)
{
    mFrame = new CBoxView(root, {5, 32, 295, 121}, 1, nullptr, nullptr);
    mFrame->SetSizing(kSizeWidth);
    mFrame->SetVisible(true);
    static const char* const kCaptions[] = {"Title:", "Poster:", "Date:", "Category:"};
    for (Int32 i = 0; i < 4; ++i) {
        // Rows lie 21 pixels apart: the date caption (i = 2) spans 79 to 95, the same as the
        // reader's date label below.
        CLabelView* caption = NewLabel(root, {10, 37 + 21 * i, 80, 53 + 21 * i}, 0, false);
        caption->SetText(kCaptions[i], Uint32(std::strlen(kCaptions[i])));
    }
    // the composer's values sit a pixel lower, beside its title field
    const Int32 down = mCompose ? 1 : 0;
    // A composer has its editable title field in this place, so mTitleLabel stays null there.
    if (!mCompose)
        mTitleLabel = NewLabel(root, {90, 37, 290, 53}, kSizeWidth, true);
    mPosterLabel = NewLabel(root, {90, 58 + down, 290, 74 + down}, kSizeWidth, true);
    mDateLabel = NewLabel(root, {90, 79 + down, 290, 95 + down}, kSizeWidth, true);
    mCategoryLabel = NewLabel(root, {90, 100 + down, 290, 116 + down}, kSizeWidth, true);
    mCategoryLabel->SetText(category + 1, category[0]);
}

void CMyNewsArticTextWin::BuildText(CContainerView* root)
{
    // The box reaches past the 300-pixel content at the left, right and bottom, so those edges of
    // its frame fall outside the window.
    const SRect bounds = mCompose ? SRect{-3, 127, 303, 303} : SRect{-2, 126, 302, 302};
    Uint16 options = kScrollerVerticalBar | kScrollerBevelFrame;
    if (!mCompose)
        options |= kScrollerNoFocusRing;
    mTextScroller = CTextView::NewScrolling(root, bounds, options, &mText);
    mTextScroller->SetSizing(kSizeWidthHeight);
    mText->SetFontByValues(SFontFace(kFontFixed), 12, 0);
    mText->SetSelectAllOnFocus(false);
    mText->SetID(kCmdArticleTextHit);
    // A reader shows its article in the same kind of text view, locked against typing.
    if (!mCompose)
        UEditText::SetEditable(mText->GetEngine(), false);
    mText->SetVisible(true);
    mTextScroller->SetVisible(true);
}

CMyNewsArticTextWin* CMyNewsArticTextWin::FindOpen(Uint32 articleID, const void* path, Uint32 length, Uint32 sum)
{
    // A sum of 0 means the caller did not work it out. The windows' sums are compared first as a
    // cheap test, and the full path comparison settles equal sums.
    if (sum == 0 && path && length)
        sum = UMemory::AddBytes(path, length, 0);
    for (auto* w = FirstWindowOf<CMyNewsArticTextWin>(); w;
         w = FirstWindowFrom<CMyNewsArticTextWin>(w->GetNextWindow()))
        if (!w->mCompose && w->mArticleID == articleID && w->GetSum() == sum && w->IsSamePath(path, length))
            return w;
    return nullptr;
}

// Fills the header, then the neighbours, then the text. The fields are read during the call and
// not kept.
void CMyNewsArticTextWin::SetContentsFromFields(UFieldData* fields)
{
    if (mCompose || !fields)
        return;
    Uint8 text[256];
    UFieldData::GetPString(fields, kFieldNewsArticleTitle, text, sizeof text);
    SetTitle(text);
    UFieldData::GetPString(fields, kFieldNewsArticlePoster, text, sizeof text);
    SetLabelText(mPosterLabel, text);

    Uint8 dateBytes[8] = {};
    UFieldData::GetField(fields, kFieldNewsArticleDate, dateBytes, sizeof dateBytes);
    const SDateStamp stamp = UDateTime::StampFromBytes(dateBytes);
    text[0] = 0;
    // A year of 0 stands for no date and leaves the label empty.
    if (stamp.year != 0)
        text[0] = Uint8(UDateTime::StampToText(stamp, text + 1, 255, 0x24));
    SetLabelText(mDateLabel, text);

    // An id of 0 means there is no such neighbour, and its button goes dark.
    SetPreviousArticle(UFieldData::GetInteger(fields, kFieldNewsPrevArticleId));
    SetNextArticle(UFieldData::GetInteger(fields, kFieldNewsNextArticleId));
    SetParentArticle(UFieldData::GetInteger(fields, kFieldNewsParentArticleId));
    SetFirstReplyArticle(UFieldData::GetInteger(fields, kFieldNewsFirstChildArticleId));

    // another kind of data: the text stays as it was
    if (MyNewsWindowParts::SetArticleText(*mText, fields, kMaxText))
        mTextScroller->ScrollToTop();
}

void CMyNewsArticTextWin::SetTitle(CPstr title)
{
    // Names the base class, as a plain SetTitle would call this method again.
    CWindow::SetTitle(title);
    if (mCompose) {
        mTitleField->SetText(title + 1, title[0]);
        // The title is already given, as for a reply, so the user goes on in the text.
        mContainer->SetFocusView(mTextScroller);
    } else {
        SetLabelText(mTitleLabel, title);
    }
}

// max counts the length byte and must be at least 1: with 255, as DoReply passes, at most 254
// characters are copied. The title comes from the window itself, so in a composer it is the
// shortened one that SyncTitle set.
void CMyNewsArticTextWin::GetTitle(Uint8* out, Uint32 max) const
{
    Uint8 title[256];
    Uint32 n = UWindow::GetTitle(GetRecord(), title, sizeof title);
    if (n > max - 1)
        n = max - 1;
    out[0] = Uint8(n);
    UMemory::Copy(out + 1, title, n);
}

void CMyNewsArticTextWin::SetArticle(Uint32 articleID)
{
    // Must run before mArticleID changes, since it needs both the old and the new id to move the
    // selection.
    if (gApp)
        gApp->MoveArticleSelection(GetPath(), GetLength(), GetSum(), mArticleID, articleID);
    mArticleID = articleID;
    if (!mCompose && mReadList)
        mReadList->SetRead(articleID, true);
}

// Keeps the id and the button in step. A composer has no navigation buttons, so there the id is
// merely stored.
void CMyNewsArticTextWin::SetButton(CSimpleIconButtonView* button, Uint32& field, Uint32 articleID)
{
    field = articleID;
    if (button)
        button->SetEnabled(articleID != 0);
}

void CMyNewsArticTextWin::SetPreviousArticle(Uint32 id) { SetButton(mPreviousButton, mPreviousID, id); }
void CMyNewsArticTextWin::SetNextArticle(Uint32 id) { SetButton(mNextButton, mNextID, id); }
void CMyNewsArticTextWin::SetParentArticle(Uint32 id) { SetButton(mParentButton, mParentID, id); }
void CMyNewsArticTextWin::SetFirstReplyArticle(Uint32 id) { SetButton(mFirstReplyButton, mFirstReplyID, id); }

void CMyNewsArticTextWin::SetTextFont(const SMyFontInfo& font)
{
    MyNewsWindowParts::SetTextStyle(*mTextScroller, *mText, font);
}

SEditText* CMyNewsArticTextWin::GetTextEngine() const { return mText->GetEngine(); }

bool CMyNewsArticTextWin::HasText() const { return !UEditText::IsEmpty(mText->GetEngine()); }

// Asks just for a composer with body text; one with a title alone closes without a question.
// Answer 2 lets the window go, answer 1 posts it, and anything else keeps it open.
bool CMyNewsArticTextWin::CanClose()
{
    if (!mCompose || !HasText())
        return true;
    const Int16 answer = gApp ? gApp->RunAlertResource(kAlertCloseArticle, nullptr) : 0;
    if (answer == 2)
        return true;
    if (answer == 1) {
        // Posting needs a title; without one the user hears a beep and the window stays. After the
        // post the method returns false without touching a member, as the window may be gone.
        if (!UEditText::IsEmpty(mTitleField->GetEngine()) && gApp)
            gApp->DoPostArticle(this); // may destroy this window
        else
            UAlert::Beep();
    }
    // Any other answer (cancel, or no alert at all) keeps the composed text.
    return false;
}

bool CMyNewsArticTextWin::AskToClose(CMyNewsArticTextWin* window)
{
    // a question runs the loop, in which windows may come and go
    const Uint64 serial = window->GetSerial();
    if (window->CanClose() && CWindow::IsLive(window, serial))
        delete window;
    // Asked afresh, because the window may also have gone although CanClose returned false.
    return !CWindow::IsLive(window, serial);
}

void CMyNewsArticTextWin::DoReply()
{
    Uint8 title[256];
    GetTitle(title, 255);
    if (GetLength() == 0 || !gApp)
        return;
    // The reply gets its own copy of the path, because this window frees its own when it is
    // destroyed. The copy is handed on and not freed here.
    void* copy = UMemory::NewCopy(GetPath(), GetLength());
    FailNil(copy);
    gApp->DoReplyArticle(copy, GetLength(), GetSum(), mArticleID, title, mReadList);
}

// Carries the composer's title field over to the window title, cut to 31 bytes; the field keeps
// its full text.
void CMyNewsArticTextWin::SyncTitle()
{
    if (!mCompose)
        return;
    Uint8 title[kMaxWindowTitle + 1];
    title[0] = Uint8(UEditText::GetText(mTitleField->GetEngine(), title + 1, kMaxWindowTitle));
    // The base class version on purpose: this class's SetTitle would write the shortened text back
    // into the field and move the focus to the body.
    CWindow::SetTitle(title);
    // Clears the field's edited mark, so that the next change is reported again.
    mTitleField->SetOption2(false);
}

// Reply needs a category path and the right to post, so this has to run again when the user's
// rights change. A composer has no reply button and returns at once.
void CMyNewsArticTextWin::UpdateReplyButton()
{
    if (!mReplyButton)
        return;
    mReplyButton->SetEnabled(GetPath() && GetLength() && gApp && gApp->HasNewsAccess(kAccessPostArticles));
}

// The base class sees the key first. A composer stops there, so a typed r stays text; in a reader
// r or R presses Reply, whether or not the base class handled the key.
bool CMyNewsArticTextWin::HandleKeyDown(const SKeyEvent& event)
{
    const bool handled = CWindow::HandleKeyDown(event);
    if (mCompose)
        return handled;
    if (event.character == 'r' || event.character == 'R') {
        mReplyButton->Hit(kHitAction, 1, 0);
        return true;
    }
    if ((event.modifiers & kModifierControl) && gApp) {
        // Control only chose the command, so it is taken out and the command sees just the other
        // modifiers held.
        const Uint16 modifiers = Uint16(event.modifiers & ~kModifierControl);
        // each may destroy this window: nothing of it is touched after
        switch (event.keyCode) {
        case kKeyCodeDown:
            gApp->DoOpenNextArticle(this, modifiers);
            return true;
        case kKeyCodeLeft:
            gApp->DoOpenParentArticle(this, modifiers);
            return true;
        case kKeyCodeRight:
            gApp->DoOpenFirstReplyArticle(this, modifiers);
            return true;
        default:
            break;
        }
    }
    return handled;
}

void CMyNewsArticTextWin::HandleStateChanged()
{
    CWindow::HandleStateChanged();
    // Selects the reader's article in the open lists, so that they follow the window the user
    // turned to.
    if (!mCompose && GetState() == 4 && gApp)
        gApp->SelectArticleInLists(GetPath(), GetLength(), GetSum(), mArticleID);
}
