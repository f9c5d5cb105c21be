// The base of the preview and server information windows: a temporary
// copy of what the window shows, the server path that names the shown file,
// and "Save As" of that copy (Control+S, or the movie's menu).
#pragma once

#include "client/views/CMyLinkOpener.h"
#include "client/views/CMyMovieClient.h"
#include "framework/base/CTempFile.h"
#include "framework/ui/CWindow.h"

#include <vector>

class CMySaveFileWin : public CWindow, public CMyLinkOpener, public CMyMovieClient {
public:
    ~CMySaveFileWin() override;

    // Both keys absent, or equal; and the name the copy holds, any case.
    bool IsSameFile(const void* key, Uint32 keyLength, CPstr fileName);
    // Asks where, starting in the downloads folder, and copies there. False,
    // with an alert, when the copy cannot be saved.
    bool SaveAs() override;
    // Through the client's link task, which shows in the Tasks window.
    void OpenLink(const Uint8* url, Uint32 length) override;
    void Clear();

    // Control+S alone saves; the key goes on to the window in any case.
    bool HandleKeyDown(const SKeyEvent& event) override;

    CTempFile& GetTempFile() { return mTempFile; }
    bool HasFileKey() const { return !mFileKey.empty(); }

protected:
    CMySaveFileWin(const SRect& content, Uint16 layer, Uint16 options, Int16 style, CWindow* parent)
        : CWindow(content, layer, options, style, parent)
    {
    }
    void SetFileKey(const void* key, Uint32 length);
    // The window from bounds' top left made just large enough for picture
    // and the scroll bars (at least 108 wide) and no larger; bounds becomes
    // the window's new bounds.
    void FitAround(SRect& bounds, const SRect& picture);

    CTempFile mTempFile;

private:
    std::vector<Uint8> mFileKey;
};
