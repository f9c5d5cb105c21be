// The search words as a table, through both paths (the filter of every row
// and the test of a row as it arrives), and the timer and Return.
#include "ServerListFixture.h"

#include "client/windows/servers/MyServerSearch.h"
#include "framework/base/UPString.h"
#include "framework/base/UTimer.h"

namespace {

struct Word {
    const char* text;
    std::vector<std::string> kept; // of the rows below
};

const std::vector<std::pair<std::string, std::string>> kRows = {
    {"Abc Server", "for testing"}, {"abc", "plain"}, {"Other", "has -x in it"}, {"xyz", "nothing"}, {"Test", "abc"},
};

} // namespace

TEST_F(ServerListTest, SearchWordsAsATable)
{
    std::string many;
    for (int i = 0; i < 25; i++)
        many += "a ";
    many += "zzz"; // the 26th word is not looked at
    const Word cases[] = {
        {"abc", {"Abc Server", "abc", "Test"}},
        {"abc -test", {"abc"}},
        {"Abc", {"Abc Server", "abc", "Test"}},
        {"X", {"Other", "xyz"}},
        {"-", {"Abc Server", "abc", "Other", "xyz", "Test"}},
        {"", {"Abc Server", "abc", "Other", "xyz", "Test"}},
        {"a -", {"Abc Server", "abc", "Other", "Test"}},
        {"--x", {"Abc Server", "abc", "xyz", "Test"}},
        {many.c_str(), {"Abc Server", "abc", "Other", "Test"}},
        {"   abc  ", {"Abc Server", "abc", "Test"}},
        {"  ", {"Abc Server", "abc", "Other", "xyz", "Test"}},
    };
    MakeList();
    const Uint16 t = AddTracker("T", "t.example");
    std::vector<Uint8> block;
    for (const auto& [name, description] : kRows) {
        block.insert(block.end(), {10, 0, 0, 1, 0x15, 0x7C, 0, 1, 0, 0, Uint8(name.size())});
        block.insert(block.end(), name.begin(), name.end());
        block.push_back(Uint8(description.size()));
        block.insert(block.end(), description.begin(), description.end());
    }
    for (const Word& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // the filter over rows already there
        list->RemoveTrackerRows(t, false);
        SetSearch("");
        list->AddTrackerServers(t, block.data(), Int32(block.size()));
        SetSearch(c.text);
        list->ApplySearch();
        std::vector<std::string> filtered;
        for (const std::string& s : Shown())
            if (s.rfind("  ", 0) == 0)
                filtered.push_back(s.substr(2));
        EXPECT_EQ(c.kept, filtered) << "filter";
        EXPECT_EQ(std::to_string(c.kept.size()) + "/5", Counter());
        // rows arriving with the text set
        list->RemoveTrackerRows(t, false);
        list->AddTrackerServers(t, block.data(), Int32(block.size()));
        std::vector<std::string> arrived;
        for (const std::string& s : Shown())
            if (s.rfind("  ", 0) == 0)
                arrived.push_back(s.substr(2));
        EXPECT_EQ(c.kept, arrived) << "arrival";
        EXPECT_EQ((std::vector<std::string>{"Bookmarks", "T"}).size() + c.kept.size(), Shown().size())
            << "trackers and the root stay";
    }
}

// Typing restarts the 1000 ms timer; Return applies at once; the timer does
// not outlive the controller.
TEST_F(ServerListTest, SearchTimerAndReturn)
{
    MakeList();
    const Uint16 t = AddTracker("T", "t.example");
    const std::vector<Uint8> rows = {10, 0, 0, 1, 0x15, 0x7C, 0, 1, 0, 0, 3, 'o', 'n', 'e', 0,
                                     10, 0, 0, 2, 0x15, 0x7C, 0, 1, 0, 0, 3, 't', 'w', 'o', 0};
    list->AddTrackerServers(t, rows.data(), Int32(rows.size()));
    EXPECT_EQ("2/2", Counter());
    CMyServerWindow* w = list->GetWindow();
    SetSearch("on");
    EXPECT_TRUE(Hit(w, kTagServerSearch, kHitChanged));
    Advance(600);
    SetSearch("one");
    EXPECT_TRUE(Hit(w, kTagServerSearch, kHitChanged));
    Advance(600);
    EXPECT_EQ("2/2", Counter()) << "1000 ms after the last change, not the first";
    Advance(400);
    EXPECT_EQ("1/2", Counter());
    SetSearch("two");
    EXPECT_TRUE(Hit(w, kTagServerSearch, kHitAction));
    EXPECT_EQ("1/2", Counter());
    EXPECT_EQ((std::vector<std::string>{"Bookmarks", "T", "  two"}), Shown());
    EXPECT_FALSE(UTimer::IsRunning(list->GetSearchTimerRecord()));

    // the controller goes while its timer runs: the timer goes with it
    SetSearch("tw");
    EXPECT_TRUE(Hit(w, kTagServerSearch, kHitChanged));
    app->serverList = nullptr;
    list.reset();
    Advance(1500);
}

// The word test on raw bytes: spaces around skipped, words split at spaces.
TEST(ServerSearchWords, SplitsAsTheUserTyped)
{
    MyServerSearch::SWords w;
    MyServerSearch::Prepare("  Abc -Def  "_pstr, w);
    ASSERT_EQ(2, w.count);
    EXPECT_EQ("abc", std::string(reinterpret_cast<const char*>(w.lowered + w.words[0].start), w.words[0].length));
    EXPECT_FALSE(w.words[0].excluded);
    EXPECT_EQ("def", std::string(reinterpret_cast<const char*>(w.lowered + w.words[1].start), w.words[1].length));
    EXPECT_TRUE(w.words[1].excluded);
    // a pasted tab belongs to its word
    MyServerSearch::Prepare("a\tb c"_pstr, w);
    ASSERT_EQ(2, w.count);
    EXPECT_EQ("a\tb", std::string(reinterpret_cast<const char*>(w.lowered + w.words[0].start), w.words[0].length));
    EXPECT_FALSE(MyServerSearch::Matches(w, "a b c"_pstr, nullptr));
    EXPECT_TRUE(MyServerSearch::Matches(w, "a\tb c"_pstr, nullptr));
    MyServerSearch::Prepare(nullptr, w);
    EXPECT_TRUE(w.all);
}
