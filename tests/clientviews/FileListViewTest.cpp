// The file list: rows from fields 200 in name order, the look-ups the
// window makes, the status line and a drawn row.
#include "FieldFixtures.h"
#include "tests/support/ManualLoop.h"
#include "tests/ui/PixelArt.h"

#include "client/views/CMyFileListView.h"
#include "client/views/CMyFileViewHost.h"
#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/ui/UGraphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::basic_string<Uint8> P(const std::string& s)
{
    std::basic_string<Uint8> p(1, Uint8(s.size()));
    p.append(s.begin(), s.end());
    return p;
}
std::string Str(CPstr p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

struct Host : CMyFileViewHost {
    int updates = 0;
    void UpdateButtons() override { ++updates; }
    void ShowListing(const Uint8*, Uint32) override {}
};

struct FileListFixture : ::testing::Test {
    ManualLoop loop;
    SRezFile* file = nullptr;
    Host host;
    std::unique_ptr<CMyFileListView> list;
    void SetUp() override
    {
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
        list = std::make_unique<CMyFileListView>(nullptr, SRect{0, 0, 240, 200});
        list->SetHost(&host);
        list->SetVisible(true);
    }
    void TearDown() override
    {
        list.reset();
        URez::Close(file);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> v;
        for (Uint32 i = 1; i <= list->GetItemCount(); ++i) {
            const SMyFileItem* r = list->GetRow(i);
            v.emplace_back(reinterpret_cast<const char*>(r->Name()), r->nameLength);
        }
        return v;
    }
};

TEST_F(FileListFixture, ListingRowsAreSortedByName)
{
    Reply reply(peer::FieldList()
                    .Add(200, FileEntry("TEXT", "b", 10))
                    .AddText(201, "skipped")
                    .Add(200, FileEntry("fldr", "A", 3))
                    .Add(200, peer::Bytes(19, 0)) // shorter than its header
                    .Add(200, FileEntry("TEXT", "ab", 10)));
    EXPECT_TRUE(list->SetListing(reply));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "ab", "b"}));
    // a second reply adds to the rows and sorts them all again
    Reply more(peer::FieldList().Add(200, FileEntry("TEXT", "aa", 1)));
    EXPECT_TRUE(list->SetListing(more));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "aa", "ab", "b"}));
    Reply none(peer::FieldList().AddText(201, "x"));
    EXPECT_FALSE(list->SetListing(none));
    list->RemoveAllItems();
    EXPECT_EQ(list->GetItemCount(), 0u);
}

TEST_F(FileListFixture, LookUps)
{
    Reply reply(peer::FieldList()
                    .Add(200, FileEntry("TEXT", "ReadMe", 10, "ttxt"))
                    .Add(200, FileEntry("TEXT", "Thread.txt", 10, "ttxt"))
                    .Add(200, FileEntry("MRft", "report.mpf", 10, "MRLC"))
                    .Add(200, FileEntry("fldr", "Docs", 2)));
    list->SetListing(reply);
    // Docs, ReadMe, report.mpf, Thread.txt
    EXPECT_EQ(list->SearchByText(P("read").c_str()), 2u);
    EXPECT_EQ(list->SearchByText(P("").c_str()), 0u);
    EXPECT_TRUE(list->FindItem(P("report").c_str(), false));
    EXPECT_FALSE(list->FindItem(P("Report").c_str(), false));
    EXPECT_TRUE(list->FindItem(P("Docs").c_str(), true));
    EXPECT_FALSE(list->FindItem(P("ReadMe").c_str(), true));

    const int before = host.updates;
    EXPECT_EQ(list->SelectItemByName(P("README").c_str()), 2u);
    EXPECT_GT(host.updates, before) << "the window's buttons follow the selection";
    EXPECT_EQ(list->SelectItemByName(P("nothing").c_str()), 0u);
    EXPECT_EQ(list->GetFirstSelected(), 2u);

    Uint8 name[256];
    Uint32 type = 0, creator = 0;
    EXPECT_FALSE(list->GetSelectedItemInfo(name, &type, &creator, nullptr));
    EXPECT_EQ(Str(name), "ReadMe");
    EXPECT_EQ(type, FourCC("TEXT"));
    EXPECT_EQ(creator, FourCC("ttxt"));
    // a press 5 pixels into the row is neither on the icon nor the name
    SMouseEvent press;
    press.x = 5;
    EXPECT_FALSE(list->GetSelectedItemInfo(name, &type, nullptr, &press));
    EXPECT_EQ(name[0], 0);
    EXPECT_EQ(type, 0u);
    list->DeselectAll();
    list->SelectItemByName(P("docs").c_str());
    EXPECT_TRUE(list->GetSelectedItemInfo(name, nullptr, nullptr, nullptr));
}

