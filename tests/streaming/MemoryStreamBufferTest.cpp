/*
 * Checks the chunking, messages, end-of-data state and value encoding of a memory stream buffer.
 * Writes append bytes and can announce received data; reads take bytes from the front, free used
 * chunks and can announce that the buffer is drained. Whether a message goes out also depends on
 * earlier calls to Available, Read and CanWrite, so the order of calls in a test matters. A
 * recording listener keeps the codes that the tests count.
 */
#include "streaming/library/CMemoryStreamBuffer.h"
#include "streaming/library/CListener.h"
#include "streaming/library/CStreamException.h"
#include "streaming/library/MessageCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Orvix;

namespace {

class Recorder : public CListener {
public:
    std::vector<std::uint32_t> codes;
    std::function<void(const CMessage&)> onMessage;
    void ListenToMessage(const CMessage& m) override
    {
        // The cast is unchecked, so it is limited to the two codes that are sent as a
        // CStreamBufferMessage. Messages with other codes are not logged but still reach
        // onMessage.
        if (m.Code() == kMsgDataReceived || m.Code() == kMsgDataSent) {
            EXPECT_TRUE(static_cast<const CStreamBufferMessage&>(m).Value());
            codes.push_back(m.Code());
        }
        if (onMessage)
            onMessage(m);
    }
    int Count(std::uint32_t code) const { return int(std::count(codes.begin(), codes.end(), code)); }
};

// Values wrap at 256. Because 7 is odd, no value repeats within 256 bytes, so a lost, doubled or
// shifted piece shows up when the result is compared.
std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t seed = 0)
{
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; i++)
        b[i] = std::uint8_t(seed + i * 7);
    return b;
}

TEST(CMemoryStreamBuffer, ChunksFollowTheWrites)
{
    CMemoryStreamBuffer m;
    struct Step {
        std::uint32_t write;
        std::vector<std::uint32_t> chunks;
    };
    // A write of 10000 gets a chunk of exactly its size. The next byte opens a chunk of 4032,
    // which 4031 more fill to the last byte, so one further byte needs a third chunk.
    const Step steps[] = {
        {10000, {10000}},
        {1, {10000, 4032}},
        {4031, {10000, 4032}},
        {1, {10000, 4032, 4032}},
    };
    std::vector<std::uint8_t> all;
    for (const Step& s : steps) {
        auto b = Bytes(s.write, std::uint8_t(all.size()));
        EXPECT_EQ(m.Write(b.data(), s.write), s.write);
        all.insert(all.end(), b.begin(), b.end());
        EXPECT_EQ(m.ChunkCapacities(), s.chunks) << "after writing " << s.write;
    }
    EXPECT_EQ(m.Available(), all.size());
    // Ten bytes of spare room show that Read stops at what is stored and returns that count.
    std::vector<std::uint8_t> out(all.size() + 10);
    EXPECT_EQ(m.Read(out.data(), std::uint32_t(out.size())), all.size());
    out.resize(all.size());
    EXPECT_EQ(out, all);
    EXPECT_TRUE(m.ChunkCapacities().empty()); // read chunks are freed
}

TEST(CMemoryStreamBuffer, SmallWritesShareOneChunk)
{
    CMemoryStreamBuffer m;
    // 4032 single bytes fill one chunk exactly; one chunk per write, or a limit one too low, would
    // give a second.
    for (int i = 0; i < 4032; i++) {
        std::uint8_t b = std::uint8_t(i);
        m.Write(&b, 1);
    }
    EXPECT_EQ(m.ChunkCapacities().size(), 1u);
}

TEST(CMemoryStreamBuffer, ANewBufferSaysDrainedTwiceOnAnEmptyRead)
{
    CMemoryStreamBuffer m;
    Recorder r;
    m.AddListener(r);
    std::uint8_t b[4];
    EXPECT_EQ(m.Read(b, 4), 0u);
    EXPECT_EQ(r.Count(kMsgDataSent), 2);
    // once written to, an empty read says nothing until CanWrite refuses again
    m.Write("x", 1);
    m.Read(b, 4);
    // The read above emptied the buffer and may have sent a message of its own. Clearing the log
    // leaves just the read of an already empty buffer to be counted.
    r.codes.clear();
    EXPECT_EQ(m.Read(b, 4), 0u);
    EXPECT_EQ(r.Count(kMsgDataSent), 0);
}

TEST(CMemoryStreamBuffer, CanWriteRefusalArmsDrained)
{
    CMemoryStreamBuffer m;
    Recorder r;
    auto big = Bytes(65535);
    m.Write(big.data(), 65535);
    // The limit lies between 65535 bytes, where writing is still allowed, and 65536, where it is
    // refused. Asking is not without effect: the refusal is what makes the later read report that
    // the buffer is drained.
    EXPECT_TRUE(m.CanWrite());
    m.Write("y", 1);
    EXPECT_FALSE(m.CanWrite());
    m.AddListener(r);
    std::vector<std::uint8_t> out(70000);
    EXPECT_EQ(m.Read(out.data(), 1000), 1000u);
    EXPECT_EQ(r.Count(kMsgDataSent), 0);
    // After the first 1000 bytes, 65536 - 1000 = 64536 are left. A partial read stays silent; the
    // message comes when the last byte is taken.
    EXPECT_EQ(m.Read(out.data(), 70000), 64536u);
    EXPECT_EQ(r.Count(kMsgDataSent), 1);
}

