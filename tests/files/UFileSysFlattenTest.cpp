/*
 * Checks the flattened form of a file, a byte stream with a file header followed by forks, in both
 * directions. Small builders put together the expected bytes by hand, so the streams do not depend
 * on the code under test. Sending goes through StartFlatten or SetFlattenResume, then
 * ProcessFlatten until it answers 0, then Close. Receiving goes through StartUnflatten or
 * StartUnflattenResume, then ProcessUnflatten for the arriving pieces, then StopTransfer. The
 * transfer state hangs on the file reference, so one reference serves one transfer at a time, and
 * results must not depend on how the stream is cut into pieces.
 */
#include "FileTestSupport.h"

namespace {

// Numbers in the stream are stored high byte first: 145 becomes the bytes 0 and 145.
std::string Be16(Uint32 v) { return std::string{char(v >> 8), char(v)}; }
std::string Be32(Uint32 v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Zeros(size_t n) { return std::string(n, '\0'); }

// The header takes 4 + 2 + 16 + 2 = 24 bytes. Magic, version and fork count can be set, so that
// tests can build streams that must be refused.
std::string FileHeader(Uint32 forks = 2, const std::string& magic = "FILP", Uint32 version = 1)
{
    return magic + Be16(version) + Zeros(16) + Be16(forks);
}

// A fork is a 16-byte header, with the data size in its last four bytes, followed by the data
// itself.
std::string Fork(const std::string& type, const std::string& data, Uint32 compression = 0)
{
    return type + Be32(compression) + Be32(0) + Be32(Uint32(data.size())) + data;
}

// The fixed fields up to the name take 72 bytes and two more follow it, so the result is 74 bytes
// plus the name.
std::string Info(const std::string& name)
{
    return "MWIN" + std::string("TEXT") + "ttxt" + Zeros(58) + Be16(Uint32(name.size())) + name + Be16(0);
}

class Flatten : public TempFolderTest {
protected:
    // A call that fills less than the buffer marks the end. When the piece size divides the stream
    // evenly, the last full piece is followed by a call that answers 0.
    std::string FlattenAll(SFileRef* ref, Uint32 piece)
    {
        std::string out;
        std::vector<char> buffer(piece);
        for (;;) {
            Uint32 n = UFileSys::ProcessFlatten(ref, buffer.data(), piece);
            out.append(buffer.data(), n);
            if (n < piece)
                break;
        }
        // Asking again after the end must keep answering 0, not start over or throw.
        EXPECT_EQ(UFileSys::ProcessFlatten(ref, buffer.data(), piece), 0u);
        return out;
    }

    // Feeds the stream in pieces into a new empty file and answers its bytes.
    std::string Unflatten(const std::string& stream, size_t piece, const std::string& name = "out")
    {
        // StartUnflatten needs a file that exists. It does not create one, and a missing file
        // gives 4/103.
        WriteFile(Path(name), "");
        StFileRef ref(RefTo(Path(name)));
        UFileSys::StartUnflatten(ref.Get());
        for (size_t pos = 0; pos < stream.size(); pos += piece) {
            size_t n = std::min(piece, stream.size() - pos);
            EXPECT_TRUE(UFileSys::ProcessUnflatten(ref.Get(), stream.data() + pos, Uint32(n)));
        }
        EXPECT_TRUE(UFileSys::IsUnflattenComplete(ref.Get()));
        // The transfer is stopped before the file is read back, so that the file is closed by
        // then.
        UFileSys::StopTransfer(ref.Get());
        EXPECT_EQ(ref->file, -1);
        return ReadFile(Path(name));
    }
};

TEST_F(Flatten, TenByteFileFlattensToTheExactStream)
{
    WriteFile(Path("a.txt"), "0123456789");
    std::string expected = FileHeader() + Fork("INFO", Info("a.txt")) + Fork("DATA", "0123456789");
    // 24 for the file header, 16 + 79 for INFO with a five-letter name, and 16 + 10 for DATA make
    // 145.
    ASSERT_EQ(expected.size(), 145u);
    // The sizes cover single bytes, pieces that straddle the headers, exactly the whole stream,
    // and a buffer larger than the stream.
    for (Uint32 piece : {1u, 7u, 145u, 4096u}) {
        StFileRef ref(RefTo(Path("a.txt")));
        UFileSys::StartFlatten(ref.Get());
        EXPECT_TRUE(UFileSys::IsFlattening(ref.Get()));
        EXPECT_EQ(UFileSys::GetFlattenSize(ref.Get()), 145u);
        EXPECT_EQ(FlattenAll(ref.Get(), piece), expected) << piece;
        // Having sent everything does not end the transfer: the reference stays busy until Close.
        EXPECT_SERROR(UFileSys::StartFlatten(ref.Get()), 1, 3);
        UFileSys::Close(ref.Get());
        EXPECT_FALSE(UFileSys::IsFlattening(ref.Get()));
        EXPECT_SERROR(UFileSys::ProcessFlatten(ref.Get(), nullptr, 1), 1, 3);
    }
    EXPECT_FALSE(UFileSys::IsFlattening(nullptr));
}

TEST_F(Flatten, LongNamesAreCutTo63)
{
    std::string name = std::string(76, 'n') + ".txt";
    WriteFile(Path(name), "");
    StFileRef ref(RefTo(Path(name)));
    UFileSys::StartFlatten(ref.Get());
    std::string stream = FlattenAll(ref.Get(), 1000);
    // INFO data starts at 24 + 16 = 40. The name is cut at its end, so the ".txt" is lost and 63
    // times 'n' remains.
    EXPECT_EQ(stream.substr(40, 74 + 63), Info(name.substr(0, 63)).substr(0, 74 + 63));
    // An empty file still sends a DATA fork, which is the last 16 here: its header without data.
    EXPECT_EQ(UFileSys::GetFlattenSize(ref.Get()), 24u + 16 + 74 + 63 + 16);
}

TEST_F(Flatten, ResumeRecordSendsOnlyTheMissingBytes)
{
    WriteFile(Path("a.txt"), "0123456789");
    // The record has a 42-byte head and one 16-byte entry, 58 in all, although the count says 2 by
    // default. The offset tells how many DATA bytes the receiver already has.
    auto resume = [](Uint32 offset, Uint32 count = 2) {
        return "RFLT" + Be16(1) + Zeros(34) + Be16(count) + "DATA" + Be32(offset) + Zeros(8);
    };
    StFileRef ref(RefTo(Path("a.txt")));
    std::string r = resume(4);
    // This starts the transfer itself, taking the place of StartFlatten.
    UFileSys::SetFlattenResume(ref.Get(), r.data(), Uint32(r.size()));
    EXPECT_EQ(UFileSys::GetFlattenSize(ref.Get()), 141u);
    std::string stream = FlattenAll(ref.Get(), 3);
    // DATA begins at 24 + 16 + 79 = 119. Its header announces the 6 bytes that are sent, not the
    // file's 10.
    EXPECT_EQ(stream.substr(119), Fork("DATA", "456789"));
    UFileSys::Close(ref.Get());

    r = resume(10);
    UFileSys::SetFlattenResume(ref.Get(), r.data(), Uint32(r.size()));
    // With all 10 bytes already there, 145 - 10 = 135 remain: the headers and INFO are sent even
    // so.
    EXPECT_EQ(UFileSys::GetFlattenSize(ref.Get()), 135u);
    UFileSys::Close(ref.Get());

    // a count promising more entries than the record holds reads only what is there
    r = resume(6, 500);
    UFileSys::SetFlattenResume(ref.Get(), r.data(), Uint32(r.size()));
    EXPECT_EQ(UFileSys::GetFlattenSize(ref.Get()), 139u);
    UFileSys::Close(ref.Get());
    // 50 bytes hold the head and 8 of the entry's 16. Without a usable offset, the whole file is
    // sent.
    r = resume(6).substr(0, 50);   // the entry is cut: not read
    UFileSys::SetFlattenResume(ref.Get(), r.data(), Uint32(r.size()));
    EXPECT_EQ(UFileSys::GetFlattenSize(ref.Get()), 145u);
    UFileSys::Close(ref.Get());

    // A record one byte short of its 42-byte head gives 2, a wrong magic 8 and a wrong version 7.
    // The file must not be left open after any of them.
    struct Bad { std::string record; Int16 code; } bad[] = {
        {resume(4).substr(0, 41), 2}, {"RFLX" + resume(4).substr(4), 8}, {"RFLT" + Be16(2) + resume(4).substr(6), 7},
    };
    for (const Bad& b : bad) {
        EXPECT_SERROR(UFileSys::SetFlattenResume(ref.Get(), b.record.data(), Uint32(b.record.size())), 1, b.code);
        EXPECT_EQ(ref->file, -1);
    }
}

TEST_F(Flatten, UnflattenInAnyPieceSize)
{
    std::string data(10000, '\0');
    for (size_t i = 0; i < data.size(); i++)
        data[i] = char(i * 31);
    std::string stream = FileHeader() + Fork("INFO", Info("x.bin")) + Fork("DATA", data);
    // Small pieces cut through the 24-byte and 16-byte headers, so a header has to be gathered
    // over several calls.
    for (size_t piece : {size_t(1), size_t(7), size_t(145), stream.size()})
        EXPECT_EQ(Unflatten(stream, piece), data) << piece;

    // an oversized INFO is retained in part and skipped
    std::string bigInfo = FileHeader() + Fork("INFO", std::string(600, 'i')) + Fork("DATA", "after");
    EXPECT_EQ(Unflatten(bigInfo, 64), "after");
    // A DATA fork of size 0 has no bytes to wait for, and the stream must still count as complete.
    std::string emptyData = FileHeader() + Fork("INFO", Info("e")) + Fork("DATA", "");
    EXPECT_EQ(Unflatten(emptyData, 3), "");
}

// The announced fork count must have no influence: a count of 0 may not stop the transfer early,
// nor may 65,535 keep it waiting. Forks other than DATA leave no bytes in the file, wherever they
// stand.
TEST_F(Flatten, ForksFollowEachOtherWhateverTheHeaderAnnounces)
{
    std::string info = Fork("INFO", Info("x"));
    std::string data = Fork("DATA", "the data");
    std::string other = Fork("MACR", std::string(20, 'm'));
    struct Layout { const char* label; std::string forks; } layouts[] = {
        {"INFO, DATA", info + data},
        {"DATA, INFO", data + info},
        {"INFO, other, DATA", info + other + data},
        {"INFO, DATA, other", info + data + other},
    };
    for (Uint32 announced : {0u, 1u, 2u, 3u, 0xFFFFu}) {
        for (const Layout& l : layouts) {
            for (size_t piece : {size_t(1), size_t(5), size_t(1000)}) {
                WriteFile(Path("out"), "");
                StFileRef ref(RefTo(Path("out")));
                UFileSys::StartUnflatten(ref.Get());
                std::string stream = FileHeader(announced) + l.forks;
                for (size_t pos = 0; pos < stream.size(); pos += piece)
                    UFileSys::ProcessUnflatten(ref.Get(), stream.data() + pos,
                                               Uint32(std::min(piece, stream.size() - pos)));
                EXPECT_TRUE(UFileSys::IsUnflattenDataComplete(ref.Get())) << l.label << " " << announced;
                UFileSys::StopTransfer(ref.Get());
                EXPECT_EQ(ReadFile(Path("out")), "the data") << l.label << " " << announced;
            }
        }
    }
}

// Two questions are kept apart. IsUnflattenComplete asks whether the stream stopped on a boundary
// after the file header, and IsUnflattenDataComplete also wants a finished DATA fork. The eight
// bytes of "trailing" are half a fork header, so they undo both answers even though the data has
// arrived.
TEST_F(Flatten, StreamsThatStopShortAreNotComplete)
{
    std::string info = Fork("INFO", Info("x"));
    std::string data = Fork("DATA", "the data");
    struct Case { const char* label; std::string stream; bool complete; bool dataComplete; } cases[] = {
        {"nothing", "", false, false},
        {"half a file header", FileHeader().substr(0, 10), false, false},
        {"file header alone", FileHeader(), true, false},
        {"INFO alone", FileHeader() + info, true, false},
        {"cut inside the DATA fork", FileHeader() + info + data.substr(0, data.size() - 1), false, false},
        {"cut inside a fork header after DATA", FileHeader() + info + data + "trailing", false, false},
        {"whole", FileHeader() + info + data, true, true},
    };
    for (const Case& c : cases) {
        WriteFile(Path("out"), "");
        StFileRef ref(RefTo(Path("out")));
        UFileSys::StartUnflatten(ref.Get());
        UFileSys::ProcessUnflatten(ref.Get(), c.stream.data(), Uint32(c.stream.size()));
        EXPECT_EQ(UFileSys::IsUnflattenComplete(ref.Get()), c.complete) << c.label;
        EXPECT_EQ(UFileSys::IsUnflattenDataComplete(ref.Get()), c.dataComplete) << c.label;
        UFileSys::StopTransfer(ref.Get());
    }
}

// Plays both sides of an interrupted transfer: the receiver's record tells the sender where to go
// on, and the rest is added behind the first 1,000 bytes.
TEST_F(Flatten, RoundTripWithResume)
{
    std::string data(70000, 'q');
    // Mixing in i >> 8 makes neighbouring 256-byte blocks differ, so data joined at the wrong
    // offset would not compare equal.
    for (size_t i = 0; i < data.size(); i++)
        data[i] = char(i ^ (i >> 8));
    WriteFile(Path("source.dat"), data);
    WriteFile(Path("partial.mpf"), data.substr(0, 1000));

    StFileRef partial(RefTo(Path("partial.mpf")));
    StHandle record(UFileSys::StartUnflattenResume(partial.Get()));
    ASSERT_EQ(UMemory::GetHandleSize(record.Get()), 58u);
    std::string recordBytes;
    {
        StHandleLocker lock(record.Get());
        // The bytes are copied out so that the handle need not stay locked during the transfer.
        recordBytes.assign(reinterpret_cast<const char*>(lock.Data()), 58);
    }
    EXPECT_EQ(recordBytes, "RFLT" + Be16(1) + Zeros(34) + Be16(2) + "DATA" + Be32(1000) + Zeros(8));

    StFileRef source(RefTo(Path("source.dat")));
    UFileSys::SetFlattenResume(source.Get(), recordBytes.data(), 58);
    char buffer[4096];
    Uint32 sent = 0;
    while (Uint32 n = UFileSys::ProcessFlatten(source.Get(), buffer, sizeof buffer)) {
        UFileSys::ProcessUnflatten(partial.Get(), buffer, n);
        sent += n;
    }
    // Here that is 24 + 16 + 84 + 16 for headers and INFO, plus 69,000 bytes of data: 69,140.
    EXPECT_EQ(sent, UFileSys::GetFlattenSize(source.Get()));
    EXPECT_TRUE(UFileSys::IsUnflattenComplete(partial.Get()));
    UFileSys::StopTransfer(partial.Get());
    UFileSys::Close(source.Get());
    EXPECT_EQ(ReadFile(Path("partial.mpf")), data);
}

TEST_F(Flatten, DamagedStreamsGiveTheirErrors)
{
    std::string good = FileHeader() + Fork("INFO", Info("a")) + Fork("DATA", "payload");
    // The last field is what the file must hold after the error. Bytes that arrived before the
    // damage stay, and nothing from the refused fork is written.
    struct Case { const char* label; std::string stream; Int16 code; std::string written; } cases[] = {
        {"wrong magic", FileHeader(2, "FILX") + Fork("DATA", "x"), 8, ""},
        {"wrong version", FileHeader(2, "FILP", 2) + Fork("DATA", "x"), 7, ""},
        {"compressed fork", FileHeader() + Fork("DATA", "abc") + Fork("INFO", "i", 1), 8, "abc"},
        {"second DATA fork", FileHeader(3) + Fork("DATA", "first") + Fork("DATA", "SECOND"), 8, "first"},
        {"second DATA fork, header says 2", good + Fork("DATA", "SECOND"), 8, "payload"},
        {"second DATA fork, header says 0", FileHeader(0) + Fork("DATA", "first") + Fork("DATA", "2nd"), 8, "first"},
        {"compressed fork after the announced ones", good + Fork("MACR", "m", 1), 8, "payload"},
    };
    for (const Case& c : cases) {
        // Byte by byte and all at once must end in the same error and leave the same file.
        for (size_t piece : {size_t(1), c.stream.size()}) {
            WriteFile(Path("out"), "");
            StFileRef ref(RefTo(Path("out")));
            UFileSys::StartUnflatten(ref.Get());
            try {
                for (size_t pos = 0; pos < c.stream.size(); pos += piece)
                    UFileSys::ProcessUnflatten(ref.Get(), c.stream.data() + pos,
                                               Uint32(std::min(piece, c.stream.size() - pos)));
                ADD_FAILURE() << c.label << " was accepted";
            } catch (const SError& e) {
                EXPECT_EQ(e.errClass, 1) << c.label;
                EXPECT_EQ(e.code, c.code) << c.label;
            }
            UFileSys::StopTransfer(ref.Get());
            EXPECT_EQ(ReadFile(Path("out")), c.written) << c.label << " piece " << piece;
        }
    }
}

TEST_F(Flatten, ResumedDataThatWouldPassFourGigabytesIsRefused)
{
    WriteFile(Path("part"), "0123456789");
    StFileRef ref(RefTo(Path("part")));
    StHandle record(UFileSys::StartUnflattenResume(ref.Get()));
    // The fork header is built by hand because Fork() would write the true size. 10 bytes present
    // plus 0xFFFFFFF9 makes 2^32 + 3, and the error has to come before the "x" is written.
    std::string stream = FileHeader() + "DATA" + Be32(0) + Be32(0) + Be32(0xFFFFFFF9) + "x";
    EXPECT_SERROR(UFileSys::ProcessUnflatten(ref.Get(), stream.data(), Uint32(stream.size())), 1, 8);
    UFileSys::StopTransfer(ref.Get());
    EXPECT_EQ(ReadFile(Path("part")), "0123456789");
}

TEST_F(Flatten, StatesAndArguments)
{
    WriteFile(Path("f"), "");
    StFileRef ref(RefTo(Path("f")));
    EXPECT_SERROR(UFileSys::ProcessUnflatten(ref.Get(), "x", 1), 1, 3);
    EXPECT_SERROR(UFileSys::GetFlattenSize(ref.Get()), 1, 3);
    EXPECT_SERROR(UFileSys::StartFlatten(nullptr), 1, 2);
    UFileSys::StartUnflatten(ref.Get());
    // An empty piece is answered with false and is no error while a transfer is running.
    EXPECT_FALSE(UFileSys::ProcessUnflatten(ref.Get(), "x", 0));
    EXPECT_SERROR(UFileSys::StartUnflatten(ref.Get()), 1, 3);
    UFileSys::StopTransfer(ref.Get());
    UFileSys::StopTransfer(nullptr);
    StFileRef missing(RefTo(Path("missing")));
    // A failed start must leave no transfer state on the reference, which the null pointers show.
    EXPECT_SERROR(UFileSys::StartUnflatten(missing.Get()), 4, 103);
    EXPECT_EQ(missing->unflatten, nullptr);
    EXPECT_SERROR(UFileSys::StartFlatten(missing.Get()), 4, 103);
    EXPECT_EQ(missing->flatten, nullptr);

    // a file that shrinks while it is sent ends the transfer with an error
    WriteFile(Path("shrinks"), std::string(100, 's'));
    StFileRef shrinking(RefTo(Path("shrinks")));
    UFileSys::StartFlatten(shrinking.Get());
    // The size of 100 was taken at the start, so the stream still promises bytes that are gone.
    fs::resize_file(Path("shrinks"), 10);
    char buffer[256];
    // The full stream would be 137 + 100 = 237 bytes, so one call with 256 bytes of room reaches
    // the missing part.
    EXPECT_SERROR(UFileSys::ProcessFlatten(shrinking.Get(), buffer, sizeof buffer), 1, 9);
}

} // namespace
