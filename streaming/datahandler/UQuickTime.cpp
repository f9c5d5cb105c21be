#include "streaming/datahandler/UQuickTime.h"

#include "framework/base/UApplication.h"
#include "platform/movie.h"
#include "streaming/datahandler/CDataHandlerComponent.h"
#include "streaming/datahandler/DataHandlerEntry.h"
#include "streaming/library/CMessage.h"
#include "streaming/library/CMutexLocker.h"

namespace UQuickTime {

bool sPresent = false;
std::uint8_t sVersionText[256] = {0};

} // namespace UQuickTime

namespace {

Orvix::Component gComponent = 0;
bool gCleanedUp = false;

Orvix::SComponentDescription HandlerDescription()
{
    Orvix::SComponentDescription d;
    d.type = Orvix::FourCC("dhlr");
    d.subType = Orvix::FourCC("url ");
    d.manufacturer = Orvix::FourCC("mrln");
    return d;
}

} // namespace

bool UQuickTime::Init()
{
    sVersionText[0] = 0;
    if (!platform::movie::Start())
        return false;
    RegisterDataHandler();
    try {
        UApplication::AddQuitProc(Cleanup);
        UApplication::AddExitProc(Cleanup);
    } catch (...) {
        UnregisterDataHandler();
        platform::movie::Stop();
        throw;
    }
    gCleanedUp = false;
    sPresent = true;
    return true;
}

void UQuickTime::Cleanup()
{
    if (gCleanedUp || !sPresent)
        return;
    gCleanedUp = true;
    // Players read through the providers: they stop (reads cancelled,
    // threads joined) before the providers go.
    platform::movie::CloseAllPlayers();
    {
        Orvix::CDataHandlerComponent& component = Orvix::CDataHandlerComponent::GetInstance();
        Orvix::CMutexLocker lock(&component.Mutex());
        component.DeleteProviders();
    }
    SetProgressProc(nullptr);
    SetIdleProc(nullptr);
    UnregisterDataHandler();
    platform::movie::Stop();
    sPresent = false;
}

bool UQuickTime::RegisterDataHandler()
{
    if (!gComponent)
        gComponent = Orvix::RegisterComponent(HandlerDescription(), Orvix::DataHandlerComponentEntry);
    return gComponent != 0;
}

void UQuickTime::UnregisterDataHandler()
{
    if (gComponent) {
        Orvix::UnregisterComponent(gComponent);
        gComponent = 0;
    }
}

Orvix::ComponentInstance UQuickTime::OpenDataHandler(const Orvix::SDataRefHandle& dataRef)
{
    if (!gComponent)
        return nullptr;
    Orvix::ComponentInstance instance = Orvix::OpenComponent(gComponent);
    if (instance) {
        Orvix::SComponentCall call;
        call.what = Orvix::kDataHSetDataRefSelect;
        call.dataRef = &dataRef;
        Orvix::CallComponent(instance, call);
    }
    return instance;
}

void UQuickTime::CloseDataHandler(Orvix::ComponentInstance instance)
{
    if (instance)
        Orvix::CloseComponent(instance);
}

Orvix::ComponentResult UQuickTime::FlushDataHandler(Orvix::ComponentInstance instance)
{
    if (!instance)
        return Orvix::kNoErr;
    Orvix::SComponentCall call;
    call.what = Orvix::kDataHFlushDataSelect;
    return Orvix::CallComponent(instance, call);
}

bool UQuickTime::IsDataRefBusy(const std::uint8_t* tempName)
{
    return Orvix::CDataHandlerComponent::GetInstance().IsDataRefBusy(tempName);
}

void UQuickTime::CancelDataRefReads(const std::uint8_t* tempName)
{
    Orvix::CDataHandlerComponent::GetInstance().CancelDataRefReads(tempName);
}
