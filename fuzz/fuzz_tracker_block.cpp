// The trackers' block of the preferences: never a read past the data, a
// length within it, and what it decodes encodes and decodes to the same.
#include "client/windows/servers/MyTrackerBlock.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<Uint8> copy(data, data + size); // exactly sized: ASan sees any over-read
    MyTrackerBlock::SBlock block;
    bool accepted = false;
    const Uint32 length = MyTrackerBlock::Decode(copy.data(), Uint32(copy.size()), block, accepted);
    if (!accepted)
        return 0;
    FuzzReached();
    if (length > size || (length != 0 && length < MyTrackerBlock::kHeaderSize))
        __builtin_trap();
    const std::vector<Uint8> again = MyTrackerBlock::Encode(block);
    MyTrackerBlock::SBlock back;
    bool acceptedAgain = false;
    if (MyTrackerBlock::Decode(again.data(), Uint32(again.size()), back, acceptedAgain) != again.size() ||
        !acceptedAgain || back.broken || back.trackers.size() != block.trackers.size() || back.left != block.left ||
        back.bottom != block.bottom || back.visible != (block.visible ? 1 : 0))
        __builtin_trap();
    for (size_t i = 0; i < block.trackers.size(); i++) {
        const SMyTrackerInfo& a = block.trackers[i];
        const SMyTrackerInfo& b = back.trackers[i];
        if (std::memcmp(a.name, b.name, 256) != 0 || std::memcmp(a.address, b.address, 256) != 0 ||
            std::memcmp(a.login, b.login, 256) != 0 || b.password[0] != 0 || a.useLogin != b.useLogin)
            __builtin_trap();
    }
    return 0;
}
