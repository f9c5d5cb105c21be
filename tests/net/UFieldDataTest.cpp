/*
 * Checks UFieldData, a list of id-tagged fields kept as wire bytes in a memory handle, from both
 * sides: lists built by the Add calls are compared with expected bytes, and lists made from given
 * bytes are read back by id and by position. Bytes and FromBytes are the bridge between a list and
 * plain vectors. Many cases repeat a lookup with and without an earlier read by position, since
 * such a read indexes the list and the answers must not depend on it.
 */
#include "framework/net/UFieldData.h"

#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/net/UTransactIDs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Copies the list's whole handle, including whatever lies before a start offset. The handle still
// belongs to the list, so it is not disposed here, and it stays locked until the copy is made. A
// list without a handle gets one from GetHandle, which reads as the two bytes of a zero count.
std::vector<Uint8> Bytes(UFieldData* list)
{
    SHandle h = UFieldData::GetHandle(list);
    StHandleLocker lock(h);
    return std::vector<Uint8>(lock.Data(), lock.Data() + UMemory::GetHandleSize(h));
}

// A list adopting the given wire bytes.
UFieldData* FromBytes(const std::vector<Uint8>& bytes)
{
    // The caller must Dispose the list. The handle goes to the list with it, so it is not freed
    // separately.
    UFieldData* list = UFieldData::New();
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(bytes.data(), Int32(bytes.size())), 0);
    return list;
}

// Passes only if f throws an SError with both values. ADD_FAILURE records the missing error and
// does not itself raise an SError; an exception of another type is not caught here and fails the
// test through the framework.
template <typename F>
void ExpectError(F f, Int16 errClass, Int16 code)
{
    try {
        f();
        ADD_FAILURE() << "no error raised";
    } catch (const SError& e) {
        EXPECT_EQ(e.errClass, errClass);
        EXPECT_EQ(e.code, code);
    }
}

TEST(UFieldData, BuildsWireBytes)
{
    StFieldData list;
    UFieldData::AddInteger(list, kFieldUserIconId, 65535);
    UFieldData::AddInteger(list, kFieldVersion, 65536);
    constexpr CPstr name = "abc"_pstr;
    UFieldData::AddPString(list, kFieldUserName, name);
    UFieldData::AddCString(list, kFieldData, "xy");
    // Numbers are big-endian: a count, then id, size and data for each field. An integer takes the
    // shorter form that holds it, so 65535 goes in 2 bytes and 65536 in 4. Texts are stored bare,
    // without the Pascal length byte or the C terminator.
    const std::vector<Uint8> expected = {
        0x00, 0x04,                                     // count
        0x00, 0x68, 0x00, 0x02, 0xFF, 0xFF,             // 104: FF FF
        0x00, 0xA0, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, // 160: 00 01 00 00
        0x00, 0x66, 0x00, 0x03, 'a', 'b', 'c',          // 102: abc
        0x00, 0x65, 0x00, 0x02, 'x', 'y',               // 101: xy
    };
    EXPECT_EQ(Bytes(list), expected);
    EXPECT_EQ(UFieldData::GetFieldCount(list), 4);
    EXPECT_EQ(UFieldData::GetInteger(list, kFieldUserIconId), 65535u);
    EXPECT_EQ(UFieldData::GetInteger(list, kFieldVersion), 65536u);
}

