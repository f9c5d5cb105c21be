#include "client/windows/preview/CMyViewFileWin.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/views/CMyAnimatedGifView.h"
#include "client/views/CMyImageView.h"
#include "client/views/CMyQuickTimeView.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "framework/base/UError.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/media/decoders/CDecompressBitmap.h"
#include "framework/media/decoders/CDecompressGif.h"
#include "framework/media/decoders/CDecompressJpeg.h"
#include "framework/media/decoders/CDecompressPict.h"
#include "framework/net/UMimeType.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "streaming/datahandler/DataRefText.h"
#include "streaming/datahandler/UQuickTime.h"

#include <algorithm>

namespace {

constexpr Uint16 kTextScrollerOptions = 0x16, kPictureScrollerOptions = 0x17;
constexpr Uint8 kFollowContainer = kSizeRightFollowsRight | kSizeBottomFollowsBottom;

constexpr char kRule[] = "\r\r------------------------------------------------";
constexpr char kNotice[] = "\rThis is just a preview. For the entire text, save or download the file.";
static_assert(sizeof(kRule) - 1 == 50 && sizeof(kNotice) - 1 == 72);

bool IsPictureType(Uint32 type)
{
    return type == FourCC("JPEG") || type == FourCC("GIFf") || type == FourCC("PICT") || type == FourCC("BMP ");
}

std::string Text(CPstr p)
{
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

} // namespace

CMyViewFileWin::CMyViewFileWin(CWindow* parent)
    : CMySaveFileWin({0, 0, 370, 300}, kWindowLayerDocument, 0x15, 0, parent)
{
    SetIcon(417);
    sWindows.push_back(this);
}

CMyViewFileWin::~CMyViewFileWin()
{
    sWindows.erase(std::remove(sWindows.begin(), sWindows.end(), this), sWindows.end());
    // The movie and its data handler connection go first.
    delete mMovieView;
    mMovieView = nullptr;
    try {
        ClearContent();
    } catch (...) {
    }
    // Closing a preview cancels its download.
    if (CMyViewFileTask* task = mTask) {
        mTask = nullptr;
        task->ReleaseWindow();
        delete task;
    }
}

bool CMyViewFileWin::BeginView(CMyViewFileTask* task, const void* key, Uint32 keyLength, CPstr fileName, Uint32 type,
                               Uint32 creator, Uint32 fileSize, Uint32 expectedSize, Uint32 refNum, bool newWindow)
{
    mTask = task;
    mNewWindow = newWindow;
    mClosing = false;
    DeleteViews();
    ClearContent();
    if (key && keyLength)
        SetFileKey(key, keyLength);
    mTempFile.Create(fileName, type, creator, true);
    Uint8 title[256];
    UText::FormatPString(title, sizeof title, "View: %#s", fileName);
    SetTitle(title);
    if (!newWindow && IsCollapsed())
        Restore();

    if (type == FourCC("TEXT")) {
        mExpected = expectedSize;
        mFeeding = true;
        // The copy stays open while the blocks stream in.
        mTempFile.BeginAppending();
        GetBounds(mFitted);
        mFitted.right = mFitted.left + 370;
        mFitted.bottom = mFitted.top + 300;
        UWindow::SetSizeLimits(GetRecord(), 300, 100, 32767, 32767);
        SetWindowBounds(mFitted);
        mContent = new CContainerView(this, {0, 0, 370, 300});
        mContent->SetVisible(true);
        mScroller = CTextView::NewScrolling(mContent, {-2, -2, 372, 302}, kTextScrollerOptions, &mTextView);
        mScroller->SetSizing(kFollowContainer);
        mTextView->SetFontByValues(SFontFace(-3), 12, 0);
        UEditText::SetEditable(mTextView->GetEngine(), false);
        mTextView->SetSelectAllOnFocus(false);
        mTextView->SetVisible(true);
        mScroller->SetVisible(true);
        return true;
    }
    if (IsPictureType(type)) {
        // Refused before anything is allocated: the task reports a view
        // that cannot be opened.
        if (expectedSize == 0 || expectedSize > kMaxPictureSize)
            Fail(kErrorClassMemory, kErrorOutOfMemory);
        mBuffer = static_cast<Uint8*>(UMemory::NewClear(expectedSize));
        mExpected = expectedSize;
        mFeeding = true;
        mTempFile.BeginAppending();
        if (newWindow) {
            mFitted = {0, 0, 0, 0};
            SetWindowBounds(mFitted);
        } else {
            GetBounds(mFitted);
        }
        const Int32 w = mFitted.right - mFitted.left, h = mFitted.bottom - mFitted.top;
        mContent = new CContainerView(this, {0, 0, w, h});
        mContent->SetVisible(true);
        mScroller = new CScrollerView(mContent, {-1, -1, w + 1, h + 1}, kPictureScrollerOptions, 0);
        mScroller->SetSizing(kFollowContainer);
        mScroller->SetVisible(true);
        if (type == FourCC("JPEG"))
            mDecoder = std::make_unique<CDecompressJpeg>(expectedSize, false);
        else if (type == FourCC("GIFf"))
            mDecoder = std::make_unique<CDecompressGif>(expectedSize, false);
        else if (type == FourCC("PICT"))
            mDecoder = std::make_unique<CDecompressPict>(expectedSize, false);
        else
            mDecoder = std::make_unique<CDecompressBitmap>(expectedSize, false);
        if (type == FourCC("GIFf"))
            mPictureView = new CMyAnimatedGifView(mScroller, {0, 0, 0, 0}, static_cast<CDecompressGif*>(mDecoder.get()));
        else
            mPictureView = new CMyImageView(mScroller, {0, 0, 0, 0}, mDecoder.get());
        mPictureView->SetVisible(true);
        return true;
    }

    // A movie: the data handler fetches it over its own transfer connection.
    UWindow::SetSizeLimits(GetRecord(), 50, 16, 32767, 32767);
    GetBounds(mFitted);
    Uint8 host[256] = {};
    Uint32 port = 0;
    if (gApp) {
        if (gApp->serverAddress.type == kAddressTypeText) {
            host[0] = gApp->serverAddress.host.length;
            UMemory::Copy(host + 1, gApp->serverAddress.host.text, host[0]);
        } else {
            const Uint32 ip = gApp->serverAddress.ipv4;
            const auto* b = reinterpret_cast<const Uint8*>(&ip);
            UText::FormatPString(host, sizeof host, "%lu.%lu.%lu.%lu", Uint32(b[0]), Uint32(b[1]), Uint32(b[2]),
                                 Uint32(b[3]));
        }
        port = gApp->serverPort;
    }
    Uint8 tempName[32] = {};
    mTempFile.GetTempName(tempName, sizeof tempName);
    mReference = MovieReference(host, port, fileName, fileSize, refNum, tempName, type);
    mMovieView = new CMyQuickTimeView(this, {0, 0, mFitted.right - mFitted.left, mFitted.bottom - mFitted.top}, 3,
                                      0x0D);
    if (!mMovieView->OpenURL(mReference.c_str()))
        return false;
    mMovieView->SetClient(this);
    if (!mMovieView->IsOpen()) {
        const SRect& b = mMovieView->GetBounds();
        UWindow::SetSizeLimits(GetRecord(), 50, 10, 32767, b.bottom - b.top);
    }
    mMovieView->SetVisible(true);
    Show(mNewWindow, true);
    return true;
}

std::string CMyViewFileWin::MovieReference(CPstr host, Uint32 port, CPstr fileName, Uint32 fileSize, Uint32 refNum,
                                           CPstr tempName, Uint32 type)
{
    Orvix::SDataRef ref;
    ref.host = Text(host);
    ref.path = Text(fileName);
    // The transfer port, also when the session runs through the tunnel.
    ref.port = Uint16(port + 1);
    ref.fileSize = fileSize;
    ref.refNum = refNum;
    ref.tempFile = Text(tempName);
    const char* mime = UMimeType::FromTypeCode(type);
    ref.mimeType = mime && mime[0] ? mime : "data/unknown";
    // The code's characters in memory order, read as a little-endian number.
    ref.fileType = (type >> 24) | ((type >> 8) & 0xFF00) | ((type << 8) & 0xFF0000) | (type << 24);
    return Orvix::WriteDataRef(ref);
}

void CMyViewFileWin::Show(bool asNew, bool centre)
{
    if (asNew) {
        if (centre)
            SetAutoBounds(kPlaceCentre, 0);
        SetAutoBounds(kPlaceKeepInside, 0);
        if (gApp && gApp->toolbarWindow && gApp->toolbarWindow->IsCollapsed())
            gApp->hiddenWindows.AddItem(this);
        else
            SetVisible(1);
    } else {
        SetAutoBounds(kPlaceKeepInside, 0);
        BringToFront(true);
    }
}

void CMyViewFileWin::StoreCopy(const void* data, Uint32 count)
{
    const Uint32 n = std::min(count, mExpected - mStored);
    if (n == 0)
        return;
    mTempFile.Append(data, n);
    mStored += n;
    if (mStored >= mExpected)
        mTempFile.EndAppending();
}

void CMyViewFileWin::AddTextData(const void* data, Uint32 count)
{
    if (!mFeeding || !data)
        return;
    const Uint32 n = std::min(count, mExpected - mReceived);
    const Uint32 old = mReceived;
    mReceived += n;
    // Each block goes to the copy as it comes: only the shown part is held.
    StoreCopy(data, n);
    if (mTextView) {
        const auto* bytes = static_cast<const char*>(data);
        auto append = [&](const void* text, Uint32 length) {
            if (length)
                mTextView->InsertText(mTextView->GetTextLength(), text, length, false);
        };
        if (mReceived <= kTextPreviewLimit) {
            append(bytes, n);
        } else if (old <= kTextPreviewLimit) {
            append(bytes, kTextPreviewLimit - old);
            append(kRule, sizeof(kRule) - 1);
            append(kNotice, sizeof(kNotice) - 1);
        }
    }
    if (old == 0)
        Show(mNewWindow, true);
    if (mReceived >= mExpected)
        mFeeding = false;
}

void CMyViewFileWin::AddImageData(const void* data, Uint32 count)
{
    if (!mFeeding || !data)
        return;
    // The copy takes every byte up to the expected size, also once the
    // picture is final, so Save As saves the server's file.
    StoreCopy(data, count);
    if (mStored >= mExpected)
        mFeeding = false;
    if (!mBuffer || !mPictureView || !mDecoder)
        return;
    const Uint32 n = std::min(count, mExpected - mReceived);
    UMemory::Copy(mBuffer + mReceived, data, n);
    const Uint32 old = mReceived;
    mReceived += n;
    try {
        const bool gif = mTempFile.GetType() == FourCC("GIFf");
        while (mDecoder->ProcessData(mBuffer, mReceived)) {
            mPictureView->UpdateSize(0, 0);
            if (!gif)
                break;
        }
        if (mReceived >= mExpected || mDecoder->IsComplete()) {
            mPictureView->FinishDecoding();
            DropDecoder();
            UMemory::Dispose(mBuffer);
            mBuffer = nullptr;
        }
    } catch (...) {
        DropDecoder();
        UMemory::Dispose(mBuffer);
        mBuffer = nullptr;
        mFeeding = false;
        throw;
    }
    const SRect b = mPictureView->GetBounds();
    const Int32 w = b.right - b.left, h = b.bottom - b.top;
    if (w > 0 && h > 0 && (!IsVisible() || w != mFitted.right - mFitted.left || h != mFitted.bottom - mFitted.top)) {
        FitToPicture(b);
        mFitted.right = mFitted.left + w;
        mFitted.bottom = mFitted.top + h;
    } else if (old == 0 && !mNewWindow) {
        SetAutoBounds(kPlaceKeepInside, 0);
        BringToFront(true);
    }
}

void CMyViewFileWin::FitToPicture(const SRect& picture)
{
    SRect bounds = mFitted;
    if (!mNewWindow)
        GetBounds(bounds);
    FitAround(bounds, picture);
    mFitted = bounds;
    if (mNewWindow) {
        mNewWindow = false;
        Show(true, mFitted.left == 0 && mFitted.top == 0);
    } else {
        Show(false, false);
    }
}

void CMyViewFileWin::SetTextFont(const SMyFontInfo& font)
{
    if (!mTextView)
        return;
    if (mScroller)
        mScroller->SetBackColor(font.backColor);
    UEditText::SetTextColor(mTextView->GetEngine(), font.textColor);
    mTextView->SetFontSize(font.size);
}

bool CMyViewFileWin::CanClose()
{
    if (!mMovieView)
        return true;
    Uint8 name[32] = {};
    if (!mTempFile.GetTempName(name, sizeof name))
        return true;
    return !UQuickTime::IsDataRefBusy(name);
}

void CMyViewFileWin::BeginClose()
{
    if (mMovieView) {
        Uint8 name[32] = {};
        if (mTempFile.GetTempName(name, sizeof name))
            UQuickTime::CancelDataRefReads(name);
    }
    mClosing = true;
    if (gApp && gApp->viewWindowTimer)
        UTimer::Start(gApp->viewWindowTimer, kReapPeriod, false);
}

bool CMyViewFileWin::EndMovieStream()
{
    if (!mMovieView)
        return false;
    mMovieView->NotifyStreamEnded();
    return true;
}

void CMyViewFileWin::DropDecoder()
{
    if (!mDecoder)
        return;
    // The view lets go of it first, also after an error or an incomplete picture.
    if (mPictureView && mPictureView->HasDecoder()) {
        try {
            mPictureView->ReleaseDecoder();
        } catch (...) {
        }
    }
    mDecoder.reset();
}

void CMyViewFileWin::ClearContent()
{
    Clear();
    DropDecoder();
    UMemory::Dispose(mBuffer);
    mBuffer = nullptr;
    mFeeding = false;
    mExpected = mReceived = mStored = 0;
}

void CMyViewFileWin::DeleteViews()
{
    // A picture view never outlives the decoder it reads.
    DropDecoder();
    delete mTextView;
    mTextView = nullptr;
    delete mPictureView;
    mPictureView = nullptr;
    delete mMovieView;
    mMovieView = nullptr;
    delete mScroller;
    mScroller = nullptr;
    delete mContent;
    mContent = nullptr;
    mReference.clear();
}

void CMyViewFileWin::HandleKeyUp(const SKeyEvent& event)
{
    // Wherever the focus is: a view that took no key-down is not handed its
    // key-up by its container, so it never has it twice.
    if (mPictureView)
        mPictureView->KeyUp(event);
    CMySaveFileWin::HandleKeyUp(event);
}

void CMyViewFileWin::ReportStreamProgress(const Uint8* tempName, Uint32 total, Uint32 received)
{
    for (CMyViewFileWin* w : sWindows)
        if (w->mTempFile.MatchTempName(tempName, nullptr)) {
            if (w->mTask)
                w->mTask->SetProgress(total, received);
            return;
        }
}
