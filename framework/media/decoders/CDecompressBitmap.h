// Windows bitmaps (BMP), uncompressed, 1 to 32 bits per pixel. Rows arrive
// bottom row first, so a part-received bitmap shows its lower rows.
#pragma once

#include "framework/media/decoders/CDecompressImage.h"

class CDecompressBitmap : public CDecompressImage {
public:
    CDecompressBitmap(Uint32 expectedSize, bool silentErrors);

protected:
    bool Step() override;

private:
    void ReadInfoHeader(const Uint8* h);
    void ConvertRow(Uint8* row) const;

    Uint8 mState = 1;
    Uint32 mHeaderSize = 0;
    Uint32 mPixelOffset = 0;
    Uint32 mBitCount = 0;
    Uint32 mColorCount = 0;
};
