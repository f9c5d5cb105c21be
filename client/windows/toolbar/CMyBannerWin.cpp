/*
 * Builds a view for a banner's bytes, wraps it in a bevelled scroller, and sizes window and
 * scroller to fit. SetBanner drives it: a kind that IsPictureKind accepts goes to NewPictureView,
 * anything else to NewMovieView. The new views are built beside the old ones, and RemoveBanner
 * runs only once the new ones exist, so a failure leaves the members as they were. The views nest
 * as picture or movie, content, scroller, and are deleted from the inside out.
 */
#include "client/windows/toolbar/CMyBannerWin.h"

#include "client/tasks/CMyLaunchUrlTask.h"
#include "client/views/CMyAnimatedGifView.h"
#include "client/views/CMyImageView.h"
#include "client/views/CMyQuickTimeView.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/media/decoders/CDecompressBitmap.h"
#include "framework/media/decoders/CDecompressGif.h"
#include "framework/media/decoders/CDecompressJpeg.h"
#include "framework/media/decoders/CDecompressPict.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"

#include <memory>

namespace {

// Separate bits that are summed into one option word, so each may be added only once per scroller;
// bevel with both bars gives 11.
constexpr Uint16 kScrollerBevel = 8, kScrollerHorizontal = 1, kScrollerVertical = 2;

// Must accept the same kinds as the decoder chain in NewPictureView. A kind listed only there
// would be sent to the movie view, and one listed only here would get no view.
bool IsPictureKind(Uint32 kind)
{
    return kind == FourCC("JPEG") || kind == FourCC("GIFf") || kind == FourCC("PICT") || kind == FourCC("BMP ");
}

} // namespace

CMyBannerWin::CMyBannerWin(const SRect& bounds, Uint16 layer, Uint16 options, Uint16 style)
    : CWindow(bounds, layer, options, style, nullptr)
{
}

CMyBannerWin::~CMyBannerWin()
{
    // The movie goes before the rest of the window.
    delete mMovieView;
    mMovieView = nullptr;
}

bool CMyBannerWin::SetBanner(SHandle data, Uint32 kind, CPstr url, CPstr comment, Uint16 margin)
{
    mTooLarge = false;
    if (!mRoot || !data)
        return false;
    const Int32 m = margin;
    // The frame starts at its largest size, because the visible area read from it decides below
    // whether scroll bars are needed.
    auto* scroller = new CScrollerView(mRoot, {m, m, m + 504, m + 154});
    scroller->SetOptions(kScrollerBevel);
    Int32 vw = Uint16(scroller->GetVisibleWidth()), vh = Uint16(scroller->GetVisibleHeight());
    CContainerView* content = nullptr;
    CImageView* picture = nullptr;
    CView* movie = nullptr;
    try {
        content = new CContainerView(scroller, {0, 0, vw, vh});
        if (IsPictureKind(kind))
            picture = NewPictureView(content, data, kind, url, comment, &mTooLarge);
        else
            movie = NewMovieView(content, data, kind, url, comment);
    } catch (...) {
        // The half-built views hang under the new scroller, so deleting it is enough; the members
        // still point to the old banner.
        delete scroller;
        throw;
    }
    if (!picture && !movie) {
        delete scroller; // with the content in it
        return false;
    }
    RemoveBanner();
    mPictureView = picture;
    mMovieView = movie;
    mBannerContent = content;
    mBannerScroller = scroller;

    const SRect& vb0 = picture ? picture->GetBounds() : movie->GetBounds();
    // At least 30 pixels each way, so a tiny picture still gets a usable area.
    const Int32 w = std::max<Int32>(vb0.right - vb0.left, 30), h = std::max<Int32>(vb0.bottom - vb0.top, 30);
    content->SetBounds({0, 0, w, h});

    Uint16 options = kScrollerBevel;
    Int32 hb = 0, vb = 0;
    // Each bar takes room from the other direction, so the visible size is read again after each
    // option change. If the area were 500 x 150, a 495 x 200 picture would need only the vertical
    // bar at first, but that bar narrows the area below 495 and brings in the horizontal one too.
    if (vw < w) {
        options += kScrollerHorizontal;
        scroller->SetOptions(options);
        vh = Uint16(scroller->GetVisibleHeight());
        hb = 16;
    }
    if (vh < h) {
        options += kScrollerVertical;
        scroller->SetOptions(options);
        vw = Uint16(scroller->GetVisibleWidth());
        vb = 16;
        if (hb == 0 && vw < w) {
            options += kScrollerHorizontal;
            scroller->SetOptions(options);
            vh = Uint16(scroller->GetVisibleHeight());
            hb = 16;
        }
    }

    // The window width is kept between 430 and 2 * margin + 502. With margin 8, a picture 468 wide
    // without bars gives 468 + 16 + 2 = 486, while one 100 wide gives 118 and is raised to 430.
    const Uint16 wide = Uint16(w + vb + 2 * m + 2);
    Uint16 ww = wide;
    if (ww > 2 * m + 502)
        ww = Uint16(2 * m + 502);
    else if (ww < 430)
        ww = 430;
    SRect win;
    GetBounds(win);
    win.right = win.left + ww;
    SetWindowBounds(win);

    SRect r = scroller->GetBounds();
    // The frame shrinks only in a direction where the whole picture is visible. A narrow one is
    // centred on 215, half of 430: for width 100 without a vertical bar, left is 215 - 50 - 2 =
    // 163 and right is 215 + 50 + 2 = 267, so the frame is 104 wide, the picture plus 4.
    if (vw >= w) {
        const Int32 e = vb ? 3 : 4;
        if (wide >= 430) {
            r.left = m;
            r.right = m + w + vb + e;
        } else {
            r.left = 215 - (w + 1) / 2 - vb / 2 - 2;
            r.right = 215 + w / 2 + vb / 2 + e / 2;
        }
    }
    if (vh >= h)
        r.bottom = r.top + h + hb + (hb ? 3 : 4);
    scroller->SetBounds(r);

    scroller->SetVisible(true);
    content->SetVisible(true);
    if (picture)
        picture->SetVisible(true);
    if (movie) {
        // Done after the scroller has its final bounds. The cast below holds because NewMovieView
        // creates no other class of view.
        movie->UpdateMovieBounds();
        movie->SetVisible(true);
        static_cast<CMyQuickTimeView*>(movie)->Play();
    }
    return true;
}

