/*
 * Answers the player's calls on one open instance by passing them to a shared provider and turning
 * its state into result codes. SetDataRef must come first, since it fetches the provider that the
 * other calls ask. Calls that can wait take a second reference and work through a local pointer,
 * because mProvider may change meanwhile. Failure codes come from TakeLastError, which clears the
 * code as it hands it over.
 */
#include "streaming/datahandler/CDataHandlerConnection.h"

#include "streaming/datahandler/CDataHandlerComponent.h"
#include "streaming/datahandler/CDataProvider.h"
#include "streaming/datahandler/MapExceptionCode.h"
#include "streaming/library/CodePage.h"
#include "streaming/library/DebugPrint.h"

#include <cstring>
#include <memory>

namespace Orvix {

namespace {

void CopyConverted(const CString& text, std::uint8_t* buffer)
{
    // The first byte is the count, so "abc" copies 4 bytes; the caller's buffer needs room for up
    // to 256.
    std::unique_ptr<std::uint8_t[]> counted(EncodePText(text, kCodePageWindows, false, 0));
    std::memcpy(buffer, counted.get(), std::size_t(counted[0]) + 1);
}

} // namespace

CDataHandlerConnection::~CDataHandlerConnection()
{
    if (mProvider)
        mProvider->Release();
}

ComponentResult CDataHandlerConnection::SetDataRef(const SDataRefHandle& dataRef)
{
    std::string text = CDataHandlerComponent::TextOf(dataRef);
    // Kept before anything can fail, so CompareDataRef matches this text even after a failed open.
    mDataRef = CString(text.c_str());
    if (mProvider) {
        // The member is cleared first because Release may delete the provider.
        CDataProvider* old = mProvider;
        mProvider = nullptr;
        old->Release();
    }
    CDataProvider* provider = CDataHandlerComponent::GetInstance().GetProvider(text);
    mProvider = provider;
    if (!provider)
        return kOpenErr;
    // The wait may let other calls in, which may drop this connection's reference.
    provider->AddRef();
    provider->WaitForConnect();
    ComponentResult result =
        provider->IsUsable() ? kNoErr : MapExceptionCode(provider->TakeLastError(), kOpenErr);
    // The result is worked out before this line, as this may be the last reference.
    provider->Release();
    return result;
}

bool CDataHandlerConnection::CompareDataRef(const SDataRefHandle& dataRef) const
{
    return CString(CDataHandlerComponent::TextOf(dataRef).c_str()) == mDataRef;
}

ComponentResult CDataHandlerConnection::GetFileName(std::uint8_t* buffer) const
{
    if (mProvider && buffer)
        CopyConverted(mProvider->Path(), buffer);
    return kNoErr;
}

ComponentResult CDataHandlerConnection::GetMimeType(std::uint8_t* buffer) const
{
    if (mProvider && buffer)
        CopyConverted(mProvider->MimeType(), buffer);
    return kNoErr;
}

ComponentResult CDataHandlerConnection::GetFileType(std::uint32_t* type) const
{
    if (mProvider && type)
        *type = mProvider->FileType();
    return kNoErr;
}

ComponentResult CDataHandlerConnection::GetFileSize(std::int32_t* size) const
{
    if (!mProvider)
        return kBadComponentSelector;
    std::uint32_t value = mProvider->GetFileSize();
    if (size)
        *size = std::int32_t(value);
    // A size of 0 is answered as an error, although it has already been stored for the caller.
    return value == 0 ? kBadComponentSelector : kNoErr;
}

ComponentResult CDataHandlerConnection::GetAvailableFileSize(std::int32_t* size) const
{
    std::uint32_t value = mProvider ? mProvider->GetAvailableSize() : 0;
    if (size)
        *size = std::int32_t(value);
    return kNoErr;
}

ComponentResult CDataHandlerConnection::OpenForRead()
{
    if (!mProvider)
        return kOpenErr;
    return mProvider->IsUsable() ? kNoErr : MapExceptionCode(mProvider->TakeLastError(), kOpenErr);
}

ComponentResult CDataHandlerConnection::ScheduleData(void* placement, std::uint32_t offset, std::uint32_t size,
                                                     std::int32_t refCon, const void*, TDataHCompletion completion)
{
    if (!mProvider)
        return kOpenErr;
    if (!mProvider->IsUsable())
        return MapExceptionCode(mProvider->TakeLastError(), kOpenErr);
    DebugPrint("Sync, from=" + std::to_string(offset) + " datasize=" + std::to_string(size) + "\n");
    CDataProvider* provider = mProvider;
    provider->AddRef();
    // Read overwrites its size argument with the count it got, so it is given a copy.
    std::uint32_t count = size;
    ComponentResult result =
        provider->Read(placement, offset, count) ? kNoErr : MapExceptionCode(provider->TakeLastError(), kReadErr);
    provider->Release();
    // The completion runs before this call returns, after the extra reference has gone.
    if (completion)
        completion(placement, refCon, std::int16_t(result));
    return result;
}

ComponentResult CDataHandlerConnection::DataTask()
{
    // No transfer work is due here: the provider's thread downloads, and ScheduleData finishes its
    // read before returning.
    CThread::Sleep(0);
    return kNoErr;
}

ComponentResult CDataHandlerConnection::FlushData()
{
    // The provider is shared, so this ends the download for the other connections that use it too.
    if (mProvider)
        mProvider->StopDownload();
    return kNoErr;
}

} // namespace Orvix
