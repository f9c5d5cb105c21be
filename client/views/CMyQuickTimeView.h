// A movie of the client: its link opens through the client's link task and
// its "Save As..." saves the copy that its client window keeps.
#pragma once

#include "streaming/movie/CQuickTimeView.h"

class CMySaveFileWin;

class CMyQuickTimeView : public CQuickTimeView {
public:
    CMyQuickTimeView(CViewHandler* owner, const SRect& bounds, Uint16 sizeMode, Uint16 options)
        : CQuickTimeView(owner, bounds, sizeMode, options)
    {
    }

    // The window that holds the movie's data; not owned.
    void SetClient(CMySaveFileWin* window) { mClient = window; }
    CMySaveFileWin* GetClient() const { return mClient; }

    bool LaunchURL() override;
    // The client's Save As; false without a client.
    bool SaveMovieAs() override;

private:
    CMySaveFileWin* mClient = nullptr;
};
