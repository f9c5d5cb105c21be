// The base of the picture decoders: each format is a resumable state machine
// fed with every byte received so far, filling a pixmap (top row first) that
// is copied row by row into an off-screen image and can be drawn at any time.
#pragma once

#include "framework/base/UTypes.h"
#include "framework/ui/UGraphics.h"

enum {
    kErrorImageNoMemory = 101,
    kErrorImageUnsupported = 102,
    kErrorImageBadData = 103,
    kErrorImageDecode = 104,
    kErrorImageReadPastEnd = 105,
    kErrorGifBadSignature = 109,
    kErrorGifBadCodeSize = 110,
    kErrorBmpBadSignature = 111,
    kErrorPictBadVersion = 112,
    kErrorPictBadHeader = 113,
    kErrorPictEnd = 114,
    kErrorPictEmbeddedImage = 115,
    kErrorPictEmbeddedImageFailed = 116,
    kErrorPictBadPattern = 117,
    kErrorPictBadColorTable = 119,
};

// Results of ReadBytes besides the count read.
enum : Int32 { kReadAtEnd = -1, kReadNotYet = -2 };

class CDecompressImage {
public:
    // The largest picture (or frame) any decoder allocates.
    static constexpr Uint32 kMaxSide = 16384;
    static constexpr Uint64 kMaxPixels = 64ull * 1024 * 1024;

    CDecompressImage(Uint32 expectedSize, bool silentErrors, bool bottomUp);
    virtual ~CDecompressImage();
    CDecompressImage(const CDecompressImage&) = delete;
    CDecompressImage& operator=(const CDecompressImage&) = delete;

    // data holds every byte received so far (size of them); the bytes already
    // passed must stay the same at the same offsets. True when rows were added.
    bool ProcessData(const Uint8* data, Uint32 size);
    virtual void Draw(SGraphicsContext* ctx, const SPoint& dst, const SPoint& src, Int32 width, Int32 height,
                      Int32 mode);

    bool GetSize(Uint32& width, Uint32& height) const;
    bool IsComplete() const { return mComplete; }
    SGraphicsContext* DetachImage();
    SGraphicsContext* GetImage();
    void MakeImage();
    void UpdateImage();

    const SPixmap& GetPixmap() const { return mPixmap; }
    Uint32 GetRowsDecoded() const { return mRowsDecoded; }
    Uint64 GetReadOffset() const { return mReadOffset; }
    bool IsBottomUp() const { return mBottomUp; }

protected:
    // The format's step over mInput/mAvailable; true when rows were added.
    virtual bool Step() = 0;
    // Frees what the format holds only while decoding; called before an
    // error leaves ProcessData.
    virtual void ReleaseWork() {}

    Int32 ReadBytes(void* destination, Uint32 count, bool endAllowed);
    // Moves the read offset forward; past the expected size is 10/105.
    void Skip(Uint64 count);
    bool HasBytes(Uint64 count) const { return mReadOffset + count <= mAvailable; }
    void FreeBuffers();

    // Refuses a picture over the size limits (10/101) before anything is allocated.
    static void CheckSize(Uint64 width, Uint64 height);
    // A zero-filled block; any failure, a size of 0 or over 32 bits, is 10/101.
    static Uint8* AllocClear(Uint64 size);
    // The same, its bytes as they come.
    static Uint8* Alloc(Uint64 size);
    // Sets the pixmap's size and allocates its pixels: zero-filled, or as
    // they come for a format that writes every row before it shows it. A
    // pixmap of the same size is reused.
    enum class EPixels { kCleared, kWrittenBeforeShown };
    void AllocPixmap(Uint32 width, Uint32 height, Uint32 depth, Uint32 rowBytes,
                     EPixels pixels = EPixels::kCleared);
    // The pixmap's 256-entry colour table, all black; entries are set by the caller.
    Uint8* AllocColors();
    // A grey ramp over the 1 << bits indexes of a picture without a table.
    void SetGreyRamp(Uint32 bits);
    void SetPixels(Uint8* pixels);
    Uint8* Pixels() { return mPixels; }
    Uint8* Colors() { return mColors; }
    Uint8* Row(Uint32 y) { return mPixels + Uint64(y) * Uint32(mPixmap.rowBytes); }

    const Uint8* mInput = nullptr;
    Uint32 mExpectedSize;
    Uint64 mReadOffset = 0;
    Uint32 mAvailable = 0;
    SPixmap mPixmap;
    SGraphicsContext* mImage = nullptr;
    Uint32 mRowsDecoded = 0;
    Uint32 mRowsDrawn = 0;
    bool mSilentErrors;
    bool mBottomUp;
    bool mRedrawAll = false;
    bool mComplete = false;

private:
    Uint8* mPixels = nullptr;
    Uint8* mColors = nullptr;
};