TEST(UFieldData, EmptyListAndEmptyTexts)
{
    StFieldData list;
    // A Pascal string whose length byte is 0. It, the null pointer, the empty C string and the
    // zero size are all accepted without an error and add no field.
    const Uint8 empty[] = {0};
    UFieldData::AddPString(list, kFieldUserName, empty);
    UFieldData::AddPString(list, kFieldUserName, nullptr);
    UFieldData::AddCString(list, kFieldUserName, "");
    UFieldData::AddField(list, kFieldData, "x", 0);
    EXPECT_EQ(UFieldData::GetFieldCount(list), 0); // still no handle
    EXPECT_EQ(Bytes(list), (std::vector<Uint8>{0, 0}));

    // DetachHandle hands ownership to the caller, hence the DisposeHandle after it. The list is
    // then without a handle, which the second call relies on.
    SHandle detached = UFieldData::DetachHandle(list);
    EXPECT_EQ(UMemory::GetHandleSize(detached), 2u);
    UMemory::DisposeHandle(detached);
    SHandle fresh = UFieldData::DetachHandle(list); // none: a new empty one
    EXPECT_EQ(UMemory::GetHandleSize(fresh), 2u);
    UMemory::DisposeHandle(fresh);
}

TEST(UFieldData, AnEmptyFieldIsAddedOnlyWhenAskedFor)
{
    StFieldData list;
    UFieldData::AddEmptyField(list, kFieldChatSubject); // the first, on a list with no handle
    UFieldData::AddInteger(list, kFieldChatId, 7);
    UFieldData::AddEmptyField(list, kFieldChatSubject);
    // Count 3, then id 115 with size 0, id 114 with the 2 bytes 0 7, and id 115 again: an empty
    // field takes just its 4 header bytes, and a repeated id is appended, not merged.
    EXPECT_EQ(Bytes(list), (std::vector<Uint8>{0, 3, 0, 115, 0, 0, 0, 114, 0, 2, 0, 7, 0, 115, 0, 0}));
    Uint32 offset = 0;
    EXPECT_TRUE(UFieldData::FindField(list, kFieldChatSubject, offset));
    // A size of 0 is also what a missing field gives, so FindField is the call that tells an empty
    // field from an absent one.
    EXPECT_EQ(UFieldData::GetFieldSize(list, kFieldChatSubject), 0);
    EXPECT_EQ(UFieldData::GetInteger(list, kFieldChatId), 7u);
    ExpectError([&] { UFieldData::AddEmptyField(list, 0); }, kErrorClassGeneral, kErrorNilArgument);
    ExpectError([&] { UFieldData::AddEmptyField(nullptr, 1); }, kErrorClassGeneral, kErrorNilArgument);
}

TEST(UFieldData, FailuresLeaveTheListAsItWas)
{
    StFieldData list;
    UFieldData::AddInteger(list, kFieldChatId, 7);
    // One byte more than the 16-bit size can express: 65536 would be written as 0. The add of
    // 65535 bytes further down shows that the limit itself is still accepted.
    std::vector<Uint8> big(65536, 0xAB);
    ExpectError([&] { UFieldData::AddField(list, kFieldData, big.data(), 65536); }, 1, 10);
    ExpectError([&] { UFieldData::AddField(list, 0, "x", 1); }, 1, 2);
    ExpectError([&] { UFieldData::AddField(nullptr, kFieldData, "x", 1); }, 1, 2);
    ExpectError([&] { UFieldData::Clear(nullptr); }, 1, 2);
    ExpectError([&] { UFieldData::GetHandle(nullptr); }, 1, 2);
    ExpectError([&] { UFieldData::SetHandle(list, nullptr, 0); }, 1, 2);
    // Count 1 and the one integer field, byte for byte: none of the refused calls may have raised
    // the count, appended part of a field or replaced the handle.
    EXPECT_EQ(Bytes(list), (std::vector<Uint8>{0, 1, 0, 114, 0, 2, 0, 7}));

    UFieldData::AddField(list, kFieldData, big.data(), 65535);
    EXPECT_EQ(UFieldData::GetFieldSize(list, kFieldData), 65535);
}

