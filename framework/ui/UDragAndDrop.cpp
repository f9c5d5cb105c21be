/*
 * Holds the contents of drags and answers questions about them. An outgoing record collects
 * flavours as a linked list of byte blocks, which COwnDragData offers by format; an incoming
 * record has a data object, and reads fetch their blocks from it through BlockOf. Whether
 * record->data is set tells the two apart: adding is refused with it, reading and accepting need
 * it. Text, file lists and other data each have a block layout of their own. State() holds what
 * outlives a single record, such as the outgoing drag, the last effect and the private folder for
 * promised files.
 */
#include "framework/ui/UDragAndDrop.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMacRoman.h"
#include "framework/ui/UDragAndDropPrivate.h"
#include "framework/ui/UGraphics.h"
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace UDragAndDropPrivate;

namespace {

// Ties each flavour type to the format and medium used for it. Lookup reads it both ways, by type
// and by bare format number, so formats should stay unique.
const SDragFlavorRow kFlavorTable[] = {
    {kFlavorText, kFormatText, kMediumMemory},
    {kFlavorPicture, kFormatBitmap, kMediumPicture},
    {kFlavorFile, kFormatFiles, kMediumMemory},
    {kFlavorPath, kFormatPrivatePath, kMediumFileName},
};

constexpr Uint32 kFileHeaderSize = 20;

// Assembles the little-endian word byte by byte, so neither alignment nor the machine's byte order
// matters; 14 00 00 00 reads as 20.
Uint32 ReadU32(const Uint8* p)
{
    return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
}

void WriteU32(Uint8* p, Uint32 v)
{
    p[0] = Uint8(v);
    p[1] = Uint8(v >> 8);
    p[2] = Uint8(v >> 16);
    p[3] = Uint8(v >> 24);
}

// The format and medium a type stands for.
void Lookup(Uint32 type, Uint16& format, Uint32& medium)
{
    // A type outside the table stands for itself: its low 16 bits are taken as the format number.
    if (const SDragFlavorRow* row = UDragAndDrop::FindFlavorType(type)) {
        format = row->format;
        medium = row->medium;
    } else {
        format = Uint16(type & 0xFFFF);
        medium = kMediumMemory;
        // A plain format number of the table keeps the table's medium.
        for (const SDragFlavorRow& r : kFlavorTable)
            if (r.format == format)
                medium = r.medium;
    }
}

// Adds at the end, so flavours keep the order in which they were added, and the first of two with
// the same format is the one found. The unique_ptr owns the node until it is linked; from then on
// the record does.
void Append(SDragRecord* record, Uint16 format, std::vector<Uint8>&& block)
{
    auto node = std::make_unique<SDragFlavor>();
    node->format = format;
    node->block = std::move(block);
    SDragFlavor** tail = &record->flavors;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node.release();
}

// The block an incoming read uses, or null.
const std::vector<Uint8>* BlockOf(SDragRecord* record, Uint32 type, Uint16& format)
{
    // format is filled in even when null is returned. The block still belongs to the data object,
    // so callers must neither free it nor keep it beyond the record.
    Uint32 medium;
    Lookup(type, format, medium);
    if (!record || !record->data || (medium != kMediumMemory && medium != kMediumFileName))
        return nullptr;
    return record->data->GetBlock(format);
}

// The name gets appended to the drag folder's path. A slash or ".." would lead out of that folder,
// and a NUL would cut the path short.
bool IsOneComponent(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

namespace UDragAndDropPrivate {

// Built on the first call, so it is ready whichever function comes first.
SState& State()
{
    static SState state;
    return state;
}

// CR goes out as CR LF and a NUL ends the block: "ab\r" becomes 61 62 0D 0A 00. The reserve is a
// first estimate; text with many lines makes the vector grow.
std::vector<Uint8> MakeTextBlock(std::string_view macRoman)
{
    std::vector<Uint8> block;
    block.reserve(macRoman.size() + macRoman.size() / 256 + 5);
    for (char c : macRoman) {
        block.push_back(Uint8(c));
        if (c == '\r')
            block.push_back('\n');
    }
    block.push_back(0);
    return block;
}

// Undoes MakeTextBlock by dropping each LF and stopping at the first NUL, or at the end of the
// block if there is none.
std::string ReadTextBlock(const std::vector<Uint8>& block)
{
    std::string text;
    for (Uint8 b : block) {
        if (b == 0)
            break;
        if (b != '\n')
            text.push_back(char(b));
    }
    return text;
}

// The header's first word is the offset of the list and the rest stays zero, which marks the paths
// as narrow. Each path ends in a NUL and one more NUL closes the list: "/a" alone gives 20 + 3 + 1
// = 24 bytes.
std::vector<Uint8> MakeFileBlock(const std::vector<std::string>& paths)
{
    std::vector<Uint8> block(kFileHeaderSize, 0);
    WriteU32(block.data(), kFileHeaderSize);
    for (const std::string& p : paths) {
        block.insert(block.end(), p.begin(), p.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

std::vector<std::string> ReadFileBlock(const std::vector<Uint8>& block)
{
    std::vector<std::string> paths;
    if (block.size() < kFileHeaderSize)
        return paths;
    // The list is found through the offset, so a header longer than 20 bytes works too. An offset
    // inside the header or past the block gives an empty result.
    const Uint32 offset = ReadU32(block.data());
    // Only narrow paths are written here; a wide block names nothing.
    if (offset < kFileHeaderSize || offset >= block.size() || ReadU32(block.data() + 16) != 0)
        return paths;
    std::size_t at = offset;
    while (at < block.size() && block[at] != 0) {
        // A path with no NUL before the end of the block is cut off and left out; the paths before
        // it are kept.
        const auto end = std::find(block.begin() + long(at), block.end(), Uint8(0));
        if (end == block.end())
            break;
        paths.emplace_back(block.begin() + long(at), end);
        at = std::size_t(end - block.begin()) + 1;
    }
    return paths;
}

// Creates the private folder on first need and reuses it while it still exists. The result is
// empty if it cannot be made, and callers must check for that.
std::string DragFolder()
{
    SState& s = State();
    if (!s.folder.empty()) {
        // Still ours: a folder, not a link put in its place.
        platform::files::Info info;
        if (platform::files::Stat(s.folder, false, info) == 0 && info.kind == platform::files::Kind::Folder)
            return s.folder;
        // Forgotten before a new one is made, so a failure below returns an empty string and not
        // the stale path.
        s.folder.clear();
    }
    std::string path;
    if (platform::files::MakePrivateFolder(platform::files::TempFolder() + "/mirolan-drag-XXXXXX", path) == 0)
        s.folder = path;
    return s.folder;
}

bool COwnDragData::HasFormat(Uint16 format)
{
    for (SDragFlavor* f = mRecord->flavors; f; f = f->next)
        if (f->format == format)
            return true;
    return false;
}

// Points into the record's own list without copying, so the block is valid as long as its flavour
// is.
const std::vector<Uint8>* COwnDragData::GetBlock(Uint16 format)
{
    for (SDragFlavor* f = mRecord->flavors; f; f = f->next)
        if (f->format == format)
            return &f->block;
    return nullptr;
}

} // namespace UDragAndDropPrivate

void UDragAndDrop::Init()
{
    State().available = true;
}

bool UDragAndDrop::IsAvailable()
{
    return true;
}

SDragRecord* UDragAndDrop::NewDrag()
{
    return new SDragRecord;
}

// Frees the flavours and the data object with the record; blocks obtained from either are gone
// afterwards. Null is accepted.
void UDragAndDrop::DisposeDrag(SDragRecord* record)
{
    if (!record)
        return;
    for (SDragFlavor* f = record->flavors; f;) {
        // The link must be read before its node is deleted.
        SDragFlavor* next = f->next;
        delete f;
        f = next;
    }
    delete record->data;
    delete record;
}

// Stores text whatever flavour the caller had in mind: the unnamed parameters are ignored. Null
// with length 0 is allowed and gives a block with just the closing NUL.
void UDragAndDrop::AddFlavor(SDragRecord* record, Uint32, const void* text, Uint32 length, Uint32, Uint32)
{
    if (!record || record->data || (!text && length))
        return;
    try {
        Append(record, kFormatText, MakeTextBlock(std::string_view(static_cast<const char*>(text), length)));
    } catch (const std::bad_alloc&) {
        // Without memory the flavour is missing; nothing is reported.
    }
}

void UDragAndDrop::AddFlavorHandle(SDragRecord* record, Uint32, Uint32 type, const void* data, Uint32 size, Uint32)
{
    if (!record || record->data || (!data && size))
        return;
    Uint16 format;
    Uint32 medium;
    Lookup(type, format, medium);
    // Pictures cannot be stored as a plain block, so they are left out.
    if (medium == kMediumPicture)
        return;
    try {
        const auto* bytes = static_cast<const Uint8*>(data);
        std::vector<Uint8> block;
        // A file list already has its own header and is copied as it is. Other data gets its
        // length in front, so that a reader knows the true size even if the block is larger: 01 02
        // 03 becomes 03 00 00 00 01 02 03.
        if (format == kFormatFiles) {
            block.assign(bytes, bytes + size);
        } else {
            block.resize(std::size_t(size) + 4);
            WriteU32(block.data(), size);
            if (size)
                std::memcpy(block.data() + 4, bytes, size);
        }
        Append(record, format, std::move(block));
    } catch (const std::bad_alloc&) {
    }
}

// Adds just the path that the file will have in the drag folder; no file is created here. The name
// must be a single component after conversion to UTF-8.
void UDragAndDrop::AddPromisedFile(SDragRecord* record, Uint32 nameLength, const void* name, Uint32)
{
    if (!record || record->data || !name)
        return;
    const std::string host = UMacRoman::ToUTF8(name, nameLength);
    if (!IsOneComponent(host))
        return;
    const std::string folder = DragFolder();
    if (folder.empty())
        return;
    const std::string path = folder + "/" + host;
    // GetFileRef applies the same limit, so a longer path would be refused on the receiving side.
    if (path.size() >= kMaxDragPath)
        return;
    const std::vector<Uint8> block = MakeFileBlock({path});
    AddFlavorHandle(record, 1, kFlavorFile, block.data(), Uint32(block.size()), 0);
}

void UDragAndDrop::SetSendProc(SDragRecord* record, TDragSendProc proc, void* context)
{
    if (!record)
        return;
    record->sendProc = proc;
    record->sendContext = context;
}

Uint16 UDragAndDrop::GetLastEffect()
{
    return State().lastEffect;
}

void UDragAndDrop::SetDragAction(SDragRecord* record, Uint16 action)
{
    if (record)
        record->action = action;
}

Uint16 UDragAndDrop::GetDragAction(SDragRecord* record)
{
    return record ? record->action : Uint16(kDragActionNone);
}

void UDragAndDrop::SetAccepted(SDragRecord* record)
{
    // Only an incoming record can be accepted; for others the call does nothing.
    if (record && record->data)
        record->accepted = 1;
}

void UDragAndDrop::ClearAccepted(SDragRecord* record)
{
    if (record && record->data)
        record->accepted = 0;
}

Uint32 UDragAndDrop::CountItems(SDragRecord* record)
{
    // While a drag of our own is out, and for drags without a file list, the whole drag is one
    // item. Otherwise each path is an item.
    if (State().outgoing)
        return 1;
    Uint16 format;
    const std::vector<Uint8>* block = BlockOf(record, kFlavorFile, format);
    return block ? Uint32(ReadFileBlock(*block).size()) : 1;
}

Uint32 UDragAndDrop::GetItemRef(SDragRecord*, Uint32 index)
{
    return index;
}

// Asks for the format only and does not look into the block, so the size may still turn out to be
// 0.
bool UDragAndDrop::HasFlavor(SDragRecord* record, Uint32 type)
{
    if (!record || !record->data)
        return false;
    Uint16 format;
    Uint32 medium;
    Lookup(type, format, medium);
    return medium != kMediumPicture && record->data->HasFormat(format);
}

// The unit depends on the format: the number of paths for files, but bytes for text and other
// data. Text is counted as it will be delivered, without LF and the closing NUL.
Uint32 UDragAndDrop::GetFlavorSize(SDragRecord* record, Uint32, Uint32 type)
{
    Uint16 format;
    const std::vector<Uint8>* block = BlockOf(record, type, format);
    if (!block)
        return 0;
    if (format == kFormatFiles)
        return Uint32(ReadFileBlock(*block).size());
    if (format == kFormatText)
        return Uint32(ReadTextBlock(*block).size());
    if (block->size() < 4)
        return 0;
    // No more than the block holds after its length word.
    return std::min<Uint32>(ReadU32(block->data()), Uint32(block->size() - 4));
}

Uint32 UDragAndDrop::GetFlavorData(SDragRecord* record, Uint32 item, Uint32 type, void* buffer, Uint32 max,
                                   Uint32 offset)
{
    Uint16 format;
    const std::vector<Uint8>* block = BlockOf(record, type, format);
    // Refusing max == 0 here also keeps max - 1 below from wrapping around.
    if (!block || !buffer || max == 0)
        return 0;
    auto* out = static_cast<Uint8*>(buffer);
    // For files item counts from 0, unlike in GetFileRef, and offset is not used. The result
    // leaves out the NUL that is written.
    if (format == kFormatFiles) {
        const std::vector<std::string> paths = ReadFileBlock(*block);
        if (item >= paths.size())
            return 0;
        // As much of the path as fits with its NUL.
        const Uint32 n = std::min<Uint32>(Uint32(paths[item].size()), max - 1);
        std::memcpy(out, paths[item].data(), n);
        out[n] = 0;
        return n;
    }
    // Text is copied without LF, and no NUL is added; the caller must go by the returned count.
    if (format == kFormatText) {
        Uint32 n = 0;
        for (std::size_t i = offset; i < block->size() && n < max; ++i) {
            const Uint8 b = (*block)[i];
            if (b == 0)
                break;
            if (b != '\n')
                out[n++] = b;
        }
        return n;
    }
    if (block->size() < 4)
        return 0;
    const Uint32 limit = std::min<Uint32>(ReadU32(block->data()), Uint32(block->size() - 4));
    // Checked before the subtraction, which would wrap below zero. With a length of 10, offset 8
    // and max 4, 2 bytes are copied.
    if (offset >= limit)
        return 0;
    const Uint32 n = std::min(limit - offset, max);
    std::memcpy(out, block->data() + 4 + offset, n);
    return n;
}

// Items count from 1 here, so 0 is refused and item n is paths[n - 1]. Files of our own outgoing
// drag are not resolved while it is under way.
SFileRef* UDragAndDrop::GetFileRef(SDragRecord* record, Uint32 item)
{
    if (State().outgoing || item == 0)
        return nullptr;
    Uint16 format;
    const std::vector<Uint8>* block = BlockOf(record, kFlavorFile, format);
    if (!block)
        return nullptr;
    const std::vector<std::string> paths = ReadFileBlock(*block);
    if (item > paths.size() || paths[item - 1].size() >= kMaxDragPath)
        return nullptr;
    return UFileSys::NewRefFromPath(paths[item - 1].data(), Uint32(paths[item - 1].size()));
}

// The same private folder that AddPromisedFile builds its paths in, whichever record is passed.
SFileRef* UDragAndDrop::GetDropFolder(SDragRecord*)
{
    const std::string folder = DragFolder();
    if (folder.empty())
        return nullptr;
    return UFileSys::NewRefFromPath(folder.data(), Uint32(folder.size()));
}

bool UDragAndDrop::IsDropOnTrash(SDragRecord*)
{
    return false;
}

// A drag that comes back over the program's own windows has a second, incoming record. It counts
// as the same drag if its data object names the outgoing record as its origin.
bool UDragAndDrop::IsSameDrag(SDragRecord* a, SDragRecord* b)
{
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    SDragRecord* outgoing = State().outgoing;
    if (!outgoing || (a != outgoing && b != outgoing))
        return false;
    // One of the two is the outgoing record itself, so the other one's data must give the link
    // back.
    SDragRecord* other = a == outgoing ? b : a;
    return other->data && other->data->GetOwnDrag() == outgoing;
}

bool UDragAndDrop::IsSendingData()
{
    return State().sending;
}

void UDragAndDrop::DrawHilite(SGraphicsContext* context, const SRect& rect)
{
    if (!context)
        return;
    UGraphics::SetPenMode(context, kPenModeCopy);
    UGraphics::SetColor(context, SColor{0x6666, 0x9999, 0xCCCC});
    UGraphics::SetPenSize(context, 2);
    UGraphics::FrameRect(context, rect);
    // The pen size is set to 1, not to its former value; the pen mode and colour stay as set
    // above.
    UGraphics::SetPenSize(context, 1);
}

// The row lives in a static table, so the pointer stays valid; null means the type has no row, and
// Lookup then falls back on the number itself.
const SDragFlavorRow* UDragAndDrop::FindFlavorType(Uint32 type)
{
    for (const SDragFlavorRow& r : kFlavorTable)
        if (r.type == type)
            return &r;
    return nullptr;
}
