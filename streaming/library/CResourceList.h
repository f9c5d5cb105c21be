// A list of 8-byte entries {first, second} read from a stream as they arrive.
#pragma once

#include "streaming/library/CFlattenable.h"

#include <cstdint>
#include <vector>

namespace Orvix {

class CResourceList : public CFlattenable {
public:
    struct Entry {
        std::uint32_t first;
        std::uint32_t second;
    };

    void Unflatten(std::unique_ptr<CInStream>& stream) override;
    void ListenToMessage(const CMessage& message) override;

    const std::vector<Entry>& Entries() const { return mEntries; }

private:
    void ReadEntries();

    std::vector<Entry> mEntries;
};

} // namespace Orvix
