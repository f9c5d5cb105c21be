// An output stream over a file; it holds its file buffer and closes it with itself.
#pragma once

#include "streaming/library/COutStream.h"
#include "streaming/library/CFileStreamBuffer.h"

namespace Orvix {

class CFileOutStream : public COutStream {
public:
    // The base only keeps the address; the buffer is built right after it.
    CFileOutStream() : COutStream(&mBuffer) {}
    CFileStreamBuffer& Buffer() { return mBuffer; }

private:
    CFileStreamBuffer mBuffer;
};

} // namespace Orvix