TEST_F(FileListFixture, StatusLineOnlyWhileEmpty)
{
    struct Case {
        Int32 status;
        bool text;
    } cases[] = {{CMyListStatusView::kStatusLoading, true}, {CMyListStatusView::kStatusEmpty, true},
                 {CMyListStatusView::kStatusRows, false}, {5, false}};
    auto drawsText = [&] {
        pixelart::Image img(240, 200);
        list->Draw(*img.ctx, list->GetBounds(), 32);
        for (Int32 y = 22; y < 40; ++y)
            for (Int32 x = 4; x < 236; ++x)
                if (img.At(x, y) != 0xFFFFFF)
                    return true;
        return false;
    };
    for (const Case& c : cases) {
        list->SetStatus(c.status);
        EXPECT_EQ(drawsText(), c.text) << c.status;
    }
    list->SetStatusText(P("Custom").c_str());
    EXPECT_TRUE(drawsText());
    Reply reply(peer::FieldList().Add(200, FileEntry("TEXT", "a", 1)));
    list->SetListing(reply);
    list->SetStatus(CMyListStatusView::kStatusLoading);
    EXPECT_GE(list->GetItemCount(), 1u);
}

TEST_F(FileListFixture, SelectedRowIsFilledWhileActiveAndFramedOtherwise)
{
    Reply reply(peer::FieldList().Add(200, FileEntry("TEXT", "notes.txt", 2048, "ttxt")));
    list->SetListing(reply);
    list->SetItemSelected(1, true);
    SColor hilite;
    UGraphics::GetHiliteColors(&hilite, nullptr);
    const auto band = UGraphics::ToPixel(hilite);
    SRect row;
    list->GetItemRect(1, row);
    struct Case {
        Uint8 state;
        bool filled;
    } cases[] = {{kViewActive, true}, {kViewInactive, false}};
    for (const Case& c : cases) {
        list->SetState(c.state);
        pixelart::Image img(240, 200);
        list->Draw(*img.ctx, list->GetBounds(), 32);
        // the band's frame is there either way; inside it only when active
        EXPECT_EQ(img.At(row.left + 1, row.top + 1), band) << int(c.state);
        EXPECT_EQ(img.At(row.left + 5, row.top + 10) == band, c.filled) << int(c.state);
        // the icon and the name are drawn, the size at the right
        bool nameInk = false, sizeInk = false;
        for (Int32 y = row.top + 3; y < row.bottom - 2; ++y) {
            for (Int32 x = row.left + 36; x < row.left + 90; ++x)
                nameInk |= img.At(x, y) != img.At(row.left + 5, row.top + 10);
            for (Int32 x = row.right - 30; x < row.right - 2; ++x)
                sizeInk |= img.At(x, y) != img.At(row.left + 5, row.top + 10);
        }
        EXPECT_TRUE(nameInk && sizeInk) << int(c.state) << "\n" << img.Art();
    }
}

// A list that runs out of memory at its third row.
struct FailingList : CMyFileListView {
    using CMyFileListView::CMyFileListView;
    int made = 0;
    SMyFileItem* NewRow(const SMyFileListEntry& e) override
    {
        if (++made == 3)
            Fail(kErrorClassMemory, 101);
        return CMyFileListView::NewRow(e);
    }
};

TEST_F(FileListFixture, RowsBeforeAFailureAreSortedAndAnnounced)
{
    FailingList failing(nullptr, {0, 0, 240, 200});
    Reply reply(peer::FieldList()
                    .Add(200, FileEntry("TEXT", "z", 1))
                    .Add(200, FileEntry("TEXT", "m", 1))
                    .Add(200, FileEntry("TEXT", "a", 1)));
    EXPECT_THROW(failing.SetListing(reply), SError);
    ASSERT_EQ(failing.GetItemCount(), 2u);
    EXPECT_EQ(failing.GetRow(1)->Name()[0], 'm');
    failing.SetItemSelected(2, true);
    EXPECT_EQ(failing.GetFirstSelected(), 2u);
}

} // namespace
