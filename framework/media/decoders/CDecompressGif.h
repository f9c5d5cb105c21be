// GIF pictures, one frame at a time: after each image the decoder stops so
// that a view can take the frame (image, mask, place and graphic control)
// before the next call frees it and goes on.
#pragma once

#include "framework/media/decoders/CDecompressImage.h"

struct SGifScreen {
    Uint16 width = 0, height = 0;
    Uint16 colorBits = 0;
    Uint8 packed = 0;
    Uint16 background = 0;
    Uint8 table[768] = {};
};

struct SGifDescriptor {
    Uint16 left = 0, top = 0, width = 0, height = 0;
    Uint8 packed = 0; // bit 7 local table, bit 6 interlaced, bits 0-2 table bits - 1
};

struct SGifControl {
    Uint8 blockSize = 0;
    Uint8 packed = 0; // bits 2-4 disposal, bit 1 user input, bit 0 transparent colour
    Uint16 delay = 0; // hundredths of a second
    Uint8 transparent = 0;
    Uint8 terminator = 0;
};

// A frame is clipped to the logical screen: its pixmap, and the place and
// size its descriptor gives, are those of the part inside the screen (a
// frame wholly outside has none), so what a picture costs follows its
// screen whatever its frames claim. Data that falls outside is passed over.
class CDecompressGif : public CDecompressImage {
public:
    // The frames of one picture together never hold more pixels than this;
    // the picture is complete with the frames that fit.
    static constexpr Uint64 kMaxTotalPixels = 128ull * 1024 * 1024;

    CDecompressGif(Uint32 expectedSize, bool silentErrors);
    ~CDecompressGif() override;

    const SGifScreen& GetScreen() const { return mScreen; }
    bool IsFrameComplete() const { return mFrameComplete; }
    // How many frames have been finished so far.
    Uint32 GetFrameCount() const { return mFrameCount; }
    const SGifDescriptor& GetDescriptor() const { return mDescriptor; }
    const SGifControl& GetControl() const { return mControl; }
    // The current frame's transparency mask: white where transparent, black
    // elsewhere; null without a transparent colour. The caller owns it.
    SGraphicsContext* BuildMask();

protected:
    bool Step() override;
    void ReleaseWork() override;

private:
    bool ReadExtension();
    bool DecodeImageData();
    void DecodeBytes(const Uint8* p, Uint32 n);
    void ResetTable();
    void Place(Uint16 code, Uint32 length);
    void NextRow();
    bool PastVisibleRows() const;
    void StoreRow();
    void SetupFrame();

    SGifScreen mScreen;
    SGifScreen mImageInfo;
    SGifDescriptor mDescriptor;
    SGifControl mControl;
    bool mFrameComplete = false;
    Uint8 mState = 1;
    Uint8 mBlockState = 0;
    Uint8 mLzwState = 0;
    Uint8 mExtState = 0;
    Uint8 mExtLabel = 0;
    Uint8 mMinCodeSize = 0;
    Uint8 mSubBlockSize = 0;
    bool mInterlaced = false;
    bool mEndCode = false;
    Uint64 mTotalPixels = 0;
    Uint32 mFrameCount = 0;

    // LZW
    Uint16 mClearCode = 0, mCodeWidth = 0, mCodeMask = 0, mCodeLimit = 0, mNextCode = 0;
    Uint16 mPrevCode = 0, mFirstByte = 0;
    Uint32 mBitBuffer = 0, mBitCount = 0;

    // rows; the frame as declared and the part of it inside the screen
    Uint32 mFrameWidth = 0, mFrameHeight = 0, mVisibleWidth = 0, mVisibleHeight = 0;
    Uint32 mRow = 0, mColumn = 0, mPass = 0;
    Uint8* mRowBuffer = nullptr; // the visible part of a row

    Uint8 mString[4097];
    Uint8 mSuffix[4096];
    Uint16 mPrefix[4096];
    // each entry's length and first byte, so that a string outside the
    // screen is passed over without being spelt out
    Uint16 mLength[4096];
    Uint8 mFirst[4096];
};
