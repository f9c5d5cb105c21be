// A movie of the client: the window that holds it opens its link, and its
// "Save As..." saves the copy that its client window keeps.
#pragma once

#include "streaming/movie/CQuickTimeView.h"

class CMyMovieClient;

class CMyQuickTimeView : public CQuickTimeView {
public:
    CMyQuickTimeView(CViewHandler* owner, const SRect& bounds, Uint16 sizeMode, Uint16 options)
        : CQuickTimeView(owner, bounds, sizeMode, options)
    {
    }

    // The window that holds the movie's data; not owned.
    void SetClient(CMyMovieClient* window) { mClient = window; }
    CMyMovieClient* GetClient() const { return mClient; }

    bool LaunchURL() override;
    // The client's Save As; false without a client.
    bool SaveMovieAs() override;

private:
    CMyMovieClient* mClient = nullptr;
};
