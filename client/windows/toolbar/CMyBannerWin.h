// The window part that shows a server banner: a picture decoded at once
// from the whole banner, in a framed area of at most 504 x 154 with a link
// and a comment. The agreement window and the toolbar derive from it.
#pragma once

#include "client/views/CMyLinkOpener.h"
#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CContainerView;
class CImageView;
class CScrollerView;
class CView;

class CMyBannerWin : public CWindow, public CMyLinkOpener {
public:
    // A banner stated larger than this is never decoded.
    static constexpr Uint32 kMaxBannerSize = 16u * 1024 * 1024;

    CMyBannerWin(const SRect& bounds, Uint16 layer, Uint16 options, Uint16 style);
    ~CMyBannerWin() override;

    // Shows the banner margin pixels from the top-left corner; the window
    // may widen. False, with the banner shown before kept, when no view
    // could be made. The data stays the caller's.
    bool SetBanner(SHandle data, Uint32 kind, CPstr url, CPstr comment, Uint16 margin);
    void RemoveBanner();

    // A view of the whole picture in data, decoded at once, under owner; nil
    // when it is damaged, of no known kind or too large (outTooLarge: set
    // when refused for its size or its picture's).
    static CImageView* NewPictureView(CViewHandler* owner, SHandle data, Uint32 kind, CPstr url, CPstr comment,
                                      bool* outTooLarge = nullptr);
    static CView* NewMovieView(CContainerView* content, SHandle data, Uint32 kind, CPstr url, CPstr comment);

    CScrollerView* GetBannerScroller() const { return mBannerScroller; }
    CImageView* GetPictureView() const { return mPictureView; }
    CView* GetMovieView() const { return mMovieView; }
    // The last SetBanner failed because the banner or its picture is larger
    // than anything is decoded for: the holder drops it.
    bool WasBannerTooLarge() const { return mTooLarge; }

    // Through the client's link task, which shows in the Tasks window.
    void OpenLink(const Uint8* url, Uint32 length) override;

protected:
    CContainerView* mRoot = nullptr;
    CContainerView* mBannerContent = nullptr;
    CScrollerView* mBannerScroller = nullptr;
    CImageView* mPictureView = nullptr;
    CView* mMovieView = nullptr;
    bool mTooLarge = false;
};
