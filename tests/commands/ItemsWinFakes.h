// The files windows as the commands see them: the real file windows (those
// a test opens itself record their loads and layouts), and what the items
// windows' tests share.
#pragma once

#include "tests/commands/CommandFixture.h"

#include "client/windows/files/CMyFileListWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UMemory.h"
#include "framework/net/UPathData.h"

#include <vector>

// "kind:level" of each layout kept, in order.
inline std::vector<std::string>& LayoutSaves()
{
    static std::vector<std::string> saves;
    return saves;
}

// The last level's name, or "root".
inline std::string LevelOf(const CMyItemsWin* w)
{
    char b[256];
    return w->GetPathLength() > 2 ? std::string(b, UPathData::GetLastName(w->GetPathBytes(), w->GetPathLength(), b, 255))
                                  : "root";
}

inline std::string KeptLayout(const CMyItemsWin* w)
{
    return std::to_string(w->GetItemsKind()) + ":" + LevelOf(w);
}

inline peer::Bytes PathOf(const CMyItemsWin* w)
{
    const Uint8* p = w->GetPathBytes();
    return p ? peer::Bytes(p, p + w->GetPathLength()) : peer::Bytes();
}

inline Uint8* CopyPath(const std::vector<std::uint8_t>& bytes)
{
    return bytes.empty() ? nullptr : static_cast<Uint8*>(UMemory::NewCopy(bytes.data(), Uint32(bytes.size())));
}

inline peer::Bytes LevelPath(const std::string& level)
{
    peer::Bytes b = {0, 1, 0, 0, Uint8(level.size())};
    b.insert(b.end(), level.begin(), level.end());
    return b;
}

// A real file window a test opens itself: what the commands did to it.
struct RecordingFileWin : CMyFileListWin {
    int loads = 0, layoutsSaved = 0;
    explicit RecordingFileWin(const std::vector<std::uint8_t>& bytes)
        : CMyFileListWin(nullptr, CopyPath(bytes), Uint32(bytes.size()), 0)
    {
    }
    void LoadContents() override
    {
        ++loads;
        CMyFileListWin::LoadContents();
    }
    void SaveLayout() override
    {
        ++layoutsSaved;
        LayoutSaves().push_back(KeptLayout(this));
        CMyFileListWin::SaveLayout();
    }
    std::string Level() const { return LevelOf(this); }
    // An open window of a path given as its bytes.
    static RecordingFileWin* OpenAt(const std::vector<std::uint8_t>& bytes)
    {
        auto* w = new RecordingFileWin(bytes);
        w->SetVisible(1);
        return w;
    }
    // An open window of a subfolder; "" is the root.
    static RecordingFileWin* Open(const std::string& level)
    {
        return OpenAt(level.empty() ? peer::Bytes() : LevelPath(level));
    }
};