void CMyBannerWin::RemoveBanner()
{
    // Inner views go first: deleting the scroller also deletes what is in it, and the later
    // deletes would then hit freed views. The nulls make a second call harmless.
    delete mPictureView;
    mPictureView = nullptr;
    delete mMovieView;
    mMovieView = nullptr;
    delete mBannerContent;
    mBannerContent = nullptr;
    delete mBannerScroller;
    mBannerScroller = nullptr;
}

CImageView* CMyBannerWin::NewPictureView(CViewHandler* owner, SHandle data, Uint32 kind, CPstr url, CPstr comment,
                                         bool* outTooLarge)
{
    const Uint32 size = UMemory::GetHandleSize(data);
    // Nothing is allocated for a banner no server should send.
    if (size > kMaxBannerSize) {
        if (outTooLarge)
            *outTooLarge = true;
        return nullptr;
    }
    if (size == 0)
        return nullptr;
    // The view works with this decoder but does not own it. It must therefore finish with it,
    // through FinishDecoding or ReleaseDecoder, before the function returns and the decoder is
    // destroyed.
    std::unique_ptr<CDecompressImage> decoder;
    if (kind == FourCC("JPEG"))
        decoder = std::make_unique<CDecompressJpeg>(size, true);
    else if (kind == FourCC("GIFf"))
        decoder = std::make_unique<CDecompressGif>(size, true);
    else if (kind == FourCC("PICT"))
        decoder = std::make_unique<CDecompressPict>(size, true);
    else if (kind == FourCC("BMP "))
        decoder = std::make_unique<CDecompressBitmap>(size, true);
    else
        return nullptr;
    const bool gif = kind == FourCC("GIFf");
    CImageView* view = gif ? static_cast<CImageView*>(new CMyAnimatedGifView(owner, {0, 0, 0, 0}, static_cast<CDecompressGif*>(decoder.get())))
                           : new CMyImageView(owner, {0, 0, 0, 0}, decoder.get());
    bool complete = false;
    try {
        StHandleLocker lock(data);
        const Uint8* bytes = static_cast<const Uint8*>(lock.Data());
        // A GIF stops after each frame; the view takes each one.
        while (decoder->ProcessData(bytes, size)) {
            view->UpdateSize(0, 0);
            if (!gif)
                break;
        }
        complete = decoder->IsComplete();
        // The finished picture is taken here too: a GIF's screen is checked now.
        if (complete)
            view->FinishDecoding();
    } catch (const SError& e) {
        // Damaged, or beyond the decoders' caps (refused before any pixel
        // is allocated): not shown.
        if (e.code == kErrorImageNoMemory && outTooLarge)
            *outTooLarge = true;
        complete = false;
    } catch (...) {
        complete = false;
    }
    if (!complete) {
        // A GIF view's release takes the frames so far, which may be what failed.
        try {
            view->ReleaseDecoder();
        } catch (...) {
        }
        delete view;
        return nullptr;
    }
    view->SetURL(url, comment);
    return view;
}

// Unlike NewPictureView, which turns decoding errors into null, this passes exceptions on after
// deleting its view; SetBanner then deletes the scroller.
CView* CMyBannerWin::NewMovieView(CContainerView* content, SHandle data, Uint32 kind, CPstr url, CPstr comment)
{
    const Uint32 size = UMemory::GetHandleSize(data);
    if (size == 0 || size > kMaxBannerSize)
        return nullptr;
    auto* view = new CMyQuickTimeView(content, {0, 0, 0, 0}, 2, CQuickTimeView::kOptionLoop);
    try {
        // The limit is set before the data is opened, so that it is in place when the movie is
        // loaded.
        view->SetMaxMovieSize(500, 150);
        StHandleLocker lock(data);
        // Without a movie player, or with data it cannot open, no banner.
        if (!view->OpenData(lock.Data(), size, kind)) {
            delete view;
            return nullptr;
        }
    } catch (...) {
        delete view;
        throw;
    }
    view->SetURL(url, comment);
    return view;
}

void CMyBannerWin::OpenLink(const Uint8* url, Uint32 length)
{
    // The task registers itself with the application, which owns it.
    new CMyLaunchUrlTask(url, length);
}
