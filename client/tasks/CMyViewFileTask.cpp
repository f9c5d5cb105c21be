/*
 * Runs a preview from request to finished window. Text and pictures arrive over the task's own
 * connection and Receive feeds them to the window; for a movie, StartMovie hands the window the
 * reference number and progress comes back through SetProgress. Both paths meet in
 * UpdateViewProgress, which ends the task once received reaches transferSize. Task and window
 * point at each other, so whichever goes first has to detach from the other. While OpenViewWindow
 * runs, notBusy is false and holds off both deletion and finishing.
 */
#include "client/tasks/CMyViewFileTask.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyClientIDs.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/UAlert.h"

// Counted from 1: the last window tried, with 0 for a scan that starts afresh.
Uint32 CMyViewFileTask::sScanPosition = 0;

namespace {

constexpr char kRowFormat[] = "Viewing \xD2%#s\xD3 (%#s)";

} // namespace

CMyViewFileTask::CMyViewFileTask(const void* pathData, Uint32 pathDataSize, CPstr server, CPstr local,
                                 Uint32 fileType, Uint32 fileCreator, bool isQueued, bool wantsNewWindow)
    : CMyDownloadTask(pathData, pathDataSize, server, local, isQueued)
{
    // Set before IsMovie is asked below, which judges by the type alone.
    type = fileType;
    creator = fileCreator;
    newWindow = wantsNewWindow;
    SetRowText(isQueued ? "Viewing \xD2%#s\xD3 (queued)" : "Viewing \xD2%#s\xD3");
    gApp->SetTaskProgress(this, 0, 1, nullptr);
    if (!IsMovie())
        UFieldData::AddInteger(fields, kFieldFileTransferOptions, 2);
    AddFileFields();
    if (isQueued)
        stage = kStageQueued;
    gApp->PostTasksChanged();
}

CMyViewFileTask::~CMyViewFileTask()
{
    if (window) {
        CMyViewFileWin* w = window;
        // Cleared before the window is told, so nothing reached through the calls below finds the
        // old pointer here.
        window = nullptr;
        // Each call may fail; none stops the rest (no failure leaves a destructor).
        try {
            w->DetachTask();
        } catch (...) {
        }
        // an unfinished text or picture goes with its task; a movie window stays
        if (!IsFinished()) {
            // Stays false if EndMovieStream raises, and the window is then closed like an
            // unfinished text or picture.
            bool movie = false;
            try {
                movie = w->EndMovieStream();
            } catch (...) {
            }
            if (!movie) {
                try {
                    // A window that cannot close right now must not be deleted under its own
                    // running code; BeginClose starts the closing instead.
                    if (w->CanClose())
                        delete w;
                    else
                        w->BeginClose();
                } catch (...) {
                }
            }
        }
    }
}

bool CMyViewFileTask::IsText() const
{
    return type == FourCC("TEXT");
}

// A type that is neither listed here nor TEXT counts as a movie. Adding one here therefore also
// changes the options in its request and its path through Process.
bool CMyViewFileTask::IsImage() const
{
    return type == FourCC("JPEG") || type == FourCC("GIFf") || type == FourCC("BMP ") || type == FourCC("PICT");
}

Uint32 CMyViewFileTask::GetDescription(char* buffer, Uint32 max)
{
    if (serverName[0] == 0)
        return CopyDescription("Viewing file...", buffer, max);
    return UText::Format(buffer, max, "Viewing file: %#s...", serverName);
}

void CMyViewFileTask::Stop()
{
    // Set first, because OpenViewWindow tests it after BeginView and StartMovie uses it to keep
    // quiet about a window the user stopped.
    stopped = true;
    if (window)
        window->EndMovieStream();
}

// Makes the same choice as the reply does for a transfer that did not have to queue.
void CMyViewFileTask::QueueWaitOver()
{
    if (IsMovie()) {
        stage = kStageMovie;
        StartMovie();
    } else {
        OpenTransfer();
    }
}

void CMyViewFileTask::SetProgress(Uint32 total, Uint32 receivedCount)
{
    // A total of 0 leaves the size from the server's reply in place.
    if (total)
        transferSize = total;
    received = receivedCount;
    UpdateViewProgress();
}

