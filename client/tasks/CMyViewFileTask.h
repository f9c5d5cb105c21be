// Previews a file of the server in a preview window (CMyViewFileWin):
// text and pictures are asked for as previews (field 204 = 2) and their raw
// bytes fed to the window as they arrive; any other type is a movie, which
// the window streams itself while the task follows its progress (stage 11).
#pragma once

#include "client/tasks/CMyDownloadTask.h"

class CMyViewFileWin;

class CMyViewFileTask : public CMyDownloadTask {
public:
    enum : Uint16 { kStageMovie = 11 };

    CMyViewFileTask(const void* pathData, Uint32 pathDataSize, CPstr serverName, CPstr localName, Uint32 type,
                    Uint32 creator, bool queued, bool newWindow);
    ~CMyViewFileTask() override;

    void Process() override;
    bool CanDeleteNow() override { return IsFinished() || notBusy; }
    void Stop() override;
    Uint32 GetDescription(char* buffer, Uint32 max) override;

    // The window is going away.
    void ReleaseWindow() { window = nullptr; }
    // Progress of a movie, from its window.
    void SetProgress(Uint32 total, Uint32 receivedCount);

    bool IsText() const;
    bool IsImage() const;
    bool IsMovie() const { return !IsText() && !IsImage(); }

    Uint32 fileSize = 0;
    Uint32 type = 0;
    Uint32 creator = 0;
    bool notBusy = true;
    bool stopped = false;
    bool newWindow = true;
    CMyViewFileWin* window = nullptr;

    // Where the scan for a reusable window goes on (shared by all previews).
    static Uint32 sScanPosition;

protected:
    // A movie starts streaming in its window; a preview connects.
    void QueueWaitOver() override;

private:
    bool OpenViewWindow();
    bool StartMovie();
    void UpdateViewProgress();
    void Receive();
};
