#include "client/windows/options/CMyOptionsWin.h"

#include "client/app/MyAppFonts.h"
#include "client/views/CMyOptIconTab.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UTransport.h"
#include "framework/ui/UFont.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CCheckBoxView.h"
#include "framework/views/CColorView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTabbedView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

CCheckBoxView* NewBox(CContainerView* page, const SRect& r, const char* title, Uint8 style = kCheckBoxStyle,
                      Uint32 id = 0)
{
    auto* b = new CCheckBoxView(page, r);
    b->SetTitle(title, Uint32(std::strlen(title)));
    b->SetStyle(style);
    b->SetID(id);
    b->SetVisible(true);
    return b;
}

CLabelView* NewLabel(CContainerView* page, const SRect& r, const char* text, SFontDesc* font = nullptr)
{
    auto* l = new CLabelView(page, r);
    if (font)
        l->SetFont(font);
    l->SetText(text, Uint32(std::strlen(text)));
    l->SetVisible(true);
    return l;
}

void NewGroup(CContainerView* page, const SRect& r, const char* title = nullptr)
{
    Uint8 t[32] = {};
    if (title)
        UText::FormatPString(t, sizeof(t), "%s", title);
    auto* box = new CBoxView(page, r, 0, title ? t : nullptr, nullptr);
    box->SetVisible(true);
}

// A one-line field in a bevel; Return and keypad Enter go to the window.
CScrollerView* NewField(CContainerView* page, const SRect& r, CTextView** out)
{
    CScrollerView* s = CTextView::NewScrolling(page, r, kScrollerBevelFrame, out);
    (*out)->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
    s->SetVisible(true);
    return s;
}

std::string FieldText(CTextView* field, Uint32 max)
{
    std::string s(std::min(field->GetTextLength(), max), '\0');
    if (!s.empty())
        UEditText::GetText(field->GetEngine(), s.data(), Uint32(s.size()));
    return s;
}

void SetField(CTextView* field, CPstr text)
{
    if (text)
        field->SetText(text + 1, text[0]);
}

void Mark(CCheckBoxView* box, bool on)
{
    if (on)
        box->SetMark(kMarkOn);
}

bool Marked(CCheckBoxView* box) { return box->GetMark() != kMarkClear; }

void Ring(CCheckBoxView* const (&radios)[3])
{
    for (int i = 0; i < 3; i++)
        radios[i]->SetNextInGroup(radios[(i + 1) % 3]);
}

void MarkLayout(CCheckBoxView* const (&radios)[3], Uint8 layout)
{
    radios[layout == kLayoutList ? 0 : layout == kLayoutTree ? 1 : 2]->SetMark(kMarkOn);
}

Uint8 ReadLayout(CCheckBoxView* const (&radios)[3])
{
    return Marked(radios[0]) ? kLayoutList : Marked(radios[1]) ? kLayoutTree : kLayoutExplorer;
}

// Where each sound box keeps its bit: the sound bits, or the snap-sound byte.
struct SSoundBox {
    const char* title;
    SRect bounds;
    Uint32 soundBit; // 0: the snapping sounds' bit
};
constexpr SSoundBox kSoundBoxes[10] = {
    {"Play Sounds for:", {60, 20, 218, 38}, kSoundBitOn},
    {"Chat", {110, 50, 226, 68}, kSoundBitChat},
    {"File transfer complete", {110, 70, 300, 88}, kSoundBitTransferDone},
    {"Private Message", {110, 90, 260, 108}, kSoundBitPrivateMessage},
    {"Join", {110, 110, 226, 128}, kSoundBitUserJoined},
    {"Leave", {110, 130, 226, 148}, kSoundBitUserLeft},
    {"Logged in", {110, 150, 226, 168}, kSoundBitLoggedIn},
    {"Error", {110, 170, 226, 188}, kSoundBitError},
    {"Chat Invitation", {110, 190, 230, 208}, kSoundBitInvite},
    {"Magnetic Windows", {110, 210, 300, 228}, 0},
};

SMyFontInfo& RowFont(CMyOptionsWin::SFonts& f, Uint32 row)
{
    switch (row) {
    case CMyOptionsWin::kRowPublicChat: return f.publicChat;
    case CMyOptionsWin::kRowPrivateChat: return f.privateChat;
    case CMyOptionsWin::kRowViewText: return f.viewText;
    default: return f.news;
    }
}

} // namespace

