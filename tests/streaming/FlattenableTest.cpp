/*
 * Checks how flattenable objects turn bytes from a memory buffer into text units or entries. A
 * test makes a stream over a buffer and hands it to an object; a later write to that same buffer
 * then reaches the object by message, with no further call from the test. Other cases cover the
 * failure when an object has no stream, the factory's choice by kind string and the debug sink.
 */
#include "streaming/library/CMemoryStreamBuffer.h"
#include "streaming/library/CMessageException.h"
#include "streaming/library/CResourceList.h"
#include "streaming/library/CStreamException.h"
#include "streaming/library/CStringObject.h"
#include "streaming/library/DebugPrint.h"
#include "streaming/library/FlattenableFactories.h"
#include "streaming/library/MessageCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Orvix;

namespace {

// A stream over a memory buffer the test writes into.
struct Feed {
    // In the tests that hand over a stream, the Feed is declared before the object, so the object
    // and the stream it took are destroyed while this buffer still exists.
    CMemoryStreamBuffer buffer;
    std::unique_ptr<CInStream> Stream() { return std::make_unique<CInStream>(&buffer); }
    void Put(const void* bytes, std::uint32_t n) { buffer.Write(bytes, n); }
};

TEST(CStringObject, GrowsAsUnitsArriveAcrossOddPieces)
{
    Feed feed;
    CStringObject text;
    const char16_t hi[] = u"Hi";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(hi);
    // Three bytes are one whole 16-bit unit and half of the next. The half gives nothing until the
    // fourth byte completes it.
    feed.Put(bytes, 3);
    auto stream = feed.Stream();
    text.Unflatten(stream);
    EXPECT_EQ(stream, nullptr); // taken
    EXPECT_EQ(text.Units(), u"H");
    feed.Put(bytes + 3, 1); // 'Drcv' reaches the object
    EXPECT_EQ(text.Units(), u"Hi");
}

TEST(CStringObject, AZeroUnitEndsWhatItsChunkGives)
{
    Feed feed;
    CStringObject text;
    const char16_t units[] = {u'a', 0, u'b'};
    feed.Put(units, sizeof units);
    auto stream = feed.Stream();
    text.Unflatten(stream);
    EXPECT_EQ(text.Units(), u"a");
    std::u16string big(10000, u'x');
    // These 20000 bytes take three chunks: 8192, 8192 and 3616. The b behind the zero unit is gone
    // for good, so the length is 1 + 10000.
    feed.Put(big.data(), std::uint32_t(big.size() * 2));
    EXPECT_EQ(text.Length(), 1u + 10000u); // read in chunks of 8192 bytes, all appended
}

TEST(CResourceList, TakesWholeEntriesAndLeavesTheRest)
{
    Feed feed;
    CResourceList list;
    const std::uint8_t twenty[20] = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5};
    // An entry is two big-endian 32-bit numbers, 8 bytes. Twenty bytes make two entries with 4
    // left over, and the next 4 bytes complete the pair (5, 6).
    feed.Put(twenty, 20);
    auto stream = feed.Stream();
    list.Unflatten(stream);
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.Entries()[1].first, 3u);
    EXPECT_EQ(list.Entries()[1].second, 4u);
    const std::uint8_t more[4] = {0, 0, 0, 6};
    feed.Put(more, 4);
    ASSERT_EQ(list.Entries().size(), 3u);
    EXPECT_EQ(list.Entries()[2].first, 5u);
    EXPECT_EQ(list.Entries()[2].second, 6u);
}

TEST(CFlattenable, NoStreamIsAFailureOfTheMessageHandler)
{
    CStringObject text;
    try {
        text.GetStream();
        FAIL();
    } catch (const CStreamException& e) {
        EXPECT_EQ(e.Code(), 3u);
        EXPECT_EQ(e.Operation(), 1);
    }
    Feed feed;
    try {
        // Called directly, without a broadcast, so the exception type and operation 2 come from
        // the handler itself.
        text.ListenToMessage(CStreamBufferMessage(kMsgDataReceived, true, feed.buffer));
        FAIL();
    } catch (const CMessageException& e) {
        EXPECT_EQ(e.Code(), 3u);
        EXPECT_EQ(e.Operation(), 2);
    }
}

TEST(CFlattenable, OnlyItsOwnBuffersCloseDropsTheStream)
{
    Feed feed, other;
    CResourceList list;
    auto stream = feed.Stream();
    list.Unflatten(stream);
    list.ListenToMessage(CStreamBufferMessage(kMsgDataClosed, true, other.buffer));
    EXPECT_NO_THROW(list.GetStream());
    list.ListenToMessage(CStreamBufferMessage(kMsgDataClosed, true, feed.buffer));
    EXPECT_THROW(list.GetStream(), CStreamException);
}

TEST(FlattenableFactories, NameTheirKinds)
{
    EXPECT_NE(dynamic_cast<CResourceList*>(MakeFlattenable(CString("resource/list")).get()), nullptr);
    EXPECT_NE(dynamic_cast<CStringObject*>(MakeFlattenable(CString("text/plain")).get()), nullptr);
    EXPECT_EQ(MakeFlattenable(CString("video/quicktime")), nullptr);
}

TEST(DebugPrint, IsSilentUntilASinkIsSet)
{
    DebugPrint("nobody hears this\n");
    std::string heard;
    // The sink holds a reference to heard, so it is reset below before that string goes out of
    // scope.
    SetDebugSink([&](const std::string& t) { heard += t; });
    DebugPrint("!!!Provider Created\n");
    SetDebugSink(nullptr);
    DebugPrint("gone\n");
    EXPECT_EQ(heard, "!!!Provider Created\n");
}

} // namespace