TEST(UFieldData, The65536thFieldFails)
{
    StFieldData list;
    const Uint8 one = 1;
    for (Uint32 i = 0; i < 65535; i++)
        UFieldData::AddField(list, kFieldUserNameWithInfo, &one, 1);
    EXPECT_EQ(UFieldData::GetFieldCount(list), 65535);
    // 2 count bytes and 65535 fields of 4 + 1 bytes make 327677. The size is compared again after
    // the refused add, so a handle grown before the count was checked would show, as would a
    // 16-bit count that wrapped to 0.
    const Uint32 size = UMemory::GetHandleSize(UFieldData::GetHandle(list));
    ExpectError([&] { UFieldData::AddField(list, kFieldUserNameWithInfo, &one, 1); }, 1, 11);
    EXPECT_EQ(UMemory::GetHandleSize(UFieldData::GetHandle(list)), size);
    EXPECT_EQ(UFieldData::GetFieldCount(list), 65535);
}

TEST(UFieldData, IntegersOfEverySize)
{
    // Sizes 1, 2 and 4 are read as big-endian numbers. Size 3 gives 0, and a longer field gives
    // its first 4 bytes, so the two 9s of field 4 are ignored.
    UFieldData* list = FromBytes({0, 5,
                                  0, 1, 0, 1, 0x2A,                         // 1 byte
                                  0, 2, 0, 2, 0x12, 0x34,                   // 2 bytes
                                  0, 3, 0, 3, 1, 2, 3,                      // 3 bytes: 0
                                  0, 4, 0, 6, 0xDE, 0xAD, 0xBE, 0xEF, 9, 9, // first 4 bytes
                                  0, 5, 0, 4, 0, 0, 0x01, 0x00});
    EXPECT_EQ(UFieldData::GetInteger(list, 1), 0x2Au);
    EXPECT_EQ(UFieldData::GetInteger(list, 2), 0x1234u);
    EXPECT_EQ(UFieldData::GetInteger(list, 3), 0u);
    EXPECT_EQ(UFieldData::GetInteger(list, 4), 0xDEADBEEFu);
    EXPECT_EQ(UFieldData::GetInteger(list, 5), 256u);
    // A missing id and a null list also read as 0, so a result of 0 does not prove that the field
    // is there.
    EXPECT_EQ(UFieldData::GetInteger(list, 6), 0u);
    EXPECT_EQ(UFieldData::GetInteger(nullptr, 1), 0u);
    UFieldData::Dispose(list);
}

