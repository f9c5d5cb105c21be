#include "streaming/datahandler/ComponentTable.h"

#include <map>
#include <memory>
#include <mutex>

namespace Orvix {

struct SComponentInstanceRecord {
    TComponentEntry entry = nullptr;
    void* storage = nullptr;
};

namespace {

struct SRegistered {
    SComponentDescription description;
    TComponentEntry entry;
};

std::mutex gMutex;
std::map<Component, SRegistered> gComponents;
Component gNext = 1;

bool Matches(std::uint32_t asked, std::uint32_t have)
{
    return asked == 0 || asked == have;
}

} // namespace

Component RegisterComponent(const SComponentDescription& description, TComponentEntry entry)
{
    if (!entry)
        return 0;
    std::lock_guard<std::mutex> lock(gMutex);
    Component id = gNext++;
    gComponents[id] = SRegistered{description, entry};
    return id;
}

void UnregisterComponent(Component component)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gComponents.erase(component);
}

ComponentInstance OpenComponent(Component component)
{
    TComponentEntry entry = nullptr;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        auto it = gComponents.find(component);
        if (it == gComponents.end())
            return nullptr;
        entry = it->second.entry;
    }
    auto instance = std::make_unique<SComponentInstanceRecord>();
    instance->entry = entry;
    SComponentCall call;
    call.what = kComponentOpenSelect;
    call.self = instance.get();
    if (entry(call, nullptr) != kNoErr) {
        SComponentCall close;
        close.what = kComponentCloseSelect;
        close.self = instance.get();
        entry(close, instance->storage);
        return nullptr;
    }
    return instance.release();
}

ComponentResult CloseComponent(ComponentInstance instance)
{
    if (!instance)
        return kParamErr;
    std::unique_ptr<SComponentInstanceRecord> owned(instance);
    SComponentCall call;
    call.what = kComponentCloseSelect;
    call.self = instance;
    return instance->entry(call, instance->storage);
}

void SetComponentInstanceStorage(ComponentInstance instance, void* storage)
{
    if (instance)
        instance->storage = storage;
}

void* GetComponentInstanceStorage(ComponentInstance instance)
{
    return instance ? instance->storage : nullptr;
}

ComponentResult CallComponent(ComponentInstance instance, SComponentCall call)
{
    if (!instance)
        return kParamErr;
    call.self = instance;
    return instance->entry(call, instance->storage);
}

std::uint32_t CountComponents(const SComponentDescription& d)
{
    std::lock_guard<std::mutex> lock(gMutex);
    std::uint32_t n = 0;
    for (const auto& [id, c] : gComponents)
        if (Matches(d.type, c.description.type) && Matches(d.subType, c.description.subType) &&
            Matches(d.manufacturer, c.description.manufacturer))
            n++;
    return n;
}

Component FindNextComponent(Component after, const SComponentDescription& d)
{
    std::lock_guard<std::mutex> lock(gMutex);
    for (auto it = gComponents.upper_bound(after); it != gComponents.end(); ++it)
        if (Matches(d.type, it->second.description.type) && Matches(d.subType, it->second.description.subType) &&
            Matches(d.manufacturer, it->second.description.manufacturer))
            return it->first;
    return 0;
}

} // namespace Orvix
