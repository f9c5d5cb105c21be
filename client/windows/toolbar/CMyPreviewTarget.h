// What a preview task needs of its preview window. A preview window class
// implements it and installs its maker; while no maker is installed no
// preview window can be made and previews end without one.
#pragma once

#include "framework/base/UTypes.h"

#include <algorithm>
#include <vector>

class CMyViewFileTask;
class CWindow;
struct SMyFontInfo;

class CMyPreviewTarget {
public:
    virtual ~CMyPreviewTarget() = default;

    // Keeps the task and builds the view for the type (text, picture or a
    // movie streamed by the movie data handler); false when it cannot.
    virtual bool BeginView(CMyViewFileTask* task, const void* path, Uint32 pathSize, CPstr localName, Uint32 type,
                           Uint32 creator, Uint32 fileSize, Uint32 transferSize, Uint32 refNum, bool newWindow) = 0;
    virtual void AddTextData(const void* data, Uint32 count) = 0;
    virtual void AddImageData(const void* data, Uint32 count) = 0;
    virtual void SetTextFont(const SMyFontInfo& font) = 0;
    virtual void DetachTask() = 0;
    virtual bool HasNoTask() = 0;
    // False while the movie data handler still holds the window's temporary file.
    virtual bool CanClose() = 0;
    virtual void BeginClose() = 0;
    // Tells the movie view that the stream has ended; false when there is none.
    virtual bool EndMovieStream() = 0;

    // A new preview window with the given parent (the application's main window).
    using TMaker = CMyPreviewTarget* (*)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static TMaker GetMaker() { return sMaker; }
    // The preview windows that may be reused, in the application's order;
    // the maker's windows enter and leave it.
    static Uint32 Count() { return Uint32(sTargets.size()); }
    static CMyPreviewTarget* At(Uint32 index) { return index >= 1 && index <= Count() ? sTargets[index - 1] : nullptr; }
    static void Enter(CMyPreviewTarget* target) { sTargets.push_back(target); }
    static void Leave(CMyPreviewTarget* target)
    {
        sTargets.erase(std::remove(sTargets.begin(), sTargets.end(), target), sTargets.end());
    }

private:
    inline static TMaker sMaker = nullptr;
    inline static std::vector<CMyPreviewTarget*> sTargets;
};
