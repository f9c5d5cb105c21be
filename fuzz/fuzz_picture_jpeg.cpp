// JPEG files through the library and our suspending source, fed in pieces the input chooses.
#include "framework/media/decoders/CDecompressJpeg.h"
#include "fuzz/FuzzPictureFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UGraphics::Init();
    return FuzzPictureFeed<CDecompressJpeg>(data, size);
}
