// Drops on the file list: files from other programs wait for the window,
// server items dragged inside the program travel in the hit with their path.
#include "FieldFixtures.h"
#include "tests/support/ManualLoop.h"
#include "tests/support/TempFolder.h"

#include "client/views/CMyFileListView.h"
#include "framework/base/UFileSys.h"
#include "framework/ui/CDragAndDropHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Another program's drag, or our own, as its blocks.
class CBlockData final : public CDragData {
public:
    std::map<Uint16, std::vector<Uint8>> blocks;
    bool HasFormat(Uint16 format) override { return blocks.count(format) != 0; }
    const std::vector<Uint8>* GetBlock(Uint16 format) override
    {
        auto it = blocks.find(format);
        return it == blocks.end() ? nullptr : &it->second;
    }
};

std::vector<Uint8> FileBlock(const std::vector<std::string>& paths)
{
    std::vector<Uint8> block(20, 0);
    block[0] = 20;
    for (const std::string& p : paths) {
        block.insert(block.end(), p.begin(), p.end());
        block.push_back(0);
    }
    block.push_back(0);
    return block;
}

// A memory flavour: its length (little-endian) and bytes.
std::vector<Uint8> MemoryBlock(const std::vector<Uint8>& bytes)
{
    const Uint32 n = Uint32(bytes.size());
    std::vector<Uint8> block = {Uint8(n), Uint8(n >> 8), Uint8(n >> 16), Uint8(n >> 24)};
    block.insert(block.end(), bytes.begin(), bytes.end());
    return block;
}

struct Handler : CDragAndDropHandler {
    Uint16 action = kDragActionCopy;
    int within = 0;
    void DragWithin(CDragAndDroppable*, const SDragEvent& event) override
    {
        ++within;
        UDragAndDrop::SetDragAction(GetDragRecord(event), action);
    }
};

struct Owner : CViewHandler {
    std::vector<SHitRecord> hits;
    void HandleViewHit(CView*, const SHitRecord* hit) override { hits.push_back(*hit); }
};

struct DropFixture : ::testing::Test {
    ManualLoop loop;
    Owner owner;
    Handler handler;
    CMyFileListView list{&owner, {0, 0, 240, 200}};
    SDragRecord* record = UDragAndDrop::NewDrag();
    CBlockData* data = new CBlockData;
    DropFixture() { record->data = data; }
    ~DropFixture() override { UDragAndDrop::DisposeDrag(record); }
    SDragEvent Event(Uint16 modifiers = 0)
    {
        SDragEvent e;
        e.modifiers = modifiers;
        e.extra = reinterpret_cast<std::uintptr_t>(record);
        return e;
    }
};

TEST_F(DropFixture, DroppedFilesSendOneHitAndWaitOldestFirst)
{
    TempFolder folder;
    folder.Write("a.txt", {1});
    folder.Write("c.txt", {3});
    data->blocks[kFormatFiles] = FileBlock({folder.At("a.txt"), folder.At("gone.txt"), folder.At("c.txt")});
    list.SetDragHandler(&handler);
    EXPECT_TRUE(list.Drop(Event()));
    ASSERT_EQ(owner.hits.size(), 1u);
    EXPECT_EQ(owner.hits[0].type, kHitDrop);
    EXPECT_EQ(owner.hits[0].part, 1u);
    EXPECT_EQ(owner.hits[0].value, FourCC("hfs "));
    std::vector<std::string> names;
    while (SFileRef* ref = list.TakeDroppedRef()) {
        Uint8 name[256];
        UFileSys::GetName(ref, name, nullptr);
        names.emplace_back(reinterpret_cast<char*>(name + 1), name[0]);
        UFileSys::Dispose(ref);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "c.txt"}));
}

TEST_F(DropFixture, AServerItemTravelsWithItsWholePath)
{
    // a deep folder: far more than the 256 bytes a hit once held
    std::vector<Uint8> path = {0, 0};
    for (int i = 0; i < 60; ++i) {
        path.insert(path.end(), {0, 0, 20});
        path.insert(path.end(), 20, Uint8('a' + i % 26));
    }
    path[1] = 60;
    data->blocks[Uint16(FourCC("MRFN") & 0xFFFF)] = MemoryBlock({'r', 'e', 'p', 'o', 'r', 't'});
    data->blocks[Uint16(FourCC("MRFP") & 0xFFFF)] = MemoryBlock(path);
    list.SetDragHandler(&handler);
    EXPECT_TRUE(list.Drop(Event(kModifierAlt)));
    ASSERT_EQ(owner.hits.size(), 1u);
    const SHitRecord& hit = owner.hits[0];
    EXPECT_EQ(hit.type, kHitDrop);
    EXPECT_EQ(hit.part, kModifierAlt);
    EXPECT_EQ(hit.value, FourCC("MRFN"));
    ASSERT_EQ(hit.dataLength, 1 + 6 + 2 + path.size());
    EXPECT_EQ(hit.data[0], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hit.data + 1), 6), "report");
    Uint16 pathLength = 0;
    std::memcpy(&pathLength, hit.data + 7, 2);
    EXPECT_EQ(pathLength, path.size());
    EXPECT_EQ(std::vector<Uint8>(hit.data + 9, hit.data + 9 + pathLength), path);
}

TEST_F(DropFixture, NoHandlerOrNoActionTakesNothing)
{
    data->blocks[Uint16(FourCC("MRFN") & 0xFFFF)] = MemoryBlock({'x'});
    EXPECT_FALSE(list.Drop(Event())) << "no drag handler";
    list.SetDragHandler(&handler);
    handler.action = kDragActionNone;
    EXPECT_FALSE(list.Drop(Event()));
    EXPECT_TRUE(owner.hits.empty());
    // entering and moving ask the window too
    list.DragEnter(Event());
    list.DragMove(Event());
    EXPECT_EQ(handler.within, 3);
}

} // namespace
