// JPEG pictures through the system's JPEG library (6b interface), fed from
// the caller's buffer by a suspending source: baseline files row by row,
// files of several scans one output pass at a time.
#pragma once

#include "framework/media/decoders/CDecompressImage.h"

struct SJpegState;

class CDecompressJpeg : public CDecompressImage {
public:
    CDecompressJpeg(Uint32 expectedSize, bool silentErrors);
    ~CDecompressJpeg() override;

    // Rows from the top that hold a pass's pixels; the rest were never
    // written (a file cut short before its first pass ended).
    Uint32 GetRowsWritten() const { return mRowsWritten; }

protected:
    bool Step() override;
    void ReleaseWork() override;

private:
    void Destroy();
    void StartPicture();
    // Reads rows of the current pass into the pixmap; true once all are there.
    bool ReadRows();
    // One step of a file of several scans; false when it has to wait.
    bool StepScans(bool& outputStarted);

    SJpegState* mJpeg = nullptr;
    Uint32 mRowsWritten = 0;
    Uint8 mColorSpace = 2;
    Uint8 mState = 1;
    Uint8 mPassState = 0;
    bool mMultiScan = false;
    bool mInputComplete = false;
    bool mFinalPass = false;
    Int32 mLastCompleteScan = 0;
    Int32 mShownScan = 0;
    Int32 mTargetScan = 0;
    // an intermediate pass waits this many times the last one's cost after it
    static constexpr Uint32 kPassSpacing = 16;
    // and the first waits this long after the decoder began: a file that
    // arrives quickly shows once, whole, without a coarse pass before
    static constexpr Uint32 kFirstPassWaitMs = 250;
    Uint32 mPassStart = 0, mPassEnd = 0, mPassCost = 0, mStartedAt = 0;
};
