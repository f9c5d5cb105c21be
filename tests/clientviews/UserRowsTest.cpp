// The rows of a user list found by id: random joins, changes and leaves,
// repeated ids among them, against a plain vector of rows, through the
// packing of emptied slots.
#include "client/views/CMyUserRows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

SMyUserListItem* Row(Uint16 id, Uint16 tag)
{
    auto* row = MyUserItems::New(id, tag, nullptr, 0, nullptr);
    return row;
}

void Check(const CMyUserRows& rows, const std::vector<SMyUserListItem*>& model)
{
    ASSERT_EQ(rows.GetCount(), model.size());
    for (Uint32 i = 1; i <= model.size(); ++i)
        ASSERT_EQ(rows.GetRow(i), model[i - 1]) << "row " << i;
    EXPECT_EQ(rows.GetRow(0), nullptr);
    EXPECT_EQ(rows.GetRow(Uint32(model.size()) + 1), nullptr);
}

Uint32 FirstOf(const std::vector<SMyUserListItem*>& model, Uint16 id)
{
    for (Uint32 i = 0; i < model.size(); ++i)
        if (model[i]->userID == id)
            return i + 1;
    return 0;
}

TEST(UserRows, FollowAPlainVectorOfRows)
{
    for (Uint32 ids : {5u, 300u, 65536u}) {
        std::mt19937 rng(ids);
        CMyUserRows rows;
        std::vector<SMyUserListItem*> model;
        for (int step = 0; step < 4000; ++step) {
            const Uint16 id = Uint16(rng() % ids);
            const Uint32 want = FirstOf(model, id);
            Uint32 item = 0;
            switch (step < 1000 ? rng() % 2 : rng() % 4) {
            case 0: {
                SMyUserListItem* row = Row(id, Uint16(step));
                rows.Append(row);
                model.push_back(row);
                break;
            }
            case 1:
            case 3: {
                SMyUserListItem* row = rows.Remove(id, item);
                ASSERT_EQ(item, want);
                if (want) {
                    ASSERT_EQ(row, model[want - 1]);
                    model.erase(model.begin() + (want - 1));
                    MyUserItems::Dispose(row);
                } else {
                    ASSERT_EQ(row, nullptr);
                }
                break;
            }
            case 2: {
                SMyUserListItem* row = Row(id, Uint16(step));
                SMyUserListItem* old = rows.Replace(id, row, item);
                ASSERT_EQ(item, want);
                if (want) {
                    ASSERT_EQ(old, model[want - 1]);
                    model[want - 1] = row;
                    MyUserItems::Dispose(old);
                } else {
                    ASSERT_EQ(old, nullptr);
                    MyUserItems::Dispose(row);
                }
                break;
            }
            }
            ASSERT_EQ(rows.Find(id), FirstOf(model, id)) << "step " << step;
            ASSERT_EQ(rows.Contains(id), FirstOf(model, id) != 0);
            if (step % 97 == 0)
                Check(rows, model);
        }
        Check(rows, model);
        // taking everyone out, first rows first, empties the list through its packing
        while (!model.empty()) {
            Uint32 item = 0;
            SMyUserListItem* row = rows.Remove(model.front()->userID, item);
            ASSERT_EQ(item, 1u);
            ASSERT_EQ(row, model.front());
            model.erase(model.begin());
            MyUserItems::Dispose(row);
            if (model.size() % 50 == 0)
                Check(rows, model);
        }
        std::vector<Uint32> seen;
        rows.Clear([&](SMyUserListItem* row) { MyUserItems::Dispose(row); });
        EXPECT_EQ(rows.GetCount(), 0u);
        EXPECT_EQ(rows.Find(1), 0u);
    }
}

TEST(UserRows, SearchCountsOnlyTheRowsLeft)
{
    CMyUserRows rows;
    for (Uint16 id = 1; id <= 6; ++id)
        rows.Append(Row(id, id));
    Uint32 item = 0;
    MyUserItems::Dispose(rows.Remove(2, item));
    MyUserItems::Dispose(rows.Remove(4, item));
    EXPECT_EQ(rows.FindIf([](const SMyUserListItem& r) { return r.flags == 5; }), 3u);
    EXPECT_EQ(rows.FindIf([](const SMyUserListItem& r) { return r.flags == 4; }), 0u);
    rows.Clear(MyUserItems::Dispose);
}

} // namespace