TEST(CMemoryStreamBuffer, ThresholdDecidesWhenDataReceivedGoesOut)
{
    CMemoryStreamBuffer m;
    Recorder r;
    m.AddListener(r);
    m.SetReadThreshold(100);
    auto b = Bytes(40);
    m.Write(b.data(), 40);
    // Drops whatever the first write announced, so that counting starts with the look that
    // follows.
    r.codes.clear();
    EXPECT_EQ(m.Available(), 40u);
    // The next writes bring the total to 80, below the threshold and silent, then to exactly 100,
    // which is enough, and then to 101.
    m.Write(b.data(), 40);
    EXPECT_EQ(r.Count(kMsgDataReceived), 0);
    m.Write(b.data(), 20);
    EXPECT_EQ(r.Count(kMsgDataReceived), 1);
    m.Write(b.data(), 1);
    EXPECT_EQ(r.Count(kMsgDataReceived), 2); // again until the reader reads
    std::uint8_t out[200];
    m.Read(out, 10);
    m.Available(); // threshold back to 1, so the wish is renewed at once
    r.codes.clear();
    m.Write(b.data(), 1);
    EXPECT_EQ(r.Count(kMsgDataReceived), 0); // the reader has not looked since reading
}

TEST(CMemoryStreamBuffer, AListenerWritingInItsHandlerCausesNoNestedDataReceived)
{
    CMemoryStreamBuffer m;
    Recorder r;
    int depth = 0;
    r.onMessage = [&](const CMessage& msg) {
        // depth lets the handler write just once; a write at each data-received message could go
        // on without end. The nested byte is stored all the same, so two bytes are available
        // afterwards.
        if (msg.Code() == kMsgDataReceived && depth++ == 0)
            m.Write("z", 1);
    };
    m.AddListener(r);
    m.Write("a", 1);
    EXPECT_EQ(r.Count(kMsgDataReceived), 1);
    EXPECT_EQ(m.Available(), 2u);
}

TEST(CMemoryStreamBuffer, EndOfDataFollowsCloseAndWrites)
{
    CMemoryStreamBuffer m;
    std::uint8_t b[8];
    EXPECT_FALSE(m.IsEOF());
    m.Write("ab", 2);
    // The end of data needs both a closed and an empty buffer. Open but empty means more may come,
    // and closed with bytes left means there is still something to read.
    m.Close();
    EXPECT_FALSE(m.IsEOF());
    m.Read(b, 8);
    EXPECT_TRUE(m.IsEOF());
    // A closed buffer accepts a write, and that write opens it again.
    m.Write("c", 1);
    EXPECT_FALSE(m.IsEOF());
    EXPECT_TRUE(m.IsOpen());
}

TEST(CMemoryStreamBuffer, AListenerFailureLeavesAsAStreamException)
{
    CMemoryStreamBuffer m;
    Recorder r;
    r.onMessage = [](const CMessage& msg) {
        // An int carries no error code of its own, so the exception that leaves Write reports code
        // 3.
        if (msg.Code() == kMsgDataReceived)
            throw 1;
    };
    m.AddListener(r);
    try {
        m.Write("a", 1);
        FAIL();
    } catch (const CStreamException& e) {
        EXPECT_EQ(e.Code(), 3u);
        EXPECT_EQ(e.Operation(), 4);
    }
}

TEST(CMemoryStreamBuffer, DestroyingAFullBufferFreesItsChunks)
{
    auto m = std::make_unique<CMemoryStreamBuffer>();
    auto b = Bytes(50000);
    // Leaves two unread chunks for the destructor, one sized to the 50000 bytes and a small one
    // for the last 3.
    m->Write(b.data(), 50000);
    m->Write(b.data(), 3);
    m.reset(); // the leak checker sees any chunk left behind
}

TEST(CStreamBuffer, ValuesTravelBigEndian)
{
    CMemoryStreamBuffer m;
    std::uint32_t v32 = 0x12345678;
    std::uint16_t v16 = 0x0102;
    m.WriteValue(&v32, 4);
    m.WriteValue(&v16, 2);
    // A value of size zero adds nothing. A stray byte here would also shift the later ReadValue,
    // which has to give 1 * 256 from the bytes 0, 0, 1, 0.
    m.WriteValue(&v16, 0);
    std::uint8_t raw[6];
    ASSERT_EQ(m.Read(raw, 6), 6u);
    const std::uint8_t expected[] = {0x12, 0x34, 0x56, 0x78, 0x01, 0x02};
    EXPECT_EQ(std::vector<std::uint8_t>(raw, raw + 6), std::vector<std::uint8_t>(expected, expected + 6));
    const std::uint8_t two56[] = {0, 0, 1, 0};
    m.Write(two56, 4);
    std::uint32_t back = 0;
    m.ReadValue(&back, 4);
    EXPECT_EQ(back, 256u);
}

TEST(CStreamBuffer, ShortTransfersAndOversizedValuesAreRefused)
{
    CMemoryStreamBuffer m;
    m.Write("abc", 3);
    std::uint8_t out[4];
    try {
        // The shortage shows only once the bytes have been taken, so a caller cannot catch this
        // failure and ask for the same data again.
        m.ReadExactly(out, 4);
        FAIL();
    } catch (const CStreamException& e) {
        EXPECT_EQ(e.Code(), 3u);
        EXPECT_EQ(e.Operation(), 1);
    }
    EXPECT_EQ(m.Available(), 0u); // the three bytes are gone
    // Unlike the short read, an oversized value is refused before the buffer changes.
    std::vector<std::uint8_t> huge(1025);
    try {
        m.WriteValue(huge.data(), 1025);
        FAIL();
    } catch (const CStreamException& e) {
        EXPECT_EQ(e.Code(), 3u);
        EXPECT_EQ(e.Operation(), 2);
    }
    EXPECT_EQ(m.Available(), 0u); // nothing was written
}

} // namespace
