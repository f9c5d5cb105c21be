// The items windows of one view (files and news, list and tree) built by a
// constructor that fails: before it takes its view, and after, with a view
// that tells its host of its rows going as it goes. The window's destructor
// unhooks the view it took, and only that.
#include "client/app/MyClientIDs.h"
#include "client/views/CMyFileListView.h"
#include "client/views/CMyFileTreeView.h"
#include "client/windows/files/CMyFileViewWin.h"
#include "client/windows/news/CMyNewsCategoryListView.h"
#include "client/windows/news/CMyNewsCategoryTreeView.h"
#include "client/windows/news/CMyNewsCategoryViewWin.h"
#include "client/windows/news/SNewsCatItm.h"
#include "framework/base/UApplication.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/CWindow.h"
#include "framework/views/CScrollerView.h"
#include "tests/peer/FieldList.h"
#include "tests/peer/FolderRequests.h"
#include "tests/peer/NewsStore.h"
#include "tests/support/ManualLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

struct SMadeToFail : std::runtime_error {
    SMadeToFail() : std::runtime_error("made to fail") {}
};

// A listing of one entry in the field the list reads.
struct SOneEntry {
    UFieldData* list = UFieldData::New();
    SOneEntry(Uint16 field, const peer::Bytes& entry)
    {
        const peer::Bytes b = peer::FieldList().Add(field, entry).Encode();
        UFieldData::SetHandle(list, UMemory::NewHandleCopy(b.data(), Int32(b.size())), 0);
    }
    ~SOneEntry() { UFieldData::Dispose(list); }
    SOneEntry(const SOneEntry&) = delete;
    SOneEntry& operator=(const SOneEntry&) = delete;
};

// A list of one selected row that deselects it as it goes, which tells its
// host.
template <class List>
struct TDeselectingList : List {
    using List::List;
    ~TDeselectingList() override
    {
        if (this->GetItemCount())
            this->SetItemSelected(1, false);
    }
};

using FileList = CMyFileViewWin<CMyItemsListWin, CMyFileListView>;
using FileTree = CMyFileViewWin<CMyItemsTreeWin<SMyFileItem>, CMyFileTreeView>;
using NewsList = CMyNewsCategoryViewWin<CMyItemsListWin, CMyNewsCategoryListView>;
using NewsTree = CMyNewsCategoryViewWin<CMyItemsTreeWin<SNewsCatItm>, CMyNewsCategoryTreeView>;

// The window's own part of a files window: it fails before or after taking
// a deselecting list.
template <class Shape>
struct TFailingFiles : Shape {
    explicit TFailingFiles(bool takeView) : Shape(nullptr, nullptr, 0, 0)
    {
        if constexpr (std::is_same_v<Shape, FileList>)
            if (takeView) {
                auto* list = new TDeselectingList<CMyFileListView>(this->GetScroller(), this->GetViewBounds());
                this->TakeView(list, kCmdFileListHit);
                SOneEntry listing(200, peer::FolderRequests::Entry("TEXT", std::string(4, '\0'), 1, "a.txt"));
                list->SetListing(listing.list);
                list->SetItemSelected(1, true);
            }
        throw SMadeToFail();
    }
    // Never reached: the window never stands.
    const Uint8* GetPath(Uint32& outLength, bool& outMustFree) override
    {
        outLength = 0;
        outMustFree = false;
        return nullptr;
    }
    void DoRefresh(Uint16) override {}
};

// The same of a news category window.
template <class Shape>
struct TFailingNews : Shape {
    explicit TFailingNews(bool takeView) : Shape(nullptr, nullptr, 0, 0)
    {
        if constexpr (std::is_same_v<Shape, NewsList>)
            if (takeView) {
                auto* list = new TDeselectingList<CMyNewsCategoryListView>(this->GetScroller(), this->GetViewBounds());
                this->TakeView(list, kCmdCategoryListHit);
                SOneEntry listing(323, peer::NewsStore::BundleEntry("Talk", 0));
                list->ReadCategoryList(listing.list);
                list->SetItemSelected(1, true);
            }
        throw SMadeToFail();
    }
    Uint8* GetPath(Uint32& outSize, bool& outDispose) override
    {
        outSize = 0;
        outDispose = false;
        return nullptr;
    }
    using CMyPathData::GetPath;
    void DoNewCategory() override {}
    void DoNewBundle() override {}
    void DoRefresh(Uint16) override {}
};

struct ItemsViewPlaceTest : ::testing::Test, ManualLoop {
    void SetUp() override { UApplication::Init(); }
    void TearDown() override { Drain(); }

    template <class Window>
    void Fails(bool takeView)
    {
        const Uint32 before = CWindow::GetAllWindows().GetCount();
        EXPECT_THROW(new Window(takeView), SMadeToFail);
        EXPECT_EQ(CWindow::GetAllWindows().GetCount(), before) << "the window is gone";
    }
};

TEST_F(ItemsViewPlaceTest, AConstructorThatFailsLeavesNoWindowAndNoCallBack)
{
    Fails<TFailingFiles<FileList>>(false);
    Fails<TFailingFiles<FileTree>>(false);
    Fails<TFailingNews<NewsList>>(false);
    Fails<TFailingNews<NewsTree>>(false);
    Fails<TFailingFiles<FileList>>(true);
    Fails<TFailingNews<NewsList>>(true);
}

} // namespace
