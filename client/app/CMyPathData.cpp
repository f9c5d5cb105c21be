/*
 * Keeps one owned byte block together with its length and sum, all three replaced by SetPath.
 */
#include "client/app/CMyPathData.h"

#include "framework/base/UMemory.h"
#include "framework/net/UPathData.h"

CMyPathData::CMyPathData(void* bytes, Uint32 length, Uint32 sum)
{
    SetPath(bytes, length, sum);
}

CMyPathData::~CMyPathData()
{
    UMemory::Dispose(mBytes);
}

void CMyPathData::SetPath(void* bytes, Uint32 length, Uint32 sum)
{
    // Handing back the pointer already held must not free it; then only length and sum change.
    if (bytes != mBytes)
        UMemory::Dispose(mBytes);
    mBytes = static_cast<Uint8*>(bytes);
    mLength = bytes ? length : 0;
    mSum = (bytes && sum == 0) ? UMemory::AddBytes(bytes, mLength, 0) : sum;
}

bool CMyPathData::IsSamePath(const void* bytes, Uint32 length) const
{
    return UPathData::IsSame(mBytes, mLength, bytes, length);
}
