#include "StreamingTestSupport.h"

#include "streaming/library/CFSException.h"
#include "streaming/library/CFSLocalFileRefWin.h"
#include "streaming/library/CFileStreamBuffer.h"
#include "streaming/library/CMemoryObjectCache.h"
#include "streaming/library/CStreamException.h"
#include "streaming/library/MessageCodes.h"
#include "streaming/library/TempFolder.h"

#include <system_error>
#include <vector>

using namespace Orvix;
namespace fs = std::filesystem;

namespace {

struct Heard {
    std::uint32_t code;
    bool value;
};

class Ear : public CListener {
public:
    std::vector<Heard> heard;
    void ListenToMessage(const CMessage& m) override
    {
        if (m.Code() == kMsgBroadcasterDied)
            return;
        if (auto* s = dynamic_cast<const CStreamBufferMessage*>(&m))
            heard.push_back({m.Code(), s->Value()});
        else if (auto* f = dynamic_cast<const CFSRefMessage*>(&m))
            heard.push_back({m.Code(), f->Value()});
    }
    bool Has(std::uint32_t code) const
    {
        for (const Heard& h : heard)
            if (h.code == code)
                return true;
        return false;
    }
};

template <class E, class F>
E Failure(F body)
{
    try {
        body();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "no exception of the module";
    return E(0, 0, 0, CString());
}

template <class F>
CStreamException StreamFailure(F body)
{
    try {
        body();
    } catch (const CStreamException& e) {
        return e;
    }
    ADD_FAILURE() << "no stream exception";
    return CStreamException(0, 0, 0);
}

TEST(CFileStreamBuffer, OpeningTellsWhatTheFileHolds)
{
    streamingtest::TempFolder dir;
    streamingtest::WriteFile(dir.Path("full"), "0123456789");
    streamingtest::WriteFile(dir.Path("empty"), "");
    struct Case {
        const char* name;
        std::uint8_t mode;
        bool dataReceived, dataSent, eof;
        std::uint32_t available;
    };
    const Case cases[] = {
        {"full", CFileStreamBuffer::kOpenRead, true, false, false, 10},
        {"empty", CFileStreamBuffer::kOpenRead, false, false, true, 0},
        {"full", CFileStreamBuffer::kOpenAppend, false, true, true, 0},
        {"full", CFileStreamBuffer::kOpenWrite, false, true, true, 0}, // emptied
    };
    for (const Case& c : cases) {
        CFSLocalFileRefWin ref(dir.Ref(c.name));
        CFileStreamBuffer buffer;
        Ear ear;
        buffer.AddListener(ear);
        buffer.Open(ref, c.mode);
        EXPECT_EQ(ear.Has(kMsgDataReceived), c.dataReceived) << c.name << int(c.mode);
        EXPECT_EQ(ear.Has(kMsgDataSent), c.dataSent) << c.name << int(c.mode);
        EXPECT_EQ(buffer.IsEOF(), c.eof) << c.name << int(c.mode);
        EXPECT_EQ(buffer.Available(), c.available) << c.name << int(c.mode);
    }
}

TEST(CFileStreamBuffer, AppendWritesAfterTheOldContents)
{
    streamingtest::TempFolder dir;
    streamingtest::WriteFile(dir.Path("f"), "old");
    CFSLocalFileRefWin ref(dir.Ref("f"));
    {
        CFileStreamBuffer buffer;
        buffer.Open(ref, CFileStreamBuffer::kOpenAppend);
        EXPECT_EQ(buffer.Write("new", 3), 3u);
    }
    EXPECT_EQ(streamingtest::ReadFile(dir.Path("f")), "oldnew");
}

TEST(CFileStreamBuffer, EndOfFileFollowsTheReads)
{
    streamingtest::TempFolder dir;
    streamingtest::WriteFile(dir.Path("f"), "abcd");
    CFSLocalFileRefWin ref(dir.Ref("f"));
    CFileStreamBuffer buffer;
    buffer.Open(ref, CFileStreamBuffer::kOpenRead);
    char out[8];
    EXPECT_EQ(buffer.Read(out, 4), 4u);
    EXPECT_FALSE(buffer.IsEOF()); // exactly the count, even at the end
    EXPECT_EQ(buffer.Read(out, 4), 0u);
    EXPECT_TRUE(buffer.IsEOF());
    EXPECT_TRUE(buffer.CanWrite());
    EXPECT_EQ(StreamFailure([&] { buffer.Write("x", 1); }).Operation(), 4);
}

TEST(CFileStreamBuffer, CloseAlwaysSaysWhetherAFileWasClosed)
{
    streamingtest::TempFolder dir;
    CFSLocalFileRefWin ref(dir.Ref("f"));
    CFileStreamBuffer buffer;
    Ear ear;
    buffer.AddListener(ear);
    buffer.Close();
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(ear.heard[0].code, kMsgDataClosed);
    EXPECT_FALSE(ear.heard[0].value);
    buffer.Open(ref, CFileStreamBuffer::kOpenWrite);
    ear.heard.clear();
    buffer.Close();
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_TRUE(ear.heard[0].value);
    EXPECT_FALSE(buffer.IsOpen());
}

TEST(CFileStreamBuffer, BadOpensFailWithOperation5)
{
    streamingtest::TempFolder dir;
    CFSLocalFileRefWin missing(dir.Ref("none"));
    CFileStreamBuffer buffer;
    CStreamException e = StreamFailure([&] { buffer.Open(missing, CFileStreamBuffer::kOpenRead); });
    EXPECT_EQ(e.Operation(), 5);
    EXPECT_EQ(e.Code(), 0x30000u);
    EXPECT_EQ(e.OSError(), std::uint32_t(std::errc::no_such_file_or_directory));
    for (std::uint8_t mode : {0, 4}) {
        CFSLocalFileRefWin ref(dir.Ref("x"));
        EXPECT_EQ(StreamFailure([&] { buffer.Open(ref, mode); }).Operation(), 5);
    }
    EXPECT_FALSE(fs::exists(dir.Path("x")));
}

TEST(CFSLocalFileRefWin, AnswersAreAskedOnceAndKept)
{
    streamingtest::TempFolder dir;
    streamingtest::WriteFile(dir.Path("clip.mov"), "12345");
    CFSLocalFileRefWin ref(dir.Ref("clip.mov"));
    Ear ear;
    ref.AddListener(&ear);
    EXPECT_EQ(Failure<CFSException>([&] { ref.GetSize(); }).Operation(), 17);
    ref.ResolveSize();
    EXPECT_EQ(ref.GetSize(), 5u);
    fs::remove(dir.Path("clip.mov"));
    ref.ResolveSize(); // known: the file is not asked again
    ASSERT_EQ(ear.heard.size(), 2u);
    EXPECT_EQ(ear.heard[1].code, kMsgSizeResolved);
    EXPECT_TRUE(ear.heard[1].value);
    std::unique_ptr<CFSRef> clone = ref.Clone();
    auto* copy = dynamic_cast<CFSLocalFileRefWin*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSize(), 5u);
    EXPECT_EQ(Failure<CFSException>([&] { copy->GetInStream(); }).Operation(), 13);
    EXPECT_TRUE(copy->IsEqual(ref));
}

TEST(CFSLocalFileRefWin, AttributesOfFilesFoldersAndNothing)
{
    streamingtest::TempFolder dir;
    streamingtest::WriteFile(dir.Path(".hidden"), "h");
    fs::create_directory(dir.Path("folder"));
    {
        CFSLocalFileRefWin ref(dir.Ref(".hidden"));
        ref.ResolveAttributes();
        EXPECT_FALSE(ref.GetAttributes().visible);
        EXPECT_TRUE(ref.GetAttributes().readable);
        EXPECT_TRUE(ref.GetAttributes().writable);
    }
    {
        CFSLocalFileRefWin ref(dir.Ref("folder"));
        Ear ear;
        ref.AddListener(&ear);
        ref.ResolveAttributes();
        ASSERT_EQ(ear.heard.size(), 1u);
        EXPECT_EQ(ear.heard[0].code, kMsgAttributesResolved);
        EXPECT_FALSE(ear.heard[0].value);
        EXPECT_EQ(Failure<CFSException>([&] { ref.GetAttributes(); }).Operation(), 7);
    }
    {
        CFSLocalFileRefWin ref(dir.Ref("none"));
        Ear ear;
        ref.AddListener(&ear);
        CFSException e = Failure<CFSException>([&] { ref.ResolveAttributes(); });
        EXPECT_EQ(e.Code(), 0x30000u);
        EXPECT_EQ(e.Operation(), 6);
        EXPECT_TRUE(ear.heard.empty());
    }
}

TEST(CFSLocalFileRefWin, DeletingAReadOnlyFileIsRefused)
{
    streamingtest::TempFolder dir;
    streamingtest::WriteFile(dir.Path("ro"), "x");
    fs::permissions(dir.Path("ro"), fs::perms::owner_write, fs::perm_options::remove);
    CFSLocalFileRefWin ref(dir.Ref("ro"));
    Ear ear;
    ref.AddListener(&ear);
    CFSException e = Failure<CFSException>([&] { ref.Delete(); });
    EXPECT_EQ(e.Code(), 0x30007u);
    EXPECT_EQ(e.Operation(), 11);
    EXPECT_TRUE(fs::exists(dir.Path("ro")));
    EXPECT_TRUE(ear.heard.empty());
    fs::permissions(dir.Path("ro"), fs::perms::owner_write, fs::perm_options::add);
    ref.Delete();
    EXPECT_FALSE(fs::exists(dir.Path("ro")));
    EXPECT_TRUE(ear.Has(kMsgFileDeleted));
}

TEST(CFSLocalFileRefWin, StreamsAreHeldOneOfEachKind)
{
    streamingtest::TempFolder dir;
    streamingtest::WriteFile(dir.Path("f"), "abc");
    CFSLocalFileRefWin ref(dir.Ref("f"));
    Ear ear;
    ref.AddListener(&ear);
    ref.OpenForRead();
    EXPECT_TRUE(ear.Has(kMsgInStreamOpened));
    CFSException e = Failure<CFSException>([&] { ref.OpenForRead(); });
    EXPECT_EQ(e.Code(), 3u);
    EXPECT_EQ(e.Operation(), 12);
    EXPECT_EQ(ref.GetInStream()->GetBuffer()->Available(), 3u);
    CFSLocalFileRefWin other(dir.Ref("g"));
    other.OpenForWrite();
    other.GetOutStream()->GetBuffer()->Write("zz", 2);
    EXPECT_EQ(Failure<CFSException>([&] { other.OpenForWrite(); }).Operation(), 14);
    EXPECT_EQ(Failure<CFSException>([&] { ref.GetOutStream(); }).Operation(), 15);
}

TEST(CFSLocalFileRefWin, MimeTypesByExtension)
{
    streamingtest::TempFolder dir;
    CFSLocalFileRefWin bare(dir.Ref("noextension"));
    Ear ear;
    bare.AddListener(&ear);
    bare.SetMimeType(CString("text/x-mine"));
    bare.ResolveMimeType();
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(ear.heard[0].code, kMsgTypeResolved);
    EXPECT_FALSE(ear.heard[0].value);
    EXPECT_EQ(Failure<CFSException>([&] { bare.GetMimeType(); }).Operation(), 19);
    CFSLocalFileRefWin dotted(CString("/a/dir.old/file"));
    dotted.ResolveMimeType();
    EXPECT_THROW(dotted.GetMimeType(), CFSException);
    if (fs::exists("/etc/mime.types")) {
        CFSLocalFileRefWin text(dir.Ref("notes.txt"));
        text.ResolveMimeType();
        EXPECT_EQ(text.GetMimeType(), CString("text/plain"));
    }
}

TEST(CFSLocalFileRefWin, ComparesByExactPath)
{
    CFSLocalFileRefWin a(CString("/x/A.mov")), b(CString("/x/a.mov")), a2(CString("/x/A.mov"));
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(a.IsEqual(a2));
    EXPECT_TRUE(a.IsLess(b));
    EXPECT_FALSE(b.IsLess(a));
    EXPECT_FALSE(a.IsFolder());
}

TEST(CFSLocalFileRefWin, TheCacheMessageAboutItselfIsAnswered)
{
    CFSLocalFileRefWin a(CString("/x/a")), other(CString("/x/b"));
    Ear ear;
    a.AddListener(&ear);
    CMemoryObjectCache::Instance().AddListener(&a);
    a.ListenToMessage(CMemoryObjectCache::Message(other, true));
    EXPECT_TRUE(ear.heard.empty());
    a.ListenToMessage(CMemoryObjectCache::Message(a, true));
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(ear.heard[0].code, kMsgCacheHandled);
    EXPECT_FALSE(CMemoryObjectCache::Instance().HasListener(&a));
    EXPECT_EQ(&CMemoryObjectCache::Instance(), &CMemoryObjectCache::Instance());
}

TEST(GetTempFolderPath, EndsInASlash)
{
    CString path = GetTempFolderPath();
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(path[path.Length() - 1], u'/');
}

} // namespace
