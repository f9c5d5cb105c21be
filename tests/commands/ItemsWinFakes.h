// The files, news and article list windows as the commands see them:
// real off-screen windows that record what was done to them.
#pragma once

#include "tests/client/CommandFixture.h"

#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UMemory.h"
#include "framework/net/UPathData.h"

#include <vector>

// A files, news or article list window: what the commands did to it.
struct FakeItemsWin : CMyItemsWin {
    static inline std::vector<FakeItemsWin*> made;
    static inline std::vector<std::string> saves; // "kind:level" of each layout kept
    Uint16 kind;
    Uint8 layout;
    Uint8* path = nullptr;
    Uint32 size = 0;
    int loads = 0, layoutsSaved = 0;
    FakeItemsWin(Uint16 k, Uint8 l, Uint8* p, Uint32 n) : kind(k), layout(l), path(p), size(n) {}
    ~FakeItemsWin() override { UMemory::Dispose(path); }
    Uint16 GetItemsKind() const override { return kind; }
    Uint32 GetPathLength() const override { return size; }
    const Uint8* GetPathBytes() const override { return path; }
    Uint32 GetPathChecksum() const override { return UMemory::AddBytes(path, size, 0); }
    void UpdateButtons() override {}
    void SaveLayout() override
    {
        ++layoutsSaved;
        saves.push_back(std::to_string(kind) + ":" + (size > 5 ? std::string(reinterpret_cast<char*>(path) + 5, size - 5) : "root"));
    }
    void LoadContents() override { ++loads; }
    void SetPath(Uint8* p, Uint32 n, Uint32) override
    {
        UMemory::Dispose(path);
        path = p;
        size = p ? n : 0;
    }
    // The last level's name, or "root".
    std::string Level() const
    {
        char b[256];
        return size > 2 ? std::string(b, UPathData::GetLastName(path, size, b, 255)) : "root";
    }
    // An open window of a path given as its bytes.
    static FakeItemsWin* OpenAt(Uint16 kind, const std::vector<std::uint8_t>& bytes)
    {
        auto* w = new FakeItemsWin(kind, 0, static_cast<Uint8*>(UMemory::NewCopy(bytes.data(), Uint32(bytes.size()))),
                                   Uint32(bytes.size()));
        w->SetVisible(1);
        return w;
    }
    CNZReadList* readList = nullptr;
    static CMyItemsWin* Make(Uint16 kind, Uint8 layout, CWindow*, Uint8* path, Uint32 size, Uint32, CNZReadList* list)
    {
        made.push_back(new FakeItemsWin(kind, layout, path, size));
        made.back()->readList = list;
        return made.back();
    }
    // An open window of a subfolder.
    static FakeItemsWin* Open(Uint16 kind, const std::string& level)
    {
        Uint8 bytes[260] = {0, 1, 0, 0, Uint8(level.size())};
        UMemory::Copy(bytes + 5, level.data(), Uint32(level.size()));
        auto* w = new FakeItemsWin(kind, 0, static_cast<Uint8*>(UMemory::NewCopy(bytes, 5 + Uint32(level.size()))),
                                   5 + Uint32(level.size()));
        w->SetVisible(1);
        return w;
    }
};

