// Blocks of an incoming drag read back through the flavour calls: the
// program's own flavours with any stored length, offset and room, text and
// file lists. Bytes 0-3 the offset, 4-5 the room, 6 the kind (0 own, 1
// text, 2 files), then the block. No read goes past the block or the room.
#include "framework/base/SFileRef.h"
#include "framework/base/UFileSys.h"
#include "framework/ui/UDragAndDrop.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

class CBlock final : public CDragData {
public:
    Uint16 format = 0;
    std::vector<Uint8> block;
    bool HasFormat(Uint16 f) override { return f == format; }
    const std::vector<Uint8>* GetBlock(Uint16 f) override { return f == format ? &block : nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 7)
        return 0;
    const Uint32 offset = Uint32(data[0]) | Uint32(data[1]) << 8 | Uint32(data[2]) << 16 | Uint32(data[3]) << 24;
    const Uint32 room = Uint32(data[4]) | Uint32(data[5]) << 8;
    static const Uint32 kTypes[] = {FourCC("ISDR"), kFlavorText, kFlavorFile};
    const Uint32 type = kTypes[data[6] % 3];
    auto* blocks = new CBlock;
    blocks->format = data[6] % 3 == 0 ? Uint16(type & 0xFFFF) : data[6] % 3 == 1 ? kFormatText : kFormatFiles;
    blocks->block.assign(data + 7, data + size);
    SDragRecord* record = UDragAndDrop::NewDrag();
    record->data = blocks;
    const std::size_t blockSize = blocks->block.size();
    if (type != FourCC("ISDR") || blockSize >= 4)
        FuzzReached();
    const Uint32 flavorSize = UDragAndDrop::GetFlavorSize(record, 1, type);
    // Exactly the room asked for, so that a write past it is seen.
    std::unique_ptr<Uint8[]> buffer(new Uint8[room ? room : 1]);
    const Uint32 n = UDragAndDrop::GetFlavorData(record, 0, type, buffer.get(), room, offset);
    if (n > room)
        __builtin_trap();
    if (type == FourCC("ISDR") && (flavorSize > blockSize || (n && std::size_t(offset) + n + 4 > blockSize)))
        __builtin_trap();
    const Uint32 items = UDragAndDrop::CountItems(record);
    for (Uint32 i = 1; i <= items && i <= 8; ++i)
        if (SFileRef* ref = UDragAndDrop::GetFileRef(record, i))
            UFileSys::Dispose(ref);
    UDragAndDrop::DisposeDrag(record);
    return 0;
}
