/*
 * Runs a modal file chooser from construction to result. RunDialog creates the window, Run turns
 * its queued hits into calls, and a choosing call stores a host path in mChosen and returns true,
 * which ends the loop with a new file reference. Two encodings meet here: mFolder and mChosen are
 * UTF-8 host paths, while entry names and the name field hold Mac Roman, so PathOf converts on the
 * way to the disk and ShowFolder on the way to the screen. Build must come before the first
 * ShowFolder, which uses the views it makes.
 */
#include "framework/views/CFileDialog.h"

#include "framework/base/UError.h"
#include "framework/base/UErrorText.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UPString.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CButtonView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CFolderEntriesView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UAlertWindow.h"
#include "framework/views/UEditText.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Int32 kWidth = 460;
constexpr Int32 kHeight = 326;
// mExtension holds a length byte and up to 15 characters, so this must stay one less than its 16
// bytes; ChooseTypedName sizes its buffer from it too.
constexpr Uint32 kMaxExtension = 15;

constexpr CPstr kOpenTitle = "Open"_pstr;
constexpr CPstr kSaveTitle = "Save As"_pstr;
constexpr CPstr kOpenButton = "Open"_pstr;
constexpr CPstr kSaveButton = "Save"_pstr;
constexpr CPstr kCancelButton = "Cancel"_pstr;
constexpr CPstr kParentButton = "Parent"_pstr;
constexpr CPstr kNameLabel = "Name:"_pstr;
constexpr CPstr kReplaceButton = "Replace"_pstr;
constexpr CPstr kReplaceTitle = "Replace File"_pstr;

// Cuts off the last part: "/home/docs" gives "/home". For "/home" the slash is at index 0 and
// cutting there would leave an empty string, so the root is returned instead.
std::string Parent(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

// False for a missing path as well as for a file.
bool IsFolder(const std::string& path)
{
    StFileRef ref(UFileSys::NewRefFromPath(path.data(), Uint32(path.size())));
    bool folder = false;
    return UFileSys::Exists(ref.Get(), &folder) && folder;
}

// 0 missing, 1 a file, 2 a folder.
int Kind(const std::string& path)
{
    StFileRef ref(UFileSys::NewRefFromPath(path.data(), Uint32(path.size())));
    bool folder = false;
    if (!UFileSys::Exists(ref.Get(), &folder))
        return 0;
    return folder ? 2 : 1;
}

} // namespace

CFileDialog::CFileDialog(EMode mode, const SFileRef* initialFolder, CPstr defaultName, CPstr prompt)
    : CWindow({0, 0, kWidth, kHeight}, kWindowLayerModal), mMode(mode)
{
    if (mode == EMode::Save)
        SetTitle(prompt && prompt[0] ? prompt : kSaveTitle);
    else
        SetTitle(kOpenTitle);
    if (defaultName && defaultName[0]) {
        const Uint8* dot = nullptr;
        // Walks back from the end to the last dot. "report.txt" has length 10 and its dot at 7, so
        // 10 - 7 = 3 characters follow and mExtension becomes 3, 't', 'x', 't'; "a.tar.gz" gives
        // "gz". A name ending in a dot gives length 0, which ChooseTypedName takes as no
        // extension.
        for (Uint32 i = defaultName[0]; i > 0 && !dot; --i)
            if (defaultName[i] == '.')
                dot = defaultName + i;
        if (dot) {
            Uint32 n = std::min<Uint32>(Uint32(defaultName + defaultName[0] - dot), kMaxExtension);
            mExtension[0] = Uint8(n);
            std::memcpy(mExtension + 1, dot + 1, n);
        }
    }
    Build(defaultName);
    // A null reference, one without a path, and a start that is not a folder all lead to the home
    // folder. If listing the start fails, the SError leaves the constructor, because the alert in
    // Run covers only hits.
    std::string start = initialFolder && initialFolder->path ? initialFolder->path : platform::files::HomeFolder();
    if (!IsFolder(start))
        start = platform::files::HomeFolder();
    ShowFolder(start);
    SetAutoBounds(kPlaceAlert, 0);
}

CFileDialog::~CFileDialog() = default;

