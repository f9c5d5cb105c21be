/*
 * Checks the field list codec against bytes written out by hand, so that a mistake shared by
 * Encode and Decode cannot hide. The other tests cover repeated ids, malformed input and the size
 * limit of a single field.
 */
#include "tests/peer/FieldList.h"

#include <gtest/gtest.h>

using peer::Bytes;
using peer::FieldList;

TEST(FieldList, EncodesBigEndianWithProtocolIntegerWidths)
{
    FieldList list;
    list.AddInteger(160, 65535).AddInteger(103, 65536).AddText(101, "hi").AddU8(109, 7);
    // 27 bytes: the count takes 2, then the fields take 6, 8, 6 and 5, each with a 4-byte header.
    const Bytes expected{0x00, 0x04,
                         0x00, 0xA0, 0x00, 0x02, 0xFF, 0xFF,
                         0x00, 0x67, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00,
                         0x00, 0x65, 0x00, 0x02, 'h', 'i',
                         0x00, 0x6D, 0x00, 0x01, 0x07};
    EXPECT_EQ(list.Encode(), expected);
    auto back = FieldList::Decode(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, list);
    EXPECT_EQ(back->Integer(160), 65535u);
    EXPECT_EQ(back->Integer(103), 65536u);
    EXPECT_EQ(back->Integer(109), 7u);
    // Any 2-byte field reads as an integer: 'h' is 0x68 and 'i' is 0x69.
    EXPECT_EQ(back->Integer(101), 0x6869u);
    EXPECT_EQ(back->Text(101), "hi");
    EXPECT_FALSE(back->Integer(999));
}

TEST(FieldList, KeepsRepeatedIdsInOrder)
{
    FieldList list;
    list.AddText(300, "a").AddText(100, "x").AddText(300, "b");
    auto all = list.FindAll(300);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(peer::ToText(all[0]->data), "a");
    EXPECT_EQ(peer::ToText(all[1]->data), "b");
    EXPECT_EQ(list.CountOf(300), 2u);
    EXPECT_EQ(list.Text(300), "a");
}

TEST(FieldList, DecodeRejectsMalformedLists)
{
    // The first two cases fail on the missing count; each of the others reaches a different check
    // in Decode.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"half a count", {0x00}},
        {"count past the fields", {0x00, 0x02, 0x00, 0x65, 0x00, 0x01, 'a'}},
        {"truncated field header", {0x00, 0x01, 0x00, 0x65, 0x00}},
        {"data past the end", {0x00, 0x01, 0x00, 0x65, 0x00, 0x05, 'a', 'b'}},
        {"trailing bytes", {0x00, 0x00, 0x01}},
        {"id zero", {0x00, 0x01, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(FieldList::Decode(c.bytes, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    // The smallest valid input: a count of zero and nothing after it.
    auto empty = FieldList::Decode(Bytes{0x00, 0x00});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Empty());
}

TEST(FieldList, RefusesOversizedFields)
{
    FieldList list;
    EXPECT_NO_THROW(list.Add(101, Bytes(65535)));
    EXPECT_THROW(list.Add(101, Bytes(65536)), std::invalid_argument);
    // The refused field must not have been appended.
    EXPECT_EQ(list.Count(), 1u);
}
