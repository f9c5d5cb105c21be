#include "client/windows/files/CMyFileWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CLabelView.h"
#include "client/app/MyAppFonts.h"
#include "client/app/UMyDataFolder.h"
#include "client/app/commands/MyLocalName.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyDownloadFldrTask.h"
#include "framework/base/SFileRef.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/ui/CView.h"
#include "framework/ui/URegion.h"
#include "framework/views/CSelectableItemsView.h"

#include <cstring>
#include <vector>

namespace {

constexpr Uint32 kFolderType = FourCC("fldr");

struct SToolbarButton {
    Uint32 command;
    Int32 icon;
    Int32 left; // from the right edge when negative
    CPstr tooltip;
};

const SToolbarButton kButtons[] = {
    {kCmdGoBack, CMyFileWin::kIconGoBack, 3, "Go Back"_pstr},
    {kCmdDownload, CMyFileWin::kIconDownload, 30, "Download"_pstr},
    {kCmdUpload, CMyFileWin::kIconUpload, 57, "Upload"_pstr},
    {kCmdViewFile, CMyFileWin::kIconView, 84, "View"_pstr},
    {kCmdGetInfo, CMyFileWin::kIconGetInfo, 111, "Get Info"_pstr},
    {kCmdOpenDownloadFolder, CMyFileWin::kIconDownloadFolder, 165, "Open Download Folder"_pstr},
    {kCmdNewFolder, CMyFileWin::kIconNewFolder, 192, "New Folder"_pstr},
    {kCmdRefresh, CMyFileWin::kIconRefresh, 219, "Refresh"_pstr},
    {kCmdDelete, CMyFileWin::kIconDelete, -27, "Delete"_pstr},
};

// The selected item (with press, only when pressed on its name) and the
// folder the actions apply to, as the window answers; a path it computed
// is freed on every way out.
struct StSelection {
    Uint8 name[256];
    Uint32 type = 0, creator = 0;
    bool folder = false;
    const Uint8* path = nullptr;
    Uint32 length = 0;
    bool mustFree = false;

    explicit StSelection(CMyFileWin& window, const SMouseEvent* press = nullptr)
    {
        folder = window.GetSelectedItem(name, &type, &creator, press);
        if (name[0])
            path = window.GetPath(length, mustFree);
    }
    ~StSelection()
    {
        if (mustFree)
            UMemory::Dispose(const_cast<Uint8*>(path));
    }
    StSelection(const StSelection&) = delete;
    StSelection& operator=(const StSelection&) = delete;
    bool None() const { return name[0] == 0; }
};

constexpr Uint32 kNameFlavor = FourCC("MRFN");
constexpr Uint32 kFolderFlavor = FourCC("ISDR");
constexpr Uint32 kTypeFlavor = FourCC("TYCO");
constexpr Uint32 kPathFlavor = FourCC("MRFP");
constexpr Int16 kAccessDenied = 117;

// The flags a promised delivery shares with its download task. The task
// writes them when it ends, which may be after the window system stopped
// waiting (the program quits): so they live here, on the heap, and are
// copied to the waiter's own flags only while it still waits.
struct SPromiseFlags {
    Uint8 done = 0;
    Uint8 failed = 0;
    Uint8* waiterDone = nullptr;
    Uint8* waiterFailed = nullptr;
    STimer* timer = nullptr;
};

void MirrorPromise(void* object, void*, Uint32, const void*, Uint32)
{
    auto* flags = static_cast<SPromiseFlags*>(object);
    if (UApplication::IsQuitting()) {
        flags->waiterDone = flags->waiterFailed = nullptr; // the waiter is leaving
    } else if (flags->waiterDone && (flags->done || flags->failed)) {
        *flags->waiterFailed = flags->failed;
        *flags->waiterDone = flags->done && !flags->failed;
        flags->waiterDone = flags->waiterFailed = nullptr;
    }
    // The task sets done when it goes, after failed when it failed.
    if (!flags->waiterDone && flags->done) {
        UTimer::Dispose(flags->timer);
        delete flags;
    }
}

void FailDenied(CPstr message)
{
    if (message)
        UApplication::PostMessage(kMsgServerError, message + 1, message[0], 0, nullptr, nullptr, nullptr);
    Fail(kErrorClassFile, kAccessDenied);
}

} // namespace