CMyOptionsWin::CMyOptionsWin() : CWindow({0, 0, 420, 336}, kWindowLayerModal, 0, 0, nullptr)
{
    SetTitle("Options"_pstr);
    SetAutoBounds(kPlaceCentre, 0);
    auto* root = new CContainerView(this, {0, 0, 420, 334});
    root->SetVisible(true);
    mTabs = new CTabbedView(root, {10, 10, 410, 290});
    mTabs->SetFont(gAppFont1);
    mIconTab = new CMyOptIconTab({40, 16});
    mIconTab->SetFieldText("Choose an icon to appear next to your name in user lists:"_pstr);
    for (CPstr t : {"General"_pstr, "Icon"_pstr, "Display"_pstr, "Sound"_pstr, "Advanced"_pstr})
        mTabs->AddTab(t);
    mTabs->SetTabView(1, BuildGeneralTab());
    mTabs->SetTabView(2, mIconTab);
    mTabs->SetTabView(3, BuildDisplayTab());
    mTabs->SetTabView(4, BuildSoundTab());
    mTabs->SetTabView(5, BuildAdvancedTab());
    mTabs->SelectTab(1);
    mTabs->SetVisible(true);
    const CButtonView::SButtonInfo buttons[2] = {
        {kHitSave, "Save"_pstr, kButtonInfoDefault, nullptr},
        {kHitCancel, "Cancel"_pstr, kButtonInfoCancel, nullptr},
    };
    CButtonView::NewPair(root, {210, 300, 390, 326}, buttons);
}

CContainerView* CMyOptionsWin::BuildGeneralTab()
{
    std::unique_ptr<CContainerView> page(new CContainerView(nullptr, {0, 0, 400, 280}));
    CContainerView* p = page.get();
    NewLabel(p, {20, 16, 102, 32}, "Your Name:");
    NewField(p, {110, 10, 380, 36}, &mNameField);
    NewGroup(p, {10, 44, 380, 132});
    mQueueTransfersBox = NewBox(p, {20, 49, 370, 67}, "Queue File Transfers");
    mShowJoinLeaveBox = NewBox(p, {20, 69, 205, 87}, "Show Join/Leave in Chat", kCheckBoxStyle, kHitShowJoinLeave);
    mPrivMsgAtBackBox = NewBox(p, {20, 89, 370, 107}, "Show Private Messages at Back");
    mFolderWindowsBox = NewBox(p, {20, 109, 370, 127}, "Browse folders using a separate window");
    NewGroup(p, {10, 142, 380, 242});
    mRefusePrivMsgBox = NewBox(p, {20, 147, 200, 165}, "Refuse private messages");
    mRefusePrivChatBox = NewBox(p, {20, 167, 350, 185}, "Refuse private chat");
    mAutoResponseBox = NewBox(p, {20, 187, 350, 205}, "Automatic response", kCheckBoxStyle, kHitAutoResponse);
    mLogMessagesBox = NewBox(p, {200, 147, 350, 165}, "Log Messages");
    mAutoResponseScroller = NewField(p, {20, 207, 370, 233}, &mAutoResponseField);
    mAutoResponseScroller->SetVisible(false);
    return page.release();
}

