// QuickDraw pictures (PICT, versions 1 and 2): the opcode stream is walked,
// every drawing opcode passed over, up to the first pixel image, which is
// decoded: a bitmap, an indexed or direct pixel map, or the JPEG bands of a
// compressed picture stacked top to bottom.
#pragma once

#include "framework/media/decoders/CDecompressImage.h"

#include <vector>

class CDecompressJpeg;

class CDecompressPict : public CDecompressImage {
public:
    CDecompressPict(Uint32 expectedSize, bool silentErrors);
    ~CDecompressPict() override;

protected:
    bool Step() override;
    void ReleaseWork() override;

private:
    struct SRect16 {
        Int16 top, left, bottom, right;
    };
    struct SPixMapRecord {
        SRect16 bounds;
        Uint16 packType, pixelSize, componentCount;
    };

    // stream (CDecompressPict.cpp)
    bool ReadWord(Uint16& v);
    bool ReadLong(Uint32& v);
    bool ReadRect(SRect16& r);
    bool ReadOpcode(Uint16& op);
    bool HandleOpcode(Uint16 op);
    bool SkipRegion();
    bool SkipText(Uint32 lead);
    bool SkipPixPat();
    bool StartJpegBand();
    bool DecodeJpegBand();
    void CopyBandRows(Uint32 from, Uint32 to);
    void FinishBand();

    // pixel images (CDecompressPictPixels.cpp)
    bool ReadBits(bool region);
    bool ReadDirectBits(bool region);
    bool ReadBitMapHeader(bool region, Uint16 rowBytes);
    bool ReadPixMapHeader(bool region, Uint16 rowBytes);
    bool ReadPixMapRecord(SPixMapRecord& rec);
    // Reads a colour table into colors (256 entries) unless it is null.
    bool ReadColorTable(Uint8* colors);
    bool ReadImageTail(bool region);
    void SetupPixelImage(const SPixMapRecord& rec, bool direct);
    bool DecodeRows();
    bool NextRow(std::vector<Uint8>& out);
    void StoreRow(const Uint8* row);

    Uint8 mState = 1;
    bool mNeedOpcode = true;
    Uint8 mVersion = 0;
    Uint16 mOpcode = 0;

    // the pixel image being decoded
    Uint32 mRowBytes = 0;     // bytes of one unpacked row in the file
    Uint16 mPixelSize = 0;    // 1 for a bitmap
    Uint16 mComponents = 0;
    Uint16 mPackType = 0;
    bool mPacked = false;     // rows are a count and PackBits data
    std::vector<Uint8> mRowBuffer;

    // JPEG bands
    CDecompressJpeg* mBand = nullptr;
    Uint64 mBandStart = 0;
    Uint32 mRowsBase = 0;
    Uint32 mBandRowsCopied = 0;
    bool mBandSizePending = true;
};