CMyFileWin::CMyFileWin(CContainerView* container, const SRect& bounds)
{
    for (const SToolbarButton& b : kButtons) {
        const Int32 left = b.left >= 0 ? b.left : bounds.right + b.left;
        auto* button = new CIconButtonView(container, {left, 3, left + 24, 27});
        button->SetIconID(b.icon);
        button->SetID(b.command);
        button->SetTooltipText(b.tooltip, nullptr);
        if (b.left < 0)
            button->SetSizing(kSizeLeftFollowsRight | kSizeRightFollowsRight);
        button->SetVisible(true);
        switch (b.command) {
        case kCmdGoBack: mGoBack = button; break;
        case kCmdDownload: mDownload = button; break;
        case kCmdUpload: mUpload = button; break;
        case kCmdViewFile: mView = button; break;
        case kCmdGetInfo: mGetInfo = button; break;
        case kCmdOpenDownloadFolder: mDownloadFolder = button; break;
        case kCmdNewFolder: mNewFolder = button; break;
        case kCmdRefresh: mRefresh = button; break;
        case kCmdDelete: mDelete = button; break;
        }
    }
    // Right of Refresh, so that the typed text never covers a button.
    mSearchLabel = new CLabelView(container, {kSearchLeft, 10, bounds.right - 34, 24}, nullptr, gAppFont1);
    mSearchLabel->SetSizing(kSizeRightFollowsRight);
    mSearchLabel->SetVisible(true);
}

CMyFileWin::~CMyFileWin() = default;

void CMyFileWin::JoinFileWindows(CMyItemsWin& window, Int32 minWidth, Int32 minHeight)
{
    window.SetIcon(401);
    if (gApp) {
        gApp->SaveFileWinLayout();
        gApp->fileWinList.AddItem(&window);
    }
    window.SetTitle("Files"_pstr);
    UWindow::SetSizeLimits(window.GetRecord(), minWidth, minHeight, 32767, 32767);
}

void CMyFileWin::LeaveFileWindows(CMyItemsWin& window)
{
    if (gApp)
        gApp->fileWinList.RemoveItem(&window);
}

CIconButtonView* CMyFileWin::GetButton(Uint32 command) const
{
    switch (command) {
    case kCmdGoBack: return mGoBack;
    case kCmdDownload: return mDownload;
    case kCmdUpload: return mUpload;
    case kCmdViewFile: return mView;
    case kCmdGetInfo: return mGetInfo;
    case kCmdOpenDownloadFolder: return mDownloadFolder;
    case kCmdNewFolder: return mNewFolder;
    case kCmdRefresh: return mRefresh;
    case kCmdDelete: return mDelete;
    default: return nullptr;
    }
}

void CMyFileWin::ShowSearchText(CPstr text)
{
    if (mSearchLabel)
        mSearchLabel->SetText(text + 1, text[0]);
}

void CMyFileWin::SetGoBackEnabled(bool enabled)
{
    mGoBack->SetEnabled(enabled);
}

void CMyFileWin::UpdateButtons(CPstr name, const void* path, Uint32 length, Uint32 type, bool isFolder)
{
    CMyApplication* app = gApp;
    auto has = [app](Uint32 bit) { return app && app->HasFileAccess(bit); };
    const bool selected = type != 0;
    const bool folder = selected && isFolder && type == kFolderType;
    const bool newServer = app && app->GetServerVersion() >= kServerVersionAccessChecks;

    if (!selected)
        mDownload->SetEnabled(false);
    else if (folder && newServer)
        mDownload->SetEnabled(has(kAccessDownloadFolders));
    else
        mDownload->SetEnabled(has(kAccessDownloadFiles));
    mUpload->SetEnabled(path && length && has(kAccessUploadFiles));
    mNewFolder->SetEnabled(has(kAccessCreateFolders));
    if (!selected) {
        mView->SetEnabled(false);
        mGetInfo->SetEnabled(false);
        mDelete->SetVisible(false);
    } else {
        mGetInfo->SetEnabled(true);
        if (folder) {
            mView->SetEnabled(false);
            mDelete->SetVisible(has(kAccessDeleteFolders));
        } else {
            mView->SetEnabled(has(kAccessDownloadFiles));
            mDelete->SetVisible(has(kAccessDeleteFiles));
        }
    }
    Int32 icon = kIconView;
    if (selected && !folder) {
        if (type == FourCC("TEXT"))
            icon = kIconViewText;
        else if (type == FourCC("GIFf") || type == FourCC("JPEG") || type == FourCC("PICT") || type == FourCC("BMP "))
            icon = kIconViewPicture;
    }
    if (icon != mViewIcon) {
        mViewIcon = icon;
        mView->SetIconID(icon);
        mView->Refresh(mView->GetBounds());
    }
}

bool CMyFileWin::MayViewDropBoxes() const
{
    return !gApp || gApp->HasFileAccess(kAccessViewDropBoxes);
}

void CMyFileWin::ShowListing(const Uint8* path, Uint32 length)
{
    if (!path)
        length = 0;
    if (gApp && gApp->cacheList)
        if (UFieldData* cached = gApp->cacheList->GetFileList(length ? path : nullptr, length)) {
            SetListing(path, length, cached, false);
            return;
        }
    if (gApp && gApp->IsLoggedIn())
        new CMyGetFileListTask(length ? path : nullptr, length, true);
}

