// GIF files, frame by frame, fed in pieces the input chooses.
#include "framework/media/decoders/CDecompressGif.h"
#include "fuzz/FuzzPictureFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UGraphics::Init();
    return FuzzPictureFeed<CDecompressGif>(data, size);
}
