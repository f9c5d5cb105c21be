// An input stream over a file; it holds its file buffer and closes it with itself.
#pragma once

#include "streaming/library/CInStream.h"
#include "streaming/library/CFileStreamBuffer.h"

namespace Orvix {

class CFileInStream : public CInStream {
public:
    // The base only keeps the address; the buffer is built right after it.
    CFileInStream() : CInStream(&mBuffer) {}
    CFileStreamBuffer& Buffer() { return mBuffer; }

private:
    CFileStreamBuffer mBuffer;
};

} // namespace Orvix
