// BMP files, fed in pieces the input chooses.
#include "framework/media/decoders/CDecompressBitmap.h"
#include "fuzz/FuzzPictureFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UGraphics::Init();
    return FuzzPictureFeed<CDecompressBitmap>(data, size);
}