void CMyFileWin::DoOpenFolder(Uint16 modifiers)
{
    if (gApp)
        gApp->DoOpenParentFolderWin(dynamic_cast<CMyItemsWin*>(GetFileWindow()), modifiers);
}

void CMyFileWin::DoDownload(Uint16 modifiers)
{
    StSelection s(*this);
    if (s.None() || !gApp)
        return;
    gApp->DoDownload(s.name, s.path, s.length, s.type, s.folder, modifiers);
}

void CMyFileWin::DoView(Uint16 modifiers)
{
    StSelection s(*this);
    if (s.folder || s.None() || !gApp)
        return;
    gApp->DoViewFile(s.name, s.path, s.length, s.type, s.creator, modifiers);
}

void CMyFileWin::DoGetInfo()
{
    StSelection s(*this);
    if (s.None() || !gApp)
        return;
    gApp->DoGetFileInfo(GetFileWindow(), s.name, s.path, s.length);
}

void CMyFileWin::DoDelete()
{
    StSelection s(*this);
    if (s.None() || !gApp)
        return;
    gApp->DoDeleteFile(s.name, s.path, s.length, s.folder);
}

bool CMyFileWin::ReadDropHit(const Uint8* data, Uint32 size, Uint8 (&outName)[256], const Uint8*& outPath,
                             Uint32& outPathLength)
{
    outName[0] = 0;
    outPath = nullptr;
    outPathLength = 0;
    if (!data || size < 1)
        return false;
    const Uint32 nameLength = data[0];
    if (nameLength == 0 || 1 + nameLength + 2 > size)
        return false;
    Uint16 pathLength;
    std::memcpy(&pathLength, data + 1 + nameLength, 2);
    if (1 + nameLength + 2 + Uint32(pathLength) != size)
        return false;
    outName[0] = Uint8(nameLength);
    std::memcpy(outName + 1, data + 1, nameLength);
    outPath = pathLength ? data + 1 + nameLength + 2 : nullptr;
    outPathLength = pathLength;
    return true;
}

void CMyFileWin::DragWithin(CDragAndDroppable*, const SDragEvent& event)
{
    SDragRecord* record = GetDragRecord(event);
    if (!record)
        return;
    Uint32 action = kDragActionNone;
    if (mOwnDrag && UDragAndDrop::IsSameDrag(mOwnDrag, record))
        action = kDragActionNone;
    else if (UDragAndDrop::HasFlavor(record, kFormatFiles) || UDragAndDrop::HasFlavor(record, FourCC("MRFN")))
        action = (event.modifiers & 3) == 3 ? kDragActionLink : kDragActionMove;
    UDragAndDrop::SetDragAction(record, action);
}

void CMyFileWin::MakeLocalName(CPstr serverName, Uint8 (&out)[256])
{
    MyLocalName::FromServerName(serverName, out);
}

void CMyFileWin::DragStart(CDragAndDroppable* droppable, const SMouseEvent& event)
{
    auto* view = dynamic_cast<CSelectableItemsView*>(droppable);
    if (!view || !UDragAndDrop::IsAvailable())
        return;
    StSelection s(*this, &event);
    if (s.None())
        return;
    const Uint8* name = s.name;
    const bool folder = s.folder;
    const Uint32 type = s.type;
    Uint8 local[256];
    MakeLocalName(name, local);
    if (local[0] == 0)
        return;
    const Uint8* path = s.path;
    const Uint32 length = s.length;
    const bool mustFree = s.mustFree;
    Int32 h = 0, v = 0;
    view->GetScreenOrigin(h, v);
    // The drag's loop goes on handling messages, and a lost connection
    // deletes the file windows meanwhile: afterwards only a live window is
    // touched.
    const CWindow* window = dynamic_cast<const CWindow*>(this);
    const Uint64 serial = window ? window->GetSerial() : 0;
    SDragRecord* record = UDragAndDrop::NewDrag();
    SRegion outline = nullptr;
    try {
        UDragAndDrop::AddFlavorHandle(record, 1, kNameFlavor, name + 1, name[0], 0);
        const Uint8 isFolder = folder ? 1 : 0;
        UDragAndDrop::AddFlavorHandle(record, 1, kFolderFlavor, &isFolder, 1, 0);
        const Uint8 typeBytes[4] = {Uint8(type >> 24), Uint8(type >> 16), Uint8(type >> 8), Uint8(type)};
        UDragAndDrop::AddFlavorHandle(record, 1, kTypeFlavor, typeBytes, 4, 0);
        // A root item has no folder path.
        if (path && length)
            UDragAndDrop::AddFlavorHandle(record, 1, kPathFlavor, path, length, 0);
        UDragAndDrop::AddPromisedFile(record, local[0], local + 1, 0);
        UDragAndDrop::SetSendProc(record, &CMyFileWin::SendPromisedFile, this);
        outline = URegion::New();
        view->GetSelectionRegion(outline);
        URegion::Offset(outline, h, v);
        // A list shows its own folder: its drops on itself are refused.
        if (!mustFree)
            mOwnDrag = record;
        UDragAndDrop::Drag(record, {event.x + h, event.y + v}, outline);
    } catch (...) {
        if (CWindow::IsLive(window, serial))
            mOwnDrag = nullptr;
        URegion::Dispose(outline);
        UDragAndDrop::DisposeDrag(record);
        throw;
    }
    if (CWindow::IsLive(window, serial))
        mOwnDrag = nullptr;
    URegion::Dispose(outline);
    UDragAndDrop::DisposeDrag(record);
}

