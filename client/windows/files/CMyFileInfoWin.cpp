#include "client/windows/files/CMyFileInfoWin.h"

#include "client/app/MyAppFonts.h"
#include "client/app/MyClientIDs.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

namespace {

constexpr SRect kBounds = {0, 0, 280, 240};

CTextView* NewField(CContainerView* root, const SRect& r, Uint16 options)
{
    CTextView* field = nullptr;
    CScrollerView* scroller = CTextView::NewScrolling(root, r, options, &field);
    field->SetFont(gAppFont1);
    field->SetID(kCmdFileInfoEdited);
    field->SetVisible(true);
    scroller->SetVisible(true);
    return field;
}

void ReadField(const CTextView* field, Pstr out)
{
    if (!out)
        return;
    out[0] = Uint8(UEditText::GetText(field->GetEngine(), out + 1, 255));
}

} // namespace

CMyFileInfoWin::CMyFileInfoWin(CWindow* owner, bool isFolder)
    : CWindow(kBounds, kWindowLayerDocument, 1, 0, owner), mIsFolder(isFolder)
{
    SetIcon(215);
    SetAutoBounds(2, 0);
    auto* root = new CContainerView(this, kBounds);
    root->SetVisible(true);
    mIcon = new CIconView(root, {10, 13, 26, 29});
    mIcon->SetVisible(true);
    // Six pixels wider on the left than the classic layout: "Comments:" in
    // this bold face is wider than 65 pixels and would wrap away.
    auto* labels = new CLabelView(root, {4, 40, 75, 130},
                                  "Type:\rCreator:\rSize:\rCreated:\rModified:\r\rComments:"_pstr,
                                  gAppFont4);
    labels->SetVisible(true);
    mInfo = new CLabelView(root, {80, 40, 270, 130}, nullptr, gAppFont1);
    mInfo->SetVisible(true);
    mName = NewField(root, {40, 10, 270, 36}, kScrollerBevelFrame);
    mName->SetKeyActions(0, 0);
    mComment = NewField(root, {10, 130, 270, 200}, kScrollerVerticalBar | kScrollerBevelFrame);
    mSave = new CButtonView(root, {210, 208, 268, 232});
    mSave->SetTitle(reinterpret_cast<const Uint8*>("Save"), 4);
    mSave->SetID(kCmdSaveFileInfo);
    mSave->SetEnabled(false);
    mSave->SetVisible(true);
    root->SetDefaultButton(mSave);
}

CMyFileInfoWin::~CMyFileInfoWin()
{
    UMemory::Dispose(mPath);
}

void CMyFileInfoWin::TakePath(Uint8* path, Uint32 size)
{
    UMemory::Dispose(mPath);
    mPath = path;
    mPathSize = path ? size : 0;
}

void CMyFileInfoWin::SetItemName(CPstr name)
{
    UMemory::Copy(mItemName, name, Uint32(name[0]) + 1);
}

void CMyFileInfoWin::SetInfo(CPstr name, CPstr comment, CPstr infoText, Int16 iconID)
{
    mName->SetText(name + 1, name[0]);
    mComment->SetText(comment + 1, comment[0]);
    mInfo->SetText(infoText + 1, infoText[0]);
    mIcon->SetIconID(iconID);
    mIconID = iconID;
    UMemory::Copy(mInfoText, infoText, Uint32(infoText[0]) + 1);
    mName->SetOption2(false);
    mComment->SetOption2(false);
}

void CMyFileInfoWin::GetFields(Pstr outName, Pstr outComment) const
{
    ReadField(mName, outName);
    ReadField(mComment, outComment);
}

bool CMyFileInfoWin::IsNameEdited() const
{
    return (mName->GetOptions() & kViewChanged) != 0;
}

bool CMyFileInfoWin::IsCommentEdited() const
{
    return (mComment->GetOptions() & kViewChanged) != 0;
}

void CMyFileInfoWin::EnableSave()
{
    mSave->SetEnabled(true);
}