void CMyViewFileTask::Process()
{
    switch (stage) {
    case kStageQueued:
        if (!LeaveClientQueue())
            return;
        [[fallthrough]];
    case kStageSendRequest:
        if (queued)
            SetRowText("Viewing \xD2%#s\xD3");
        SendRequest(kTranDownloadFile);
        stage = kStageWaitReply;
        return;
    case kStageWaitReply: {
        if (!TakeReply())
            return;
        transferSize = UFieldData::GetInteger(fields, kFieldTransferSize);
        // With a size of 0, received >= transferSize would hold from the start, so the task ends
        // here without opening a window.
        if (transferSize == 0) {
            Finish();
            Uint8 message[256];
            UText::FormatPString(message, sizeof message, "%#s is empty.", serverName);
            gApp->ShowAlert("View"_pstr, message, kAlertIconStop, kAlertSoundNone);
            return;
        }
        fileSize = UFieldData::GetInteger(fields, kFieldFileSize);
        refNum = UFieldData::GetInteger(fields, kFieldRefNum);
        Uint32 position = UFieldData::GetInteger(fields, kFieldWaitingCount);
        // A nonzero position means the server has queued the transfer. Movies, and previews on
        // servers from the keep-alive version on, wait for QueueWaitOver; with an older server a
        // preview connects at once.
        if (position != 0) {
            UpdateQueuePosition(refNum, position);
            if (IsMovie() || gApp->serverVersion >= kServerVersionKeepAlive) {
                stage = kStageServerQueue;
                return;
            }
            OpenTransfer();
        } else if (IsMovie()) {
            stage = kStageMovie;
            StartMovie();
        } else {
            OpenTransfer();
        }
        return;
    }
    case kStageConnecting:
        if (!transfer) {
            Finish();
            return;
        }
        // Still connecting: wait (a failed connect raises here, a silent
        // one ends by the stall guard).
        if (UTransport::GetState(transfer) != 3) {
            if (IsStalled())
                Fail(kErrorClassNetwork, kErrorTransactionTimeout);
            return;
        }
        // Opened before the header goes out, so the window is there to take the first bytes the
        // server sends.
        if (!OpenViewWindow()) {
            Finish();
            return;
        }
        SendTransferHeader(kTransferKindFile);
        stage = kStageReceiving;
        [[fallthrough]];
    case kStageReceiving:
        Receive();
        return;
    default:
        return;
    }
}

void CMyViewFileTask::Receive()
{
    ReceiveAnnounced([&](const Uint8* data, Uint32 n) {
        // Counted even when the window is gone, so that the transfer still reaches its end.
        CountReceived(n);
        if (n && window) {
            if (IsText())
                window->AddTextData(data, n);
            else
                window->AddImageData(data, n);
        }
    });
    UpdateViewProgress();
}

bool CMyViewFileTask::StartMovie()
{
    startTime = Now();
    if (!OpenViewWindow()) {
        Finish();
        // A stop by the user also makes OpenViewWindow return false, and that is no reason to
        // blame the file.
        if (!stopped) {
            Uint8 message[256];
            UText::FormatPString(message, sizeof message,
                                 "Couldn't open %#s because it is not a file that QuickTime understands.", serverName);
            gApp->ShowAlert("View"_pstr, message, kAlertIconStop, kAlertSoundNone);
        }
        return false;
    }
    // The window may have reported the whole movie while it was being opened, when notBusy kept
    // UpdateViewProgress from finishing the task. That is made up for here.
    if (received >= transferSize)
        Finish();
    return true;
}

// Finds or makes a window and starts the view in it. Failures are not passed on: the caller gets
// false, with window null and notBusy true again.
bool CMyViewFileTask::OpenViewWindow()
{
    notBusy = false;
    try {
        CMyViewFileWin* w = nullptr;
        if (newWindow) {
            sScanPosition = 0;
        } else {
            Uint32 count = CMyViewFileWin::Count();
            // Also covers windows closed since the last scan, which can leave the position past
            // the end.
            if (sScanPosition >= count)
                sScanPosition = 0;
            while (sScanPosition < count) {
                // The position is advanced before use, as windows count from 1. With 3 windows and
                // a position of 1 this tries 2 and 3; if neither is free, the next scan starts at
                // 1 again.
                CMyViewFileWin* candidate = CMyViewFileWin::At(++sScanPosition);
                if (candidate && candidate->HasNoTask() && candidate->CanClose()) {
                    w = candidate;
                    break;
                }
            }
        }
        if (!w) {
            w = new CMyViewFileWin(gApp->mainWindow);
            // BeginView is told that the window is new even if the caller was willing to reuse
            // one.
            newWindow = true;
        }
        // Stored before BeginView, so that the catch below can find the window if that call
        // raises.
        window = w;
        if (!w->BeginView(this, path, pathSize, localName, type, creator, fileSize, transferSize, refNum, newWindow) ||
            stopped) {
            w->DetachTask();
            if (w->CanClose())
                delete w;
            else
                w->BeginClose();
            window = nullptr;
            notBusy = true;
            return false;
        }
        if (IsText())
            w->SetTextFont(gApp->viewFileFont);
    } catch (...) {
        // A window that could not take the file (a picture too large to
        // hold) goes with the failure, never left hidden and attached.
        if (CMyViewFileWin* w = window) {
            // Cleared before the clean-up, which may itself raise, so that no pointer to a deleted
            // window is left.
            window = nullptr;
            try {
                w->DetachTask();
                if (w->CanClose())
                    delete w;
                else
                    w->BeginClose();
            } catch (...) {
            }
        }
        notBusy = true;
        return false;
    }
    notBusy = true;
    return true;
}

void CMyViewFileTask::UpdateViewProgress()
{
    // The connection goes as soon as all bytes are in, but finishing waits while a window is being
    // opened.
    if (received >= transferSize) {
        DisposeTransfer();
        if (notBusy && !IsFinished()) {
            FinishDownload(true);
            if (IsMovie())
                UApplication::PostMessage(kMsgReapTasks, nullptr, 0, 0);
        }
    }
    UpdateProgress(kRowFormat);
}