void CMyFileWin::SendPromisedFile(SDragRecord* record, Uint32, Uint32, void* context, Uint8* done, Uint8* failed)
{
    CMyApplication* app = gApp;
    if (!context || !app || !app->IsConnected())
        Fail(kErrorClassFile, kAccessDenied);
    const bool newServer = app->GetServerVersion() >= kServerVersionAccessChecks;
    if (!app->HasAccess(kAccessDownloadFiles) && !(newServer && app->HasAccess(kAccessDownloadFolders)))
        FailDenied("You are not allowed to download."_pstr);
    Uint8 isFolder = 0;
    UDragAndDrop::GetFlavorData(record, 1, kFolderFlavor, &isFolder, 1, 0);
    if (isFolder && newServer && !app->HasAccess(kAccessDownloadFolders))
        FailDenied("You are not allowed to download folders."_pstr);
    if (!isFolder && !app->HasAccess(kAccessDownloadFiles))
        FailDenied("You are not allowed to download files."_pstr);
    Uint8 name[256];
    name[0] = Uint8(UDragAndDrop::GetFlavorData(record, 1, kNameFlavor, name + 1, 255, 0));
    std::vector<Uint8> path(2048);
    path.resize(UDragAndDrop::GetFlavorData(record, 1, kPathFlavor, path.data(), Uint32(path.size()), 0));
    Uint8 local[256];
    MakeLocalName(name, local);
    if (name[0] == 0 || local[0] == 0)
        Fail(kErrorClassFile, kAccessDenied);
    StFileRef dropFolder(UDragAndDrop::GetDropFolder(record));
    if (!dropFolder.Get())
        Fail(kErrorClassFile, kAccessDenied);
    const Uint8 noLevels[2] = {0, 0};
    StFileRef target(UFileSys::NewFromPathList(dropFolder.Get(), noLevels, sizeof(noLevels), local, 0, nullptr));
    if (!target.Get())
        Fail(kErrorClassFile, kAccessDenied);
    SFileRef* ref = target.Get();
    bool resume = UMyDataFolder::FindPartialDownload(ref, isFolder != 0);
    if (!resume) {
        bool existsAsFolder = false;
        const bool exists = UFileSys::Exists(ref, &existsAsFolder);
        // The window system leaves an empty file where it promised one: it is
        // ours to fill. Anything else of that name goes to the trash.
        const bool emptyPromise = exists && !existsAsFolder && !isFolder && UFileSys::GetSize(ref) == 0;
        if (exists && !emptyPromise) {
            UFileSys::MoveToTrashQuiet(ref);
        }
        if (!emptyPromise) {
            if (isFolder)
                UFileSys::CreateFolder(ref);
            else
                UFileSys::CreateFile(ref, FourCC("MRft"), FourCC("MRLC"));
        }
    }
    auto* flags = new SPromiseFlags;
    flags->waiterDone = done;
    flags->waiterFailed = failed;
    try {
        flags->timer = UTimer::New(&MirrorPromise, flags);
        const bool queued = (app->options.opt & kOptQueueTransfers) != 0;
        const void* from = path.empty() ? nullptr : path.data();
        if (isFolder) {
            new CMyDownloadFldrTask(from, Uint32(path.size()), name, ref, resume, queued, &flags->done, &flags->failed);
        } else {
            Uint8 onDisk[256];
            UFileSys::GetName(ref, onDisk, nullptr);
            new CMyDownloadFileTask(from, Uint32(path.size()), name, onDisk, ref, resume, queued, false, false,
                                    &flags->done, &flags->failed);
        }
    } catch (...) {
        UTimer::Dispose(flags->timer);
        delete flags;
        throw;
    }
    UTimer::Start(flags->timer, 50, true);
}