void CFileDialog::Build(CPstr defaultName)
{
    const bool save = mMode == EMode::Save;
    auto* panel = new CContainerView(this, {0, 0, kWidth, kHeight});
    mPath = new CLabelView(panel, {10, 12, 362, 28});
    mPath->SetID(kPathID);
    mPath->SetVisible(true);
    auto* parent = new CButtonView(panel, {370, 8, 450, 32});
    parent->SetID(kParentID);
    parent->SetTitle(kParentButton + 1, kParentButton[0]);
    parent->SetVisible(true);

    // Saving needs the row from 255 to 279 for the name field, so the list ends at 246 there.
    const Int32 listBottom = save ? 246 : 280;
    auto* scroller = new CScrollerView(panel, {10, 40, 450, listBottom}, kScrollerVerticalBar | kScrollerBevelFrame, 0);
    mEntries = new CFolderEntriesView(scroller, {0, 0, 420, listBottom - 44});
    // The view takes the height of its rows, which can then exceed the part the scroller shows.
    mEntries->SetSizing(kSizeHeightFollowsContent);
    mEntries->SetID(kEntriesID);
    mEntries->SetCanFocus(true);
    mEntries->SetVisible(true);
    scroller->SetCanFocus(true); // keys reach the entries through it
    scroller->SetVisible(true);

    // Stays null when opening, as mName does; the focus choice below and Run test for that.
    CScrollerView* nameBox = nullptr;
    if (save) {
        auto* label = new CLabelView(panel, {10, 259, 56, 275});
        label->SetText(kNameLabel + 1, kNameLabel[0]);
        label->SetVisible(true);
        nameBox = CTextView::NewScrolling(panel, {60, 255, 450, 279}, kScrollerBevelFrame, &mName);
        mName->SetID(kNameID);
        mName->SetKeyActions(kTextKeyIgnore, kTextKeyIgnore);
        if (defaultName && defaultName[0])
            mName->SetText(defaultName + 1, defaultName[0]);
        nameBox->SetVisible(true);
    }
    mOK = new CButtonView(panel, {360, 292, 450, 316});
    mOK->SetID(kOKID);
    CPstr ok = save ? kSaveButton : kOpenButton;
    mOK->SetTitle(ok + 1, ok[0]);
    mOK->SetDefault(true);
    mOK->SetVisible(true);
    auto* cancel = new CButtonView(panel, {260, 292, 350, 316});
    cancel->SetID(kCancelID);
    cancel->SetTitle(kCancelButton + 1, kCancelButton[0]);
    cancel->SetVisible(true);
    panel->SetDefaultButton(mOK);
    panel->SetCancelButton(cancel);
    panel->SetVisible(true);
    if (nameBox) {
        panel->SetFocusView(nameBox);
        // The suggested name starts fully selected, so typing replaces it.
        UEditText::SetSelection(mName->GetEngine(), 0, mName->GetTextLength());
    } else {
        panel->SetFocusView(scroller);
    }
}

void CFileDialog::ShowFolder(const std::string& path)
{
    mEntries->ShowFolder(path); // a folder that cannot be listed throws, the old one stays
    // Set only once the rows have changed, so after a failure mFolder and the rows still agree;
    // otherwise PathOf would join old entry names to the new folder.
    mFolder = path;
    Uint8 shown[256];
    // Only the label gets this converted copy. Paths are built from mFolder, since a character
    // that Mac Roman lacks does not survive the conversion.
    Uint32 n = UMacRoman::FromUTF8(path, shown, sizeof shown);
    mPath->SetText(shown, n);
    mPath->Refresh(mPath->GetBounds());
}

void CFileDialog::ShowParent()
{
    if (mFolder == "/")
        return;
    // Copied first because ShowFolder overwrites mFolder: leaving "/home/docs" shows "/home" and
    // then selects "docs".
    std::string from = mFolder;
    ShowFolder(Parent(mFolder));
    // the folder just left stays in sight
    size_t slash = from.find_last_of('/');
    std::string left = from.substr(slash + 1);
    Uint8 name[256];
    // Entries are stored in Mac Roman, so the name is converted before comparing. A folder the
    // list hides, such as one starting with a dot, is not found and nothing gets selected.
    Uint32 n = UMacRoman::FromUTF8(left, name, sizeof name);
    if (Uint32 item = mEntries->FindEntry(name, n)) {
        mEntries->SetItemSelected(item, true);
        mEntries->RevealItem(item, 0);
    }
}

std::string CFileDialog::PathOf(const Uint8* name, Uint32 length) const
{
    std::string path = mFolder;
    // The root already ends in a slash: "/" and "docs" give "/docs", while "/home" needs one
    // added.
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + UMacRoman::ToUTF8(name, length);
}

// Acts on the selected row. A folder is entered and the dialog goes on; a file is the choice when
// opening, but when saving its name goes through ChooseTypedName so that the replace question is
// still asked.
bool CFileDialog::ChooseEntry()
{
    const CFolderEntriesView::SEntry* e = mEntries->GetSelectedEntry();
    if (!e) {
        UAlert::Beep();
        return false;
    }
    std::string path = PathOf(e->name.data(), Uint32(e->name.size()));
    // Asks the disk again, as the entry can have vanished or changed since the folder was listed.
    int kind = Kind(path);
    // a host name that does not convert comes back as another name
    if (kind == 0) {
        UAlert::Beep();
        return false;
    }
    if (e->folder || kind == 2) {
        // This replaces the rows that e points into, so e must not be used afterwards.
        ShowFolder(path);
        return false;
    }
    if (mMode == EMode::Save) {
        mName->SetText(e->name.data(), Uint32(e->name.size()));
        return ChooseTypedName();
    }
    mChosen = path;
    return true;
}

