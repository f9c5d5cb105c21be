// The real news category and article list windows, recording what the
// commands did to them: their loads and the layouts they kept.
#pragma once

#include "ItemsWinFakes.h"

#include "client/windows/news/CMyNewsArticleTreeWin.h"
#include "client/windows/news/CMyNewsCategoryListWin.h"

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
        LayoutSaves().push_back(KeptLayout(this));
        Base::SaveLayout();
    }
    std::string Level() const { return LevelOf(this); }
};

struct RecordingNewsCatWin : RecordingNewsWin<CMyNewsCategoryListWin> {
    using RecordingNewsWin::RecordingNewsWin;
    // An open window of a path given as its bytes.
    static RecordingNewsCatWin* OpenAt(const std::vector<std::uint8_t>& bytes)
    {
        auto* w = new RecordingNewsCatWin(nullptr, CopyPath(bytes), Uint32(bytes.size()), 0);
        w->SetVisible(1);
        return w;
    }
};

struct RecordingArticleWin : RecordingNewsWin<CMyNewsArticleTreeWin> {
    using RecordingNewsWin::RecordingNewsWin;
    static RecordingArticleWin* OpenAt(const std::vector<std::uint8_t>& bytes)
    {
        auto* w = new RecordingArticleWin(nullptr, nullptr, CopyPath(bytes), Uint32(bytes.size()), 0);
        w->SetVisible(1);
        return w;
    }
};