CContainerView* CMyOptionsWin::BuildDisplayTab()
{
    std::unique_ptr<CContainerView> page(new CContainerView(nullptr, {0, 0, 400, 280}));
    CContainerView* p = page.get();
    NewLabel(p, {20, 10, 164, 40}, "", gAppFont8);
    NewLabel(p, {167, 10, 226, 40}, "Size", gAppFont8);
    NewLabel(p, {229, 10, 293, 40}, "Text Color", gAppFont8);
    NewLabel(p, {296, 10, 360, 40}, "Back Color", gAppFont8);
    static const char* const kRows[kRowCount] = {"Public Chat", "Private Chat", "View Text", "News Posts"};
    for (Uint32 row = 0; row < kRowCount; row++) {
        const Int32 t = 31 + Int32(row) * 32, b = t + 24;
        NewLabel(p, {20, t, 152, b}, kRows[row]);
        NewField(p, {179, t, 214, b}, &mFontSizeText[row]);
        mFontSizeText[row]->SetFontByValues(SFontFace(kFontSystem), 9, 0);
        mTextColorView[row] = new CColorView(p, {241, t, 281, b});
        mTextColorView[row]->SetVisible(true);
        mBackColorView[row] = new CColorView(p, {308, t, 348, b});
        mBackColorView[row]->SetVisible(true);
    }
    NewGroup(p, {14, 171, 190, 245});
    mToolbarOnTopBox = NewBox(p, {20, 181, 184, 197}, "Toolbar Buttons on Top");
    mMagneticWindowsBox = NewBox(p, {20, 201, 184, 217}, "Magnetic Windows");
    mShowToolTipsBox = NewBox(p, {20, 221, 184, 237}, "Show ToolTips");
    static const char* const kLayouts[3] = {"List", "Tree", "Paned"};
    NewGroup(p, {200, 165, 286, 245}, "Files");
    for (Int32 i = 0; i < 3; i++)
        mFileLayoutRadios[i] = NewBox(p, {206, 181 + 20 * i, 280, 197 + 20 * i}, kLayouts[i], kRadioButtonStyle);
    NewGroup(p, {296, 165, 382, 245}, "News");
    for (Int32 i = 0; i < 3; i++)
        mNewsLayoutRadios[i] = NewBox(p, {302, 181 + 20 * i, 376, 197 + 20 * i}, kLayouts[i], kRadioButtonStyle);
    Ring(mFileLayoutRadios);
    Ring(mNewsLayoutRadios);
    return page.release();
}

CContainerView* CMyOptionsWin::BuildSoundTab()
{
    std::unique_ptr<CContainerView> page(new CContainerView(nullptr, {0, 0, 400, 280}));
    for (Uint32 i = 0; i < 10; i++)
        mSoundBoxes[i] = NewBox(page.get(), kSoundBoxes[i].bounds, kSoundBoxes[i].title);
    mSoundBoxes[0]->SetID(kHitPlaySounds);
    return page.release();
}

CContainerView* CMyOptionsWin::BuildAdvancedTab()
{
    std::unique_ptr<CContainerView> page(new CContainerView(nullptr, {0, 0, 400, 280}));
    CContainerView* p = page.get();
    NewGroup(p, {10, 10, 380, 123});
    NewLabel(p, {20, 15, 150, 31}, "SOCKS firewall:");
    NewLabel(p, {20, 65, 370, 118},
             "If your network requires you to connect through a SOCKS firewall, ask your network administrator for "
             "the address.  If you're not sure, leave the box empty.");
    NewField(p, {20, 35, 370, 61}, &mFirewallField);
    NewGroup(p, {10, 133, 380, 213});
    mTunnelHttpBox = NewBox(p, {20, 140, 230, 156}, "Tunnel through HTTP proxy");
    NewLabel(p, {20, 160, 370, 208},
             "If your network is behind a firewall, and you use an http proxy server, check this box.  (You will "
             "only be able to connect to v1.7 or newer servers)");
    mNoCookiesBox = NewBox(p, {20, 224, 170, 240}, "Don't save cookies");
    return page.release();
}

void CMyOptionsWin::SetPrefs(CPstr userName, CPstr firewall, const SMyOptions& o, const SFonts& fonts)
{
    SetField(mNameField, userName);
    SetField(mFirewallField, firewall);
    Mark(mPrivMsgAtBackBox, o.opt & kOptPrivMsgAtBack);
    Mark(mQueueTransfersBox, o.opt & kOptQueueTransfers);
    Mark(mShowJoinLeaveBox, o.opt & kOptShowJoinLeave);
    Mark(mFolderWindowsBox, o.opt & kOptSeparateFolderWindows);
    Mark(mRefusePrivMsgBox, o.opt & kOptRefusePrivateMessages);
    Mark(mRefusePrivChatBox, o.opt & kOptRefusePrivateChat);
    Mark(mAutoResponseBox, o.opt & kOptAutomaticResponse);
    Mark(mLogMessagesBox, o.logMessages);
    SetField(mAutoResponseField, o.autoResponse[0] > 127 ? nullptr : o.autoResponse);
    if (o.opt & kOptAutomaticResponse)
        mAutoResponseScroller->SetVisible(true);
    SFonts copy = fonts;
    for (Uint32 row = 0; row < kRowCount; row++) {
        const SMyFontInfo& f = RowFont(copy, row);
        char size[31];
        mFontSizeText[row]->SetText(size, UText::IntegerToText(size, sizeof(size), f.size, false));
        mTextColorView[row]->SetColor(f.textColor);
        mBackColorView[row]->SetColor(f.backColor);
    }
    Mark(mToolbarOnTopBox, o.opt & kOptToolbarButtonsOnTop);
    Mark(mMagneticWindowsBox, o.optMore & kOptMoreMagneticWindows);
    Mark(mShowToolTipsBox, o.optMore & kOptMoreShowToolTips);
    MarkLayout(mFileLayoutRadios, o.fileLayout);
    MarkLayout(mNewsLayoutRadios, o.newsLayout);
    for (Uint32 i = 0; i < 10; i++)
        Mark(mSoundBoxes[i], kSoundBoxes[i].soundBit ? (o.soundBits & kSoundBoxes[i].soundBit) : (o.soundFlags[0] & 1));
    Mark(mTunnelHttpBox, o.optMore & kOptMoreTunnel);
    Mark(mNoCookiesBox, o.dontSaveCookies);
    UpdateSoundBoxes();
}

