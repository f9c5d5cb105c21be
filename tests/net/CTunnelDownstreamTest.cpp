/*
 * Feeds a CTunnelDownstream with hand-built replies, an HTTP header followed by typed frames, and
 * compares its state and held bytes after what it has taken. Frame writes its header through
 * WriteTunnelFrameHeader, so the tests share the frame layout with the code they check. Payloads
 * of type 1 are held until DropHeld, type 2 is passed over, and type 0 makes Take return false.
 */
#include "framework/net/CTunnelDownstream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<Uint8>;

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes Frame(Uint32 type, const std::string& payload)
{
    Bytes b(kTunnelFrameHeaderSize);
    WriteTunnelFrameHeader(b.data(), type, Uint32(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes kHead = Text("HTTP/1.0 200 OK\r\nContent-Type: mirolan/protocol\r\n\r\n");

std::string Held(const CTunnelDownstream& d)
{
    return std::string(reinterpret_cast<const char*>(d.GetHeld()), d.GetHeldSize());
}

// Feeds the bytes in pieces of n; false when the stream was ended.
bool FeedInPieces(CTunnelDownstream& d, const Bytes& bytes, size_t n)
{
    // n must not be 0, or i would stand still. The last piece is cut to what remains: 10 bytes in
    // pieces of 7 go as 7 and 3.
    for (size_t i = 0; i < bytes.size(); i += n)
        if (!d.Take(bytes.data() + i, Uint32(std::min(n, bytes.size() - i))))
            return false;
    return true;
}

} // namespace

TEST(CTunnelDownstreamTest, OpensAfterTheHeaderAndFirstFrameInAnyPieces)
{
    const Bytes stream = kHead + Frame(2, std::string(100, '\0')) + Frame(1, "hello") + Frame(2, "pad") + Frame(1, "!");
    for (size_t piece : {size_t(1), size_t(7), size_t(60), stream.size()}) {
        SCOPED_TRACE(piece);
        CTunnelDownstream d;
        EXPECT_TRUE(d.IsInHeader());
        ASSERT_TRUE(FeedInPieces(d, stream, piece));
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ("hello!", Held(d)); // fillers are passed over
        d.DropHeld(5);
        EXPECT_EQ("!", Held(d));
        d.DropHeld(1);
        EXPECT_EQ(0u, d.GetHeldSize());
    }
}

TEST(CTunnelDownstreamTest, StaysClosedUntilTheFirstFrameIsWhole)
{
    CTunnelDownstream d;
    Bytes part = kHead + Frame(2, "xyz");
    // The frame announces 3 payload bytes and 2 arrive: the header is done, but the tunnel is not
    // open until 'z' comes.
    part.pop_back();
    ASSERT_TRUE(d.Take(part.data(), Uint32(part.size())));
    EXPECT_FALSE(d.IsInHeader());
    EXPECT_FALSE(d.IsOpen());
    const Uint8 last = 'z';
    ASSERT_TRUE(d.Take(&last, 1));
    EXPECT_TRUE(d.IsOpen());
}

TEST(CTunnelDownstreamTest, AHeaderBeyondTheBoundIsDroppedAndSearchedAfresh)
{
    CTunnelDownstream d;
    // Exactly kHeaderLimit bytes without a blank line, so the bound is reached; the full room
    // afterwards shows that they were discarded.
    Bytes junk(CTunnelDownstream::kHeaderLimit, 'x');
    ASSERT_TRUE(d.Take(junk.data(), Uint32(junk.size())));
    EXPECT_TRUE(d.IsInHeader());
    EXPECT_EQ(CTunnelDownstream::kHeaderLimit, d.GetHeaderRoom());
    const Bytes stream = kHead + Frame(2, "") + Frame(1, "data");
    ASSERT_TRUE(d.Take(stream.data(), Uint32(stream.size())));
    EXPECT_EQ("data", Held(d));
}

TEST(CTunnelDownstreamTest, AnEndFrameEndsTheStreamAndANewReplyStartsOver)
{
    CTunnelDownstream d;
    const Bytes ended = kHead + Frame(2, "") + Frame(1, "kept") + Frame(0, "");
    EXPECT_FALSE(d.Take(ended.data(), Uint32(ended.size())));
    EXPECT_EQ("kept", Held(d));

    // a reconnect: the reply's header again, inside a data frame it ends badly
    d.ExpectReply();
    EXPECT_TRUE(d.IsInHeader());
    Bytes cut = kHead + Frame(2, "") + Frame(1, "more");
    cut.pop_back();
    ASSERT_TRUE(d.Take(cut.data(), Uint32(cut.size())));
    EXPECT_FALSE(d.EndsCleanly());
    // Three of the 4 payload bytes came. They are held without waiting for the whole frame, and
    // follow "kept" because ExpectReply leaves held bytes in place.
    EXPECT_EQ("keptmor", Held(d));
}