TEST(UFieldData, MalformedBytesReadAsTheWholeFieldsBefore)
{
    struct Case {
        const char* what;
        std::vector<Uint8> bytes;
        Uint16 count;
    };
    // The count expected is the smaller of the count claimed and the fields that lie whole within
    // the bytes. In the first case 3 are claimed, but field 2 says 9 bytes and has 1, so reading
    // stops after field 1.
    const Case cases[] = {
        {"ends inside the second field", {0, 3, 0, 1, 0, 1, 'a', 0, 2, 0, 9, 'b'}, 1},
        {"ends inside a field header", {0, 2, 0, 1, 0, 1, 'a', 0, 2, 0}, 1},
        {"count claims more", {0, 0xFF, 0, 1, 0, 1, 'a', 0, 2, 0, 1, 'b'}, 2},
        {"count smaller than the fields", {0, 1, 0, 1, 0, 1, 'a', 0, 2, 0, 1, 'b'}, 1},
        {"only a count", {0, 4}, 0},
        {"one byte", {7}, 0},
        {"field size FFFF", {0, 1, 0, 1, 0xFF, 0xFF, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        // Field n has id n: by id (read where it lies) only the whole ones
        // counted are found, as by position after the index.
        UFieldData* byId = FromBytes(c.bytes);
        for (Uint16 id = 1; id <= 2; id++) {
            Uint8 byte = 0;
            // The lookup comes before GetFieldCount on this list, so it runs on bytes that no
            // earlier call has indexed. Where nothing is found, byte must still be the 0 it was
            // set to.
            EXPECT_EQ(UFieldData::GetField(byId, id, &byte, 1), id <= c.count ? 1u : 0u) << c.what << ", id " << id;
            EXPECT_EQ(byte, id <= c.count ? "ab"[id - 1] : 0) << c.what << ", id " << id;
        }
        EXPECT_EQ(UFieldData::GetFieldCount(byId), c.count) << c.what;
        UFieldData::Dispose(byId);
        // A second list from the same bytes, so that here the count is the first thing asked and
        // the reads by position and id come after it.
        UFieldData* list = FromBytes(c.bytes);
        EXPECT_EQ(UFieldData::GetFieldCount(list), c.count) << c.what;
        Uint8 buffer[16];
        EXPECT_EQ(UFieldData::ReadFieldByIndex(list, c.count + 1, buffer, sizeof buffer), 0u) << c.what;
        EXPECT_EQ(UFieldData::GetField(list, 0xFFFF, buffer, sizeof buffer), 0u) << c.what;
        UFieldData::Dispose(list);
    }
}

// The index is as long as the list's count, whatever follows the counted
// fields: in the record up to 8, on the heap past that.
TEST(UFieldData, TheIndexHoldsTheCountedFieldsOnly)
{
    // The values lie on both sides of the 8 entries that fit in the record, with 0 and 1 as the
    // small ends and 16 as twice that.
    for (Uint16 count : {0, 1, 7, 8, 9, 16}) {
        // field n has id n + 1 and the byte n; 12 more fields follow the counted ones
        std::vector<Uint8> bytes{Uint8(count >> 8), Uint8(count)};
        // For a count of 8 this writes 20 fields with ids 1 to 20. Ids 9 and 20, the first and the
        // last past the count, must not be found although their bytes are whole.
        for (Uint16 n = 0; n < count + 12; n++)
            bytes.insert(bytes.end(), {Uint8((n + 1) >> 8), Uint8(n + 1), 0, 1, Uint8(n)});
        UFieldData* list = FromBytes(bytes);
        EXPECT_EQ(UFieldData::GetFieldCount(list), count);
        Uint8 byte = 0xEE;
        // With a count of 0 there is no last field to read; the three lookups past the count still
        // apply.
        if (count) {
            EXPECT_EQ(UFieldData::ReadFieldByIndex(list, count, &byte, 1), 1u) << count;
            EXPECT_EQ(byte, count - 1) << count;
            EXPECT_EQ(UFieldData::GetField(list, count, &byte, 1), 1u) << count;
        }
        EXPECT_EQ(UFieldData::ReadFieldByIndex(list, count + 1, &byte, 1), 0u) << count;
        EXPECT_EQ(UFieldData::GetField(list, count + 1, &byte, 1), 0u) << count;
        EXPECT_EQ(UFieldData::GetField(list, count + 12, &byte, 1), 0u) << count;
        UFieldData::Dispose(list);
    }
}

TEST(UFieldData, RepeatedIdsAndPositions)
{
    UFieldData* list = FromBytes({0, 3, 0x01, 0x2C, 0, 1, 'a', 0, 100, 0, 1, 'b', 0x01, 0x2C, 0, 1, 'c'});
    EXPECT_EQ(UFieldData::GetFieldCount(list), 3);
    // 0x01 0x2C is 300. Positions run from 1, and one outside the list, 0 or 4 here, gives id 0,
    // which AddField refuses as a field's id.
    EXPECT_EQ(UFieldData::GetFieldIDByIndex(list, 1), 300);
    EXPECT_EQ(UFieldData::GetFieldIDByIndex(list, 2), 100);
    EXPECT_EQ(UFieldData::GetFieldIDByIndex(list, 3), 300);
    EXPECT_EQ(UFieldData::GetFieldIDByIndex(list, 0), 0);
    EXPECT_EQ(UFieldData::GetFieldIDByIndex(list, 4), 0);
    char first = 0, again = 0;
    EXPECT_EQ(UFieldData::GetField(list, 300, &first, 1), 1u);
    // The same bytes in a list that has had no read by position. Either of the two fields of id
    // 300 is accepted, but both lists must pick the same one.
    UFieldData* copy = FromBytes({0, 3, 0x01, 0x2C, 0, 1, 'a', 0, 100, 0, 1, 'b', 0x01, 0x2C, 0, 1, 'c'});
    EXPECT_EQ(UFieldData::GetField(copy, 300, &again, 1), 1u);
    EXPECT_TRUE(first == 'a' || first == 'c');
    EXPECT_EQ(first, again);
    char b = 0;
    EXPECT_EQ(UFieldData::ReadFieldByIndex(list, 2, &b, 1), 1u);
    EXPECT_EQ(b, 'b');
    UFieldData::Dispose(list);
    UFieldData::Dispose(copy);
}

// Which of two fields of one id a lookup finds stays what it always was:
// the second (the index's heap order), for the short path of two fields too.
TEST(UFieldData, OfTwoEqualIdsTheSecondIsFound)
{
    struct SCase {
        std::vector<Uint8> bytes;
        Uint16 id;
        char found;
    } cases[] = {
        {{0, 2, 0x01, 0x2C, 0, 1, 'a', 0x01, 0x2C, 0, 1, 'b'}, 300, 'b'},
        {{0, 2, 0, 100, 0, 1, 'a', 0x01, 0x2C, 0, 1, 'b'}, 100, 'a'},
        {{0, 2, 0x01, 0x2C, 0, 1, 'a', 0, 100, 0, 1, 'b'}, 100, 'b'},
        {{0, 2, 0x01, 0x2C, 0, 1, 'a', 0, 100, 0, 1, 'b'}, 300, 'a'},
    };
    for (const SCase& c : cases) {
        // Looked up at once, and after a read by position has indexed the list.
        for (bool positionFirst : {false, true}) {
            UFieldData* list = FromBytes(c.bytes);
            if (positionFirst) {
                EXPECT_EQ(UFieldData::GetFieldCount(list), 2);
            }
            char got = 0;
            EXPECT_EQ(UFieldData::GetField(list, c.id, &got, 1), 1u);
            EXPECT_EQ(got, c.found) << c.id << (positionFirst ? " after a read by position" : "");
            UFieldData::Dispose(list);
        }
    }
}

// Short lists are searched in arrival order, long ones by the sorted index:
// a unique id is found either way, a repeated one as the sorted ids give it,
// however the list was read before.
TEST(UFieldData, ShortAndLongListsFindTheSameFields)
{
    // With the repeated id added below, the lists have 4, 9, 10 and 41 fields. Field i has id 1000
    // - i and value i, so a lookup that returned a neighbour would give a wrong number.
    for (Uint16 count : {3, 8, 9, 40}) {
        StFieldData list;
        for (Uint16 i = 0; i < count; i++) {
            const Uint8 value[2] = {Uint8(i >> 8), Uint8(i)};
            UFieldData::AddField(list, Uint16(1000 - i), value, 2); // ids falling, so sorting moves them
        }
        const Uint8 twice[2] = {0xAB, 0xCD};
        UFieldData::AddField(list, 1000, twice, 2); // the first id again, last
        for (bool positionFirst : {false, true}) {
            StFieldData copy;
            // The list keeps its own handle and the copy gets a duplicate, so both can be released
            // independently. Each round also starts from a handle that no earlier round has read.
            SHandle h = UMemory::DuplicateHandle(UFieldData::GetHandle(list));
            UFieldData::SetHandle(copy, h, 0);
            if (positionFirst) {
                // The last field before the repeated one has i = count - 1, so for a count of 3
                // position 3 holds id 998.
                EXPECT_EQ(UFieldData::GetFieldIDByIndex(copy, count), Uint16(1000 - count + 1));
            }
            // Starts at 1 because id 1000 occurs twice and is checked by itself further down.
            for (Uint16 i = 1; i < count; i++)
                EXPECT_EQ(UFieldData::GetInteger(copy, Uint16(1000 - i)), i) << count << " fields, id " << 1000 - i;
            // The lowest id in the list is 1001 - count, so this one is absent: with 3 fields the
            // ids end at 998 and 996 is asked for.
            EXPECT_EQ(UFieldData::GetInteger(copy, 999 - count), 0u) << count;
            // Of the two of id 1000 the heap order gives one; always the same one.
            const Uint32 repeated = UFieldData::GetInteger(copy, 1000);
            // 0 is the value of the first field, 0xABCD that of the one added last.
            EXPECT_TRUE(repeated == 0 || repeated == 0xABCD) << count;
            StFieldData fresh;
            UFieldData::SetHandle(fresh, UMemory::DuplicateHandle(h), 0);
            // The fresh list is asked for id 1000 straight away, so the choice between the two
            // fields is compared with one made after other lookups.
            EXPECT_EQ(UFieldData::GetInteger(fresh, 1000), repeated) << count << (positionFirst ? " by position first" : "");
            EXPECT_EQ(UFieldData::GetFieldCount(copy), count + 1);
        }
    }
}

TEST(UFieldData, LookupsSeeBytesAddedAfterThem)
{
    StFieldData list;
    UFieldData::AddInteger(list, kFieldChatId, 1);
    EXPECT_EQ(UFieldData::GetInteger(list, kFieldChatId), 1u); // cached now
    // Asks for the name before it exists, so that a miss remembered from this call would hide the
    // field added next.
    EXPECT_EQ(UFieldData::GetFieldSize(list, kFieldUserName), 0);
    UFieldData::AddCString(list, kFieldUserName, "bob");
    EXPECT_EQ(UFieldData::GetFieldSize(list, kFieldUserName), 3);
    EXPECT_EQ(UFieldData::GetInteger(list, kFieldChatId), 1u);
    Uint32 offset = 0;
    ASSERT_TRUE(UFieldData::FindField(list, kFieldUserName, offset));
    // 2 count bytes and the first field's 4 + 2 bytes make 8: the offset points at the field's
    // header, not at its data.
    EXPECT_EQ(offset, 8u);
}

TEST(UFieldData, ManyIdsAreAllFound)
{
    StFieldData list;
    for (Uint32 i = 0; i < 500; i++) {
        // 7919 shares no factor with 1000, so the 500 ids are all different, and the 1 added keeps
        // them away from 0, which is refused. They arrive out of order: 1, 920, 839 and so on.
        Uint16 id = Uint16(1 + (i * 7919) % 1000);
        UFieldData::AddInteger(list, id, id);
    }
    for (Uint32 i = 0; i < 500; i++) {
        Uint16 id = Uint16(1 + (i * 7919) % 1000);
        EXPECT_EQ(UFieldData::GetInteger(list, id), id);
    }
}

TEST(UFieldData, TextsAreCutToTheBuffer)
{
    StFieldData list;
    std::vector<Uint8> text(300);
    for (size_t i = 0; i < text.size(); i++)
        text[i] = Uint8('a' + i % 26);
    UFieldData::AddField(list, kFieldData, text.data(), 300);

    Uint8 pstr[256];
    // The buffer size includes the length byte, so 256 leaves room for 255 of the 300 characters,
    // the longest text a Pascal string can hold.
    EXPECT_EQ(UFieldData::GetPString(list, kFieldData, pstr, 256), 255u);
    EXPECT_EQ(pstr[0], 255);
    EXPECT_EQ(std::memcmp(pstr + 1, text.data(), 255), 0);

    // The fifth byte lies past the size of 4 that is passed and must keep its 0x77. The 4 bytes
    // hold the length 3 and three characters.
    Uint8 small[5] = {9, 9, 9, 9, 0x77};
    EXPECT_EQ(UFieldData::GetPString(list, kFieldData, small, 4), 3u);
    EXPECT_EQ(small[0], 3);
    EXPECT_EQ(small[4], 0x77);
    EXPECT_EQ(UFieldData::GetPString(list, kFieldUserName, small, 4), 0u);
    // For a missing field the buffer becomes an empty string, so the length 3 from the read before
    // does not linger.
    EXPECT_EQ(small[0], 0);

    char cstr[5];
    cstr[4] = 'Z';
    // One of the 4 bytes goes to the terminator, leaving 3 characters; the 'Z' behind them guards
    // the end.
    EXPECT_EQ(UFieldData::GetCString(list, kFieldData, cstr, 4), 3u);
    EXPECT_STREQ(cstr, "abc");
    EXPECT_EQ(cstr[4], 'Z');

    char part[4] = {};
    // From offset 298 of 300 there are 2 bytes left, so 2 are read though 4 were asked for. An
    // offset equal to the size reads nothing and raises no error.
    EXPECT_EQ(UFieldData::ReadFieldAt(list, kFieldData, 298, part, 4), 2u);
    EXPECT_EQ(part[0], text[298]);
    EXPECT_EQ(UFieldData::ReadFieldAt(list, kFieldData, 300, part, 4), 0u);
}

TEST(UFieldData, StartOffsetIsRespected)
{
    // Three bytes of prefix, then count 1 and field 9 with the single byte 0x55.
    const std::vector<Uint8> bytes = {0xEE, 0xEE, 0xEE, 0, 1, 0, 9, 0, 1, 0x55};
    UFieldData* list = UFieldData::New();
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(bytes.data(), Int32(bytes.size())), 3);
    EXPECT_EQ(UFieldData::GetFieldCount(list), 1);
    EXPECT_EQ(UFieldData::GetInteger(list, 9), 0x55u);
    Uint32 offset = 0;
    ASSERT_TRUE(UFieldData::FindField(list, 9, offset));
    // Offsets are counted from the start of the handle, not of the list: 3 prefix bytes and 2
    // count bytes give 5.
    EXPECT_EQ(offset, 5u);
    UFieldData::AddInteger(list, 10, 2);
    EXPECT_EQ(UFieldData::GetFieldCount(list), 2);
    EXPECT_EQ(UFieldData::GetInteger(list, 10), 2u);
    UFieldData::SetHandle(list, UMemory::NewHandleCopy(bytes.data(), 2), 5); // start past the end
    EXPECT_EQ(UFieldData::GetFieldCount(list), 0);
    UFieldData::Dispose(list);
}

} // namespace

