#include "client/windows/preview/CMyServerInfoWin.h"

#include "client/views/CMyQuickTimeView.h"
#include "client/windows/toolbar/CMyBannerWin.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UText.h"
#include "framework/media/CImageView.h"
#include "framework/net/UMimeType.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

#include <cstring>

namespace {

constexpr Uint16 kPictureScrollerOptions = 0x17;

bool IsPictureKind(Uint32 kind)
{
    return kind == FourCC("JPEG") || kind == FourCC("GIFf") || kind == FourCC("PICT") || kind == FourCC("BMP ");
}

bool SameText(CPstr given, const Uint8* held, Uint32 heldLength)
{
    return given[0] == heldLength && std::memcmp(given + 1, held, heldLength) == 0;
}

} // namespace

CMyServerInfoWin::CMyServerInfoWin(CWindow* parent)
    : CMySaveFileWin({0, 0, 10, 10}, kWindowLayerDocument, 0x15, 0, parent)
{
    SetIcon(215);
}

CMyServerInfoWin::~CMyServerInfoWin()
{
    // The movie and its player go before the rest of the window.
    delete mMovieView;
    mMovieView = nullptr;
}

bool CMyServerInfoWin::SetInfo(CPstr title, SHandle data, Uint32 kind, CPstr url, CPstr comment)
{
    if (mTempFile.Exists() || !title || !title[0] || !data)
        return false;
    SetTitle(title);
    if (IsPictureKind(kind)) {
        mPictureView = MakePictureView(data, kind, url, comment);
        if (!mPictureView)
            return false;
        FitToPicture(mPictureView->GetBounds());
        mPictureView->SetVisible(true);
    } else {
        mMovieView = MakeMovieView(data, kind, url, comment);
        if (!mMovieView)
            return false;
        mMovieView->SetVisible(true);
    }
    SetAutoBounds(kPlaceCentre, 0);
    SetAutoBounds(kPlaceKeepInside, 0);

    // "Save As" offers the title with the kind's extension.
    const char* extension = UMimeType::ToExtension(UMimeType::FromTypeCode(kind));
    if (!extension || !extension[0])
        extension = ".dat";
    Uint8 name[256];
    UText::FormatPString(name, sizeof name, "%#s%s", title, extension);
    mTempFile.Create(name, kind, UFileSys::TypeToCreator(kind), true);
    mTempFile.SetTitle(title);
    const Uint32 size = UMemory::GetHandleSize(data);
    if (size > 0) {
        StHandleLocker lock(data);
        mTempFile.Append(lock.Data(), size);
    }
    return true;
}

bool CMyServerInfoWin::MatchInfo(CPstr title, SHandle data, Uint32 kind, CPstr url, CPstr comment)
{
    if (!mTempFile.Exists() || !title || !title[0] || !data)
        return false;
    Uint8 held[31];
    const Uint32 heldLength = mTempFile.GetTitle(held, sizeof held);
    if (heldLength == 0 || UText::CompareNoCase(held, heldLength, title + 1, title[0]) != 0)
        return false;
    StHandleLocker lock(data);
    if (UMemory::AddBytes(lock.Data(), UMemory::GetHandleSize(data), 0) != mTempFile.GetByteSum()
        || kind != mTempFile.GetType())
        return false;
    CLaunchUrlView* view = mPictureView ? static_cast<CLaunchUrlView*>(mPictureView) : mMovieView;
    if (view) {
        Uint8 viewUrl[255], viewComment[255];
        const Uint32 urlLength = view->GetURL(viewUrl, sizeof viewUrl);
        const Uint32 commentLength = view->GetComment(viewComment, sizeof viewComment);
        if ((url && url[0] && !SameText(url, viewUrl, urlLength))
            || (comment && comment[0] && !SameText(comment, viewComment, commentLength)))
            view->SetURL(url, comment);
    }
    return true;
}

void CMyServerInfoWin::HandleKeyUp(const SKeyEvent& event)
{
    if (mPictureView)
        mPictureView->KeyUp(event);
    CMySaveFileWin::HandleKeyUp(event);
}

CImageView* CMyServerInfoWin::MakePictureView(SHandle data, Uint32 kind, CPstr url, CPstr comment)
{
    // The banner's own decoding, in a scroller of this window.
    auto* content = new CContainerView(this, {0, 0, 0, 0});
    content->SetVisible(true);
    auto* scroller = new CScrollerView(content, {-1, -1, 1, 1}, kPictureScrollerOptions, 0);
    scroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    scroller->SetVisible(true);
    CImageView* view = CMyBannerWin::NewPictureView(scroller, data, kind, url, comment);
    if (!view)
        delete content; // with the scroller
    return view;
}

CMyQuickTimeView* CMyServerInfoWin::MakeMovieView(SHandle data, Uint32 kind, CPstr url, CPstr comment)
{
    const Uint32 size = UMemory::GetHandleSize(data);
    if (size == 0 || size > CMyBannerWin::kMaxBannerSize)
        return nullptr;
    auto* view = new CMyQuickTimeView(this, {0, 0, 0, 0}, 3, 0x0D);
    try {
        StHandleLocker lock(data);
        if (!view->OpenData(lock.Data(), size, kind)) {
            delete view;
            return nullptr;
        }
    } catch (...) {
        delete view;
        throw;
    }
    view->SetClient(this);
    view->SetURL(url, comment);
    if (!view->IsOpen()) {
        const SRect& b = view->GetBounds();
        UWindow::SetSizeLimits(GetRecord(), 50, 10, 32767, b.bottom - b.top);
    } else {
        UWindow::SetSizeLimits(GetRecord(), 50, 16, 32767, 32767);
    }
    return view;
}

void CMyServerInfoWin::FitToPicture(const SRect& picture)
{
    SRect bounds;
    GetBounds(bounds);
    FitAround(bounds, picture);
}