bool CFileDialog::ChooseTypedName()
{
    Uint8 name[256 + kMaxExtension + 1];
    Uint32 n = UEditText::GetText(mName->GetEngine(), name, 255);
    n = UFileSys::MakeValidName(name, n);
    if (n == 0) {
        UAlert::Beep();
        return false;
    }
    // Any dot in the name counts as an extension, so "v1.2" is left alone. "notes" with "txt"
    // becomes 5 + 1 + 3 = 9 bytes. If the total would pass 255, the extension is left off.
    if (mExtension[0] && !std::memchr(name, '.', n) && n + 1 + mExtension[0] <= 255) {
        name[n++] = '.';
        std::memcpy(name + n, mExtension + 1, mExtension[0]);
        n += mExtension[0];
    }
    std::string path = PathOf(name, n);
    // Checked on the converted path, because an accented letter takes one byte in Mac Roman but
    // more in UTF-8.
    if (!UFileSys::PathFits(path)) {
        SError error;
        error.Init(kErrorClassFile, kErrorPathTooLong);
        UError::Alert(error);
        return false;
    }
    int kind = Kind(path);
    // A typed folder name navigates: the folder is shown and the field emptied for the file's
    // name.
    if (kind == 2) {
        ShowFolder(path);
        mName->SetText(nullptr, 0);
        return false;
    }
    if (kind == 1 && !MayReplace(name, n))
        return false;
    mChosen = path;
    return true;
}

bool CFileDialog::MayReplace(const Uint8* name, Uint32 length)
{
    static const char kBefore[] = "\"";
    static const char kAfter[] = "\" already exists.\rDo you want to replace it?";
    std::string message = kBefore + std::string(reinterpret_cast<const char*>(name), length) + kAfter;
    SAlertRecord record;
    record.iconID = kAlertIconCaution;
    record.sound = kAlertSoundBeep;
    record.title = kReplaceTitle;
    // The record holds only a pointer, so message must live until RunRecord returns. A 255-byte
    // name gives 1 + 255 + 44 = 300 bytes.
    record.message = message.data();
    record.messageLength = Uint16(message.size());
    record.buttons[0] = kReplaceButton;
    record.buttons[1] = kCancelButton;
    return UAlert::RunRecord(record) == kAlertButton1;
}

bool CFileDialog::Choose() { return mMode == EMode::Save ? ChooseTypedName() : ChooseEntry(); }

SFileRef* CFileDialog::Run()
{
    SetVisible(1);
    for (;;) {
        if (!WaitForHit())
            return nullptr; // the program quits, or the window is gone: touch nothing
        SHitRecord hit;
        // Empties the queue before waiting again; a choice or a cancel returns at once and leaves
        // later hits unread.
        while (GetNextHit(hit, 0)) {
            bool chosen = false;
            try {
                if (hit.id == kCancelID || hit.id == kCloseHitID)
                    return nullptr;
                if (hit.id == kOKID)
                    chosen = Choose();
                else if (hit.id == kParentID)
                    ShowParent();
                else if (hit.id == kEntriesID && hit.type == kHitAction)
                    chosen = ChooseEntry();
                else if (hit.id == kEntriesID && hit.type == kHitChanged && mName) {
                    // Selecting a file copies its name to the field; selecting a folder keeps what
                    // was typed.
                    const CFolderEntriesView::SEntry* e = mEntries->GetSelectedEntry();
                    if (e && !e->folder)
                        mName->SetText(e->name.data(), Uint32(e->name.size()));
                }
            } catch (const SError& error) {
                // a folder that cannot be read, and the like: said, and the dialog stays
                UError::Alert(error);
            }
            if (chosen)
                return UFileSys::NewRefFromPath(mChosen.data(), Uint32(mChosen.size()));
        }
    }
}

namespace {

// Owns the dialog on both the normal and the throwing path; a chosen reference passes on to the
// caller.
SFileRef* RunDialog(CFileDialog::EMode mode, const SFileRef* folder, CPstr name, CPstr prompt)
{
    // another program's dialog holds the windows: none of ours now
    if (UWindow::Suspend(0))
        return nullptr;
    auto* dialog = new CFileDialog(mode, folder, name, prompt);
    // The run may see the dialog destroyed and a new window at its address.
    const Uint64 serial = dialog->GetSerial();
    try {
        SFileRef* chosen = dialog->Run();
        if (CWindow::IsLive(dialog, serial))
            delete dialog;
        return chosen;
    } catch (...) {
        if (CWindow::IsLive(dialog, serial))
            delete dialog;
        throw;
    }
}

} // namespace

SFileRef* CFileDialog::RunOpen(const SFileRef* initialFolder)
{
    return RunDialog(EMode::Open, initialFolder, nullptr, nullptr);
}

SFileRef* CFileDialog::RunSave(const SFileRef* initialFolder, CPstr defaultName, CPstr prompt)
{
    return RunDialog(EMode::Save, initialFolder, defaultName, prompt);
}

void CFileDialog::Install() { UFileSys::SetFileDialogProcs(&CFileDialog::RunOpen, &CFileDialog::RunSave); }