namespace {

// Wire bytes copied into one list, one after another (long lists among
// short ones, malformed ones, a list that began past a prefix, lists as
// long as the one before), read as
// lists that adopt them: every count, field by id and field by position.
TEST(UFieldData, BytesSetIntoOneListReadAsAdoptedOnes)
{
    // Makes count + extra fields but writes only count as the number. Ids run 1, 2, 3 up to
    // repeatFrom and then stay there, so (3, 0, 2) gives ids 1, 2, 2, while 99 is beyond the lists
    // used here and means no repeats. Field n holds the bytes n and 3n, which tell the repeats
    // apart.
    const auto numbered = [](Uint16 count, Uint16 extra, Uint16 repeatFrom) {
        std::vector<Uint8> bytes{Uint8(count >> 8), Uint8(count)};
        for (Uint16 n = 0; n < count + extra; n++) {
            const Uint16 id = n >= repeatFrom ? repeatFrom : n + 1;
            bytes.insert(bytes.end(), {Uint8(id >> 8), Uint8(id), 0, 2, Uint8(n), Uint8(n * 3)});
        }
        return bytes;
    };
    // The order matters, since one list takes these in turn: an index, count or size left over
    // from the entry before would show in the next. The last two are both 20 bytes long but differ
    // in the third id, 2 against 3.
    const std::vector<std::vector<Uint8>> lists = {
        numbered(2, 0, 99),
        numbered(16, 0, 99), // indexed on the heap
        numbered(1, 3, 99),
        {0, 3, 0, 1, 0, 1, 'a', 0, 2, 0, 9, 'b'},
        numbered(12, 0, 4), // ids that repeat
        {},
        {0, 0xFF, 0, 1, 0, 1, 'a', 0, 2, 0, 1, 'b'},
        {7},
        numbered(8, 0, 99),
        numbered(9, 2, 99),
        numbered(3, 0, 2),
        {0, 1, 0, 1, 0xFF, 0xFF, 1, 2},
        {},
        {},
        numbered(3, 0, 2),
        numbered(3, 0, 99), // as long as the one before: the handle is not resized
    };
    UFieldData* list = UFieldData::New();
    // The list starts at byte 6, after "prefix". SetBytes must forget that offset as well as the
    // old bytes, or the first entry would be read from its middle.
    UFieldData::SetHandle(list, UMemory::NewHandleCopy("prefix\0\1\0\1\0\1x", 13), 6);
    for (std::size_t k = 0; k < lists.size(); k++) {
        const std::vector<Uint8>& bytes = lists[k];
        UFieldData::SetBytes(list, bytes.data(), Uint32(bytes.size()));
        // For the empty entries the handle must really be 0 bytes long; it is not filled up to a
        // zero count as for a list that has no handle.
        EXPECT_EQ(Bytes(list), bytes) << k;
        UFieldData* adopted = FromBytes(bytes);
        const Uint16 count = UFieldData::GetFieldCount(adopted);
        EXPECT_EQ(UFieldData::GetFieldCount(list), count) << k;
        Uint8 a[4], b[4];
        for (Uint16 id = 1; id <= 20; id++) {
            // Both buffers start out alike, so comparing all 4 bytes also covers what a read left
            // untouched: a field of 2 bytes leaves two of 0xEE.
            std::memset(a, 0xEE, sizeof a);
            std::memset(b, 0xEE, sizeof b);
            EXPECT_EQ(UFieldData::GetField(list, id, a, sizeof a), UFieldData::GetField(adopted, id, b, sizeof b))
                << k << ", id " << id;
            EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << k << ", id " << id;
        }
        // Goes one position past the count, where both lists must agree that there is nothing.
        for (Uint32 at = 1; at <= Uint32(count) + 1; at++) {
            EXPECT_EQ(UFieldData::GetFieldIDByIndex(list, at), UFieldData::GetFieldIDByIndex(adopted, at)) << k;
            std::memset(a, 0xEE, sizeof a);
            std::memset(b, 0xEE, sizeof b);
            EXPECT_EQ(UFieldData::ReadFieldByIndex(list, at, a, sizeof a),
                      UFieldData::ReadFieldByIndex(adopted, at, b, sizeof b))
                << k << ", position " << at;
            EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << k << ", position " << at;
        }
        UFieldData::Dispose(adopted);
    }
    // A list set from bytes changes as any other.
    UFieldData::AddInteger(list, 30, 5);
    EXPECT_EQ(UFieldData::GetInteger(list, 30), 5u);
    // Field 2 of the last entry has n = 1 and so the bytes 1 and 3. It must still be found after
    // the add.
    EXPECT_EQ(UFieldData::GetInteger(list, 2), 0x0103u);
    UFieldData::Dispose(list);
}

TEST(UFieldData, ExchangeHandleGivesTheOldOneBack)
{
    StFieldData list;
    // The literal contains zero bytes, so its length 7 is given outright. The list had no handle
    // yet, hence the null returned.
    EXPECT_EQ(UFieldData::ExchangeHandle(list, UMemory::NewHandleCopy("\0\1\0\7\0\1\x2a", 7), 0), nullptr);
    EXPECT_EQ(UFieldData::GetInteger(list, 7), 42u);
    // Two cleared bytes are a count of 0, a valid empty list. The old handle comes back whole and
    // is now the caller's to dispose.
    SHandle old = UFieldData::ExchangeHandle(list, UMemory::NewHandleClear(2), 0);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(UMemory::GetHandleSize(old), 7u);
    EXPECT_EQ(UFieldData::GetFieldCount(list), 0);
    UMemory::DisposeHandle(old);
}

} // namespace
