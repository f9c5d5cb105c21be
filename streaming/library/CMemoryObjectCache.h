// The process-wide object cache. Nothing in the program adds an object or
// sends its message; file references still answer the message.
#pragma once

#include "streaming/library/CBroadcaster.h"
#include "streaming/library/CMessage.h"
#include "streaming/library/CMutex.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Orvix {

class CFSRef;

class CMemoryObjectCache : public CBroadcaster {
public:
    class Item {
    public:
        virtual ~Item() = default;
    };

    // 'mcOb': an object concerning a file reference, with a flag.
    class Message : public CMessage {
    public:
        Message(const CFSRef& ref, bool flag);
        Message* Clone() const override { return new Message(*this); }
        const CFSRef& Ref() const { return *mRef; }
        bool Flag() const { return mFlag; }

    private:
        const CFSRef* mRef;
        bool mFlag;
    };

    // Made on the first call; its failures are CPersistenceException, operation 2.
    static CMemoryObjectCache& Instance();
    ~CMemoryObjectCache() override;

    void Add(std::uint32_t key, std::unique_ptr<Item> item);
    std::size_t Count();

private:
    CMemoryObjectCache() = default;
    std::map<std::uint32_t, std::unique_ptr<Item>> mItems;
    CMutex mMutex;
};

} // namespace Orvix
