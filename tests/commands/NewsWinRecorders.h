// The real news category and article list windows, recording what the
// commands did to them: their loads and the layouts they kept.
#pragma once

#include "ItemsWinFakes.h"

#include "client/windows/news/CMyNewsArticleTreeWin.h"
#include "client/windows/news/CMyNewsCategoryListWin.h"

// The last level's name of an items window's path, or "root".
inline std::string LevelOf(const CMyItemsWin* w)
{
    char b[256];
    const Uint32 size = w->GetPathLength();
    return size > 2 && w->GetPathBytes()
               ? std::string(b, UPathData::GetLastName(w->GetPathBytes(), size, b, 255))
               : "root";
}

template <class Base>
struct RecordingNewsWin : Base {
    int loads = 0, layoutsSaved = 0;
    using Base::Base;
    void LoadContents() override
    {
        ++loads;
        Base::LoadContents();
    }
    void SaveLayout() override
    {
        ++layoutsSaved;
        FakeItemsWin::saves.push_back(std::to_string(this->GetItemsKind()) + ":" + LevelOf(this));
        Base::SaveLayout();
    }
    std::string Level() const { return LevelOf(this); }
};

struct RecordingNewsCatWin : RecordingNewsWin<CMyNewsCategoryListWin> {
    using RecordingNewsWin::RecordingNewsWin;
    // An open window of a path given as its bytes.
    static RecordingNewsCatWin* OpenAt(const std::vector<std::uint8_t>& bytes)
    {
        auto* w = new RecordingNewsCatWin(nullptr, UMemory::NewCopy(bytes.data(), Uint32(bytes.size())),
                                          Uint32(bytes.size()), 0);
        w->SetVisible(1);
        return w;
    }
};

struct RecordingArticleWin : RecordingNewsWin<CMyNewsArticleTreeWin> {
    using RecordingNewsWin::RecordingNewsWin;
    static RecordingArticleWin* OpenAt(const std::vector<std::uint8_t>& bytes)
    {
        auto* w = new RecordingArticleWin(nullptr, nullptr, UMemory::NewCopy(bytes.data(), Uint32(bytes.size())),
                                          Uint32(bytes.size()), 0);
        w->SetVisible(1);
        return w;
    }
};

// The one-level path of a name.
inline std::vector<std::uint8_t> LevelPath(const std::string& level)
{
    std::vector<std::uint8_t> b = {0, 1, 0, 0, Uint8(level.size())};
    b.insert(b.end(), level.begin(), level.end());
    return b;
}