void CMyOptionsWin::GetPrefs(Pstr outUserName, Pstr outFirewall, SMyOptions& o, SFonts& fonts)
{
    if (outUserName) {
        const std::string name = FieldText(mNameField, 31);
        outUserName[0] = Uint8(name.size());
        std::memcpy(outUserName + 1, name.data(), name.size());
    }
    if (outFirewall) {
        const std::string text = FieldText(mFirewallField, 255);
        outFirewall[0] = Uint8(UTransport::CopyFirstWord(42, text.data(), Uint32(text.size()), outFirewall + 1, 255));
    }
    auto bit = [](CCheckBoxView* box, Uint8 flag) { return Marked(box) ? flag : Uint8(0); };
    o.opt = bit(mPrivMsgAtBackBox, kOptPrivMsgAtBack) | bit(mQueueTransfersBox, kOptQueueTransfers) |
            bit(mShowJoinLeaveBox, kOptShowJoinLeave) | bit(mFolderWindowsBox, kOptSeparateFolderWindows) |
            bit(mToolbarOnTopBox, kOptToolbarButtonsOnTop) | bit(mRefusePrivMsgBox, kOptRefusePrivateMessages) |
            bit(mRefusePrivChatBox, kOptRefusePrivateChat) | bit(mAutoResponseBox, kOptAutomaticResponse);
    o.logMessages = Marked(mLogMessagesBox) ? 1 : 0;
    o.optMore = bit(mShowToolTipsBox, kOptMoreShowToolTips) | bit(mMagneticWindowsBox, kOptMoreMagneticWindows) |
                bit(mTunnelHttpBox, kOptMoreTunnel);
    o.dontSaveCookies = Marked(mNoCookiesBox) ? 1 : 0;
    o.fileLayout = ReadLayout(mFileLayoutRadios);
    o.newsLayout = ReadLayout(mNewsLayoutRadios);
    if (Marked(mAutoResponseBox)) {
        const std::string text = FieldText(mAutoResponseField, 127);
        o.autoResponse[0] = Uint8(text.size());
        std::memcpy(o.autoResponse + 1, text.data(), text.size());
    }
    for (Uint32 row = 0; row < kRowCount; row++) {
        SMyFontInfo& f = RowFont(fonts, row);
        const std::string size = FieldText(mFontSizeText[row], 255);
        f.size = Uint16(UText::TextToUnsigned(size.data(), Uint32(size.size()), 0, 10));
        f.textColor = mTextColorView[row]->GetColor();
        f.backColor = mBackColorView[row]->GetColor();
    }
    // The sound bytes come back with nothing but what the boxes say.
    std::memset(o.soundFlags, 0, sizeof(o.soundFlags));
    o.soundBits = 0;
    for (Uint32 i = 0; i < 10; i++) {
        if (!Marked(mSoundBoxes[i]))
            continue;
        if (kSoundBoxes[i].soundBit)
            o.soundBits |= kSoundBoxes[i].soundBit;
        else
            o.soundFlags[0] |= 1;
    }
}

void CMyOptionsWin::UpdateAutoResponse()
{
    mAutoResponseScroller->SetVisible(Marked(mAutoResponseBox));
}

void CMyOptionsWin::UpdateSoundBoxes()
{
    const bool on = Marked(mSoundBoxes[0]);
    for (Uint32 i = 1; i < 10; i++)
        mSoundBoxes[i]->SetEnabled(on);
}
