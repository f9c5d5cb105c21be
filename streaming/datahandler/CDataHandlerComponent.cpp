/*
 * Shares data providers by keeping them in mProviders under their temp-file name, guarded by
 * mMapMutex. GetProvider parses a data reference and finds or makes its provider; ForgetProvider
 * blanks an entry, and the busy and cancel calls reach a provider through Find. Connections are
 * kept in a separate list so that DeleteProviders can detach them before it deletes the providers.
 */
#include "streaming/datahandler/CDataHandlerComponent.h"

#include "streaming/datahandler/CDataHandlerConnection.h"
#include "streaming/datahandler/CDataProvider.h"
#include "streaming/datahandler/DataRefText.h"
#include "streaming/library/CThreadRegistry.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Orvix {

CDataHandlerComponent& CDataHandlerComponent::GetInstance()
{
    static std::unique_ptr<CDataHandlerComponent> instance(new CDataHandlerComponent());
    return *instance;
}

// mInterfaceThread is the thread that makes the first GetInstance call.
CDataHandlerComponent::CDataHandlerComponent() : mInterfaceThread(std::this_thread::get_id())
{
    CThreadRegistry::Instance();
}

CDataHandlerComponent::~CDataHandlerComponent()
{
    DeleteProviders();
}

bool CDataHandlerComponent::CanDo(std::int16_t selector) const
{
    switch (selector) {
    case -4: case -3: case -2: case -1: case 8: case 9: case 10: case 12: case 13: case 14:
    case 18: case 19: case 30: case 37: case 38:
        return true;
    default:
        return false;
    }
}

// Cuts at the first zero byte, or takes all the bytes when there is none.
std::string CDataHandlerComponent::TextOf(const SDataRefHandle& dataRef)
{
    const auto& b = dataRef.bytes;
    auto end = std::find(b.begin(), b.end(), std::uint8_t(0));
    return std::string(b.begin(), end);
}

// Checks only that the text starts with the scheme; GetProvider still returns null for it when
// parsing fails.
bool CDataHandlerComponent::CanUseDataRef(const SDataRefHandle& dataRef) const
{
    return TextOf(dataRef).rfind(kDataRefScheme, 0) == 0;
}

CDataProvider* CDataHandlerComponent::GetProvider(const std::string& text)
{
    SDataRef ref;
    if (!ParseDataRef(text, ref))
        return nullptr;
    CString key(ref.tempFile.c_str());
    CDataProvider* provider = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMapMutex);
        // operator[] adds a null entry for an unknown name, which is filled below.
        provider = mProviders[key];
    }
    // A provider found by name is used as it is: a differing host, path or port in this reference
    // is ignored.
    if (!provider) {
        provider = new CDataProvider(CString(ref.host.c_str()), CString(ref.path.c_str()), ref.port, ref.fileSize,
                                     ref.refNum, key, CString(ref.mimeType.c_str()), ref.fileType);
        std::lock_guard<std::mutex> lock(mMapMutex);
        mProviders[key] = provider;
    }
    provider->AddRef();
    return provider;
}

void CDataHandlerComponent::ForgetProvider(CDataProvider* provider)
{
    std::lock_guard<std::mutex> lock(mMapMutex);
    for (auto& [key, p] : mProviders)
        if (p == provider) {
            // The key stays with a null value, which Find, GetProvider and ProviderCount treat as
            // no provider.
            p = nullptr;
            return;
        }
}

// The caller must hold mMapMutex, which is not recursive and so cannot be locked again here.
// Unlike operator[], find adds no entry for an unknown name.
CDataProvider* CDataHandlerComponent::Find(const std::uint8_t* tempName)
{
    if (!tempName)
        return nullptr;
    auto it = mProviders.find(CString::FromPascal(tempName));
    return it == mProviders.end() ? nullptr : it->second;
}

bool CDataHandlerComponent::IsDataRefBusy(const std::uint8_t* tempName)
{
    std::lock_guard<std::mutex> lock(mMapMutex);
    CDataProvider* p = Find(tempName);
    return p && p->WaitingReads() != 0;
}

void CDataHandlerComponent::CancelDataRefReads(const std::uint8_t* tempName)
{
    std::lock_guard<std::mutex> lock(mMapMutex);
    // Cancel runs with mMapMutex held, so a ForgetProvider on another thread waits, and Cancel
    // itself must not lock it on this thread.
    if (CDataProvider* p = Find(tempName))
        p->Cancel();
}

CDataHandlerConnection* CDataHandlerComponent::CreateConnection()
{
    // Owned here until the list has taken the pointer, so a throwing push_back leaks nothing.
    auto connection = std::make_unique<CDataHandlerConnection>();
    mConnections.push_back(connection.get());
    return connection.release();
}

void CDataHandlerComponent::DestroyConnection(CDataHandlerConnection* connection)
{
    if (!connection)
        return;
    mConnections.remove(connection);
    // A busy connection is not deleted at once but asked to close when idle; the caller gives up
    // the pointer either way.
    if (connection->IsBusy())
        connection->CloseWhenIdle();
    else
        delete connection;
}

// Works in three steps: cancel and unlist under the lock, detach the listed connections, then
// delete. The lock is released before the last two, so a call into ForgetProvider from them could
// take it and would find no entry. Reference counts are not consulted.
void CDataHandlerComponent::DeleteProviders()
{
    std::vector<CDataProvider*> doomed;
    {
        std::lock_guard<std::mutex> lock(mMapMutex);
        for (auto& [key, p] : mProviders)
            if (p) {
                p->Cancel();
                doomed.push_back(p);
                p = nullptr;
            }
    }
    for (CDataHandlerConnection* c : mConnections)
        c->DropProvider();
    for (CDataProvider* p : doomed)
        delete p;
}

std::size_t CDataHandlerComponent::ProviderCount()
{
    std::lock_guard<std::mutex> lock(mMapMutex);
    return std::size_t(std::count_if(mProviders.begin(), mProviders.end(), [](const auto& e) { return e.second; }));
}

} // namespace Orvix
