// A server information window: the banner the client holds for its server,
// a picture (animated when a GIF) or a movie, at full size and titled with
// the server's name; its copy saves with Control+S.
#pragma once

#include "client/windows/preview/CMySaveFileWin.h"
#include "framework/base/UMemory.h"

class CImageView;
class CMyQuickTimeView;

class CMyServerInfoWin : public CMySaveFileWin {
public:
    explicit CMyServerInfoWin(CWindow* parent);
    ~CMyServerInfoWin() override;

    // Fills a new window: the title, and the content by kind ('JPEG',
    // 'GIFf', 'PICT' and 'BMP ' a picture, any other a movie). False when
    // the window was filled before, title or data is missing, or the
    // content cannot be built (the caller deletes the window).
    bool SetInfo(CPstr title, SHandle data, Uint32 kind, CPstr url, CPstr comment);
    // True when the window shows this banner already (title without regard
    // to case, the data's byte sum and the kind); it then takes over a
    // changed link or comment.
    bool MatchInfo(CPstr title, SHandle data, Uint32 kind, CPstr url, CPstr comment);

    // Releasing Space starts or stops an animated banner wherever the focus is.
    void HandleKeyUp(const SKeyEvent& event) override;

    CImageView* GetPictureView() const { return mPictureView; }
    CMyQuickTimeView* GetMovieView() const { return mMovieView; }

private:
    CImageView* MakePictureView(SHandle data, Uint32 kind, CPstr url, CPstr comment);
    CMyQuickTimeView* MakeMovieView(SHandle data, Uint32 kind, CPstr url, CPstr comment);
    void FitToPicture(const SRect& picture);

    CImageView* mPictureView = nullptr;
    CMyQuickTimeView* mMovieView = nullptr;
};
