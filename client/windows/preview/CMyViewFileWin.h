// A preview window: a file of the server shown while it downloads, fed by
// its preview task. Text shows as it comes (its first 71,680 bytes), a
// picture is drawn pass by pass, any other type is a movie that the movie
// data handler streams into the window's temporary file. Every form keeps a
// copy there for Save As. Closing a movie is a handshake with the data
// handler: the application deletes a closing window once it can close.
#pragma once

#include "client/windows/preview/CMySaveFileWin.h"

#include <memory>
#include <string>
#include <vector>

class CContainerView;
class CDecompressImage;
class CImageView;
class CMyQuickTimeView;
class CMyViewFileTask;
class CScrollerView;
class CTextView;
struct SMyFontInfo;

class CMyViewFileWin : public CMySaveFileWin {
public:
    // The text view shows no more than this; the copy takes everything.
    static constexpr Uint32 kTextPreviewLimit = 71680;
    // A picture expected larger than this is refused before anything is allocated.
    static constexpr Uint32 kMaxPictureSize = 64u * 1024 * 1024;

    explicit CMyViewFileWin(CWindow* parent);
    ~CMyViewFileWin() override;

    // Keeps the task and builds the view for the type (text, picture or a
    // movie); false only when the movie cannot be opened. A picture above
    // kMaxPictureSize raises the memory error.
    virtual bool BeginView(CMyViewFileTask* task, const void* key, Uint32 keyLength, CPstr fileName, Uint32 type,
                           Uint32 creator, Uint32 fileSize, Uint32 expectedSize, Uint32 refNum, bool newWindow);
    void AddTextData(const void* data, Uint32 count);
    void AddImageData(const void* data, Uint32 count);
    void SetTextFont(const SMyFontInfo& font);
    void DetachTask() { mTask = nullptr; }
    bool HasNoTask() const { return mTask == nullptr; }
    // False while the movie data handler still reads the temporary file.
    bool CanClose();
    void BeginClose();
    bool IsClosing() const { return mClosing; }
    // Tells the movie view that the stream has ended; false without one.
    bool EndMovieStream();
    void ClearContent();
    void DeleteViews();

    // Releasing Space starts or stops an animated GIF wherever the focus is.
    void HandleKeyUp(const SKeyEvent& event) override;

    // The data handler's progress, on the user-interface thread.
    static void ReportStreamProgress(const Uint8* tempName, Uint32 total, Uint32 received);
    // The movie reference for a file of the server.
    static std::string MovieReference(CPstr host, Uint32 port, CPstr fileName, Uint32 fileSize, Uint32 refNum,
                                      CPstr tempName, Uint32 type);

    // The application's preview windows, in the order they were made.
    static Uint32 Count() { return Uint32(sWindows.size()); }
    static CMyViewFileWin* At(Uint32 index) { return index >= 1 && index <= Count() ? sWindows[index - 1] : nullptr; }

    CMyViewFileTask* GetTask() const { return mTask; }
    CTextView* GetTextView() const { return mTextView; }
    CImageView* GetPictureView() const { return mPictureView; }
    CMyQuickTimeView* GetMovieView() const { return mMovieView; }
    CScrollerView* GetScroller() const { return mScroller; }
    bool HasDecoder() const { return mDecoder != nullptr; }
    Uint32 GetReceived() const { return mReceived; }
    const std::string& GetMovieReference() const { return mReference; }

private:
    void Show(bool asNew, bool centre);
    void FitToPicture(const SRect& picture);
    void DropDecoder();
    void StoreCopy(const void* data, Uint32 count);

    CContainerView* mContent = nullptr;
    CScrollerView* mScroller = nullptr;
    CTextView* mTextView = nullptr;
    CImageView* mPictureView = nullptr;
    CMyQuickTimeView* mMovieView = nullptr;
    std::unique_ptr<CDecompressImage> mDecoder;
    CMyViewFileTask* mTask = nullptr;
    // A picture's bytes so far, which its decoder reads; text needs none.
    Uint8* mBuffer = nullptr;
    bool mFeeding = false;
    Uint32 mExpected = 0;
    Uint32 mReceived = 0;
    Uint32 mStored = 0; // bytes in the temporary file
    bool mNewWindow = true;
    SRect mFitted{};
    bool mClosing = false;
    std::string mReference;

    inline static std::vector<CMyViewFileWin*> sWindows;
};
