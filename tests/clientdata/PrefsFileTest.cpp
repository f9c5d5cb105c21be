/*
 * Writes the preferences file, reads it back and checks its bytes: a fixed record of 784 bytes,
 * then an optional tracker block, then an optional list of HTTP ids. Write and Read leave the
 * tracker block to hooks, which return its length and so decide where the id list starts. One
 * sample record with distinctive values serves most tests, some of which patch its encoded bytes
 * to imitate damage. The remaining tests cover the defaults used when no valid record is found and
 * a failed write, which must leave the old file as it was.
 */
#include "client/app/CHttpIDList.h"
#include "client/app/CMyPrefsFile.h"

#include "ClientDataFixture.h"
#include "framework/base/UPString.h"
#include "tests/support/PStringBytes.h"

namespace {

// Assembled byte by byte because some fields sit at odd offsets, such as 377, and so that the
// result does not depend on the byte order of the machine.
Uint32 LE32(const std::string& s, size_t at)
{
    return Uint32(Uint8(s[at])) | Uint32(Uint8(s[at + 1])) << 8 | Uint32(Uint8(s[at + 2])) << 16 |
           Uint32(Uint8(s[at + 3])) << 24;
}
Uint16 LE16(const std::string& s, size_t at)
{
    return Uint16(Uint8(s[at]) | Uint8(s[at + 1]) << 8);
}

// Stores a length byte followed by the characters, without a terminator. Nothing is checked, so
// the text must fit both the slot and one byte of length.
void SetText(Uint8* slot, const std::string& s)
{
    slot[0] = Uint8(s.size());
    memcpy(slot + 1, s.data(), s.size());
}

// The values differ from one another so that a field written at the wrong offset shows up.
// Multi-byte ones such as 0x1234 and 0x01020304 also reveal a wrong byte order, and the -5 checks
// that signs survive.
SMyPrefs Sample()
{
    SMyPrefs p;
    p.windowBits = kPrefsToolbarShown | kPrefsUsersShown;
    p.toolbarRect = {10, 20, 300, 400};
    p.tasksRect = {-5, 1, 6, 7};
    p.usersRect = {1, 2, 3, 4};
    p.publicChatRect = {5, 6, 7, 8};
    p.filesRect = {100, 101, 102, 103};
    p.adminRect = {200, 201, 202, 203};
    p.adminSplit = 40;
    p.adminColumns[0] = 30;
    p.adminColumns[1] = 70;
    p.articleColumns[4] = 9;
    p.usersColumns[0] = 55;
    p.serverColumn1 = 0x1234;
    p.serverColumn2 = 0x0102;
    p.soundFlags[0] = 0xFE;
    p.soundBits = kPrefsSoundOn | kPrefsSoundChatInvite;
    p.iconID = 128;
    p.uploadedBytes = 0x01020304;
    p.connectedSeconds = 99;
    p.options1 = kPrefsOptAutoResponse | kPrefsOptQueueTransfers;
    p.options2 = kPrefsOptLogMessages;
    p.options3 = kPrefsOptMagneticWindows | kPrefsOptTunnelHttp;
    p.options4 = kPrefsOptDontSaveCookies;
    p.filesLayout = kPrefsLayoutExplorer;
    p.newsLayout = kPrefsLayoutTree;
    SetText(p.userName, "Ada");
    SetText(p.autoResponse, "away");
    SetText(p.socksAddress, "fw.example:1081");
    SetText(p.reserved1, "r1");
    p.fonts[kPrefsFontNews] = SMyFontInfo{{0x1111, 0x2222, 0x3333}, {1, 2, 3}, 18};
    return p;
}

} // namespace

class PrefsFileTest : public ClientDataTest {};

TEST_F(PrefsFileTest, RoundTripWritesTheRecordAndTheBlocksAtTheirOffsets)
{
    CHttpIDList ids;
    ids.Add(P("MR-Product:1.9"));
    SMyPrefsTrackerHooks hooks;
    // Stands in for the tracker block with four bytes. The returned 4 moves the id list to offset
    // 788.
    hooks.writeTrackers = [](SFileRef* f, Uint32 offset) {
        UFileSys::Write(f, offset, "TRK!", 4);
        return Uint32(4);
    };
    CMyPrefsFile::Write(Sample(), &ids, &hooks);

    std::string s = ReadFile(DataPath("Mirolan Prefs"));
    // The record, four tracker bytes, six bytes in front of the ids, and one id as a length byte
    // with 14 characters: 809 in all.
    ASSERT_EQ(784u + 4 + 6 + 15, s.size());
    EXPECT_EQ(7, LE16(s, 0));
    EXPECT_EQ(0x21, Uint8(s[2]));
    EXPECT_EQ(10u, LE32(s, 4));
    EXPECT_EQ(400u, LE32(s, 16));
    EXPECT_EQ(Uint32(-5), LE32(s, 20));
    EXPECT_EQ(5u, LE32(s, 52));
    EXPECT_EQ(100u, LE32(s, 68));
    // The users window's rectangle is stored here, behind that of the files window at 68, so the
    // order in the file is not the order in which Sample sets the fields.
    EXPECT_EQ(1u, LE32(s, 84));
    EXPECT_EQ(0xFE, Uint8(s[164]));
    EXPECT_EQ(0x201u, LE32(s, 180));
    // The icon number is stored with all its bits inverted: 128 appears as 0xFF7F.
    EXPECT_EQ(Uint16(~128), LE16(s, 184));
    EXPECT_EQ(0x01020304u, LE32(s, 196));
    EXPECT_EQ(99u, LE32(s, 204));
    EXPECT_EQ(0x82, Uint8(s[212]));
    EXPECT_EQ(1, Uint8(s[213]));
    EXPECT_EQ(PStringBytes("away"_pstr), s.substr(216, 5));
    EXPECT_EQ(PStringBytes("Ada"_pstr), s.substr(344, 4));
    // The name's slot is 32 bytes, 344 to 375. "Ada" uses four of them, and the rest must be zero
    // instead of leftover memory.
    EXPECT_EQ(std::string(28, '\0'), s.substr(348, 28));
    EXPECT_EQ(200u, LE32(s, 377));
    EXPECT_EQ(40, Uint8(s[393]));
    EXPECT_EQ(70, Uint8(s[395]));
    EXPECT_EQ(12, LE16(s, 505 + 12));      // public chat: the default font
    EXPECT_EQ(0xFFFF, LE16(s, 505 + 6));
    // A font takes 14 bytes: two groups of three 16-bit values, then the size at +12. 533 is 505 +
    // 2 * 14, the third font.
    EXPECT_EQ(0x1111, LE16(s, 533));
    EXPECT_EQ(18, LE16(s, 533 + 12));
    EXPECT_EQ(PStringBytes("fw.example:1081"_pstr), s.substr(561, 16));
    EXPECT_EQ(PStringBytes("r1"_pstr), s.substr(689, 3));
    EXPECT_EQ(0x06, Uint8(s[753]));
    EXPECT_EQ(2, Uint8(s[754]));
    EXPECT_EQ(1, Uint8(s[755]));
    EXPECT_EQ(1, Uint8(s[756]));
    EXPECT_EQ(9, Uint8(s[770]));
    EXPECT_EQ(55, Uint8(s[771]));
    EXPECT_EQ(0x1234, LE16(s, 773));
    EXPECT_EQ(0x0102, LE16(s, 775));
    EXPECT_EQ(std::string(7, '\0'), s.substr(777, 7));
    EXPECT_EQ(std::string(109, '\0'), s.substr(396, 109));
    EXPECT_EQ("TRK!", s.substr(784, 4));
    // The length 21 is given because the literal contains zero bytes, at which a plain conversion
    // to a string would stop.
    EXPECT_EQ(std::string("\0\2\0\0\0\1\x0EMR-Product:1.9", 21), s.substr(788));

    SMyPrefs back;
    CHttpIDList ids2;
    Uint8 raw[784];
    // Reading hands the hook the offset behind the record and the two server column values from
    // it. The returned 4 again tells where the id list begins.
    hooks.readTrackers = [](SFileRef*, Uint32 offset, Uint16 c1, Uint16 c2) {
        EXPECT_EQ(784u, offset);
        EXPECT_EQ(0x1234, c1);
        EXPECT_EQ(0x0102, c2);
        return Uint32(4);
    };
    ASSERT_TRUE(CMyPrefsFile::Read(back, raw, &ids2, &hooks));
    // raw receives the record exactly as it is in the file, guard bytes included.
    EXPECT_EQ(s.substr(0, 784), Bytes(raw, 784));
    EXPECT_EQ(128, back.iconID);
    EXPECT_EQ(Sample().toolbarRect, back.toolbarRect);
    EXPECT_EQ(Sample().adminRect, back.adminRect);
    EXPECT_EQ("Ada", Str(back.userName));
    EXPECT_EQ("fw.example:1081", Str(back.socksAddress));
    // The address text already carries a port after its colon, so no separate one is set. A text
    // without a colon gets the default port, as a later test shows.
    EXPECT_EQ(0, back.socksPort);
    EXPECT_EQ(Sample().fonts[kPrefsFontNews], back.fonts[kPrefsFontNews]);
    EXPECT_EQ(0x82, back.options1);
    EXPECT_EQ(kPrefsLayoutExplorer, back.filesLayout);
    ASSERT_EQ(1u, ids2.GetList().GetCount());
    EXPECT_EQ("MR-Product:1.9", Str(static_cast<CPstr>(ids2.GetList().GetItem(1))));
}

TEST_F(PrefsFileTest, WritingTwiceDiffersOnlyInTheGuardBytes)
{
    // Without a list and hooks nothing follows the record, so the file is exactly 784 bytes long.
    CMyPrefsFile::Write(Sample(), nullptr, nullptr);
    std::string a = ReadFile(DataPath("Mirolan Prefs"));
    CMyPrefsFile::Write(Sample(), nullptr, nullptr);
    std::string b = ReadFile(DataPath("Mirolan Prefs"));
    ASSERT_EQ(784u, a.size());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); i++) {
        // Bytes 186 to 195 are the guard, right behind the icon number at 184. They may change
        // from one write to the next, so they are left out; everything else must be equal.
        if (i < 186 || i > 195) {
            EXPECT_EQ(a[i], b[i]) << i;
        }
    }
    EXPECT_FALSE(fs::exists(DataPath("Mirolan Prefs.tmp")));
}

TEST_F(PrefsFileTest, MissingOrOtherVersionGivesTheDefaults)
{
    // Three ways to have no usable record: no file at all, a file one byte short of 784, and a
    // file of full length with version 6 instead of 7.
    for (std::string content : {std::string(), std::string(783, '\0'), [] {
             std::string v6(784, '\0');
             v6[0] = 6;
             return v6;
         }()}) {
        // The empty content stands for the missing file and has to come first, before another
        // round has written one.
        if (!content.empty())
            WriteData("Mirolan Prefs", content);
        SMyPrefs p;
        int defaultTrackers = 0;
        SMyPrefsTrackerHooks hooks;
        hooks.addDefaultTrackers = [&] { defaultTrackers++; };
        Uint8 raw[784];
        // Filled with a pattern so that the checks on raw below prove that Read writes the default
        // record into it even when it returns false.
        memset(raw, 0xAA, sizeof raw);
        EXPECT_FALSE(CMyPrefsFile::Read(p, raw, nullptr, &hooks));
        EXPECT_EQ(1, defaultTrackers);
        EXPECT_EQ(414, p.iconID);
        EXPECT_EQ("unnamed", Str(p.userName));
        EXPECT_EQ(kPrefsLayoutTree, p.filesLayout);
        EXPECT_EQ(kPrefsLayoutExplorer, p.newsLayout);
        EXPECT_TRUE(p.options4 & kPrefsOptDontSaveCookies);
        EXPECT_TRUE(p.options1 & kPrefsOptShowJoinLeave);
        EXPECT_TRUE(p.options3 & kPrefsOptShowToolTips);
        EXPECT_EQ(0xFF, p.soundFlags[3]);
        EXPECT_EQ(0x2F, p.windowBits);
        EXPECT_EQ((SMyPrefsRect{64, 64, 560, 400}), p.toolbarRect);
        EXPECT_EQ((SMyPrefsRect{64, 340, 560, 460}), p.publicChatRect);
        std::string r = Bytes(raw, 784);
        EXPECT_EQ(0x2F, Uint8(r[2]));
        EXPECT_EQ(64u, LE32(r, 4));
        EXPECT_EQ(560u, LE32(r, 12));
        EXPECT_EQ(192u, LE32(r, 24));
        EXPECT_EQ(320u, LE32(r, 84));
        EXPECT_EQ(460u, LE32(r, 64));
        // The default record in raw has 0 where a stored file has its version 7.
        EXPECT_EQ(0, r[0]);
    }
}

TEST_F(PrefsFileTest, EditedGuardSmallFontsAndOversizedTextsAreTamed)
{
    Uint8 rec[784];
    CMyPrefsFile::EncodeRecord(Sample(), 1, 2, rec);
    // One changed guard bit makes the icon fall back to its default of 414. Only the icon depends
    // on the guard, so the record is still accepted.
    rec[192] ^= 1;                 // guard edited
    // The low byte and, below it, the high byte of the size. A font this small is replaced by the
    // default font as a whole, not just given another size.
    rec[505 + 12] = 4;             // public chat size 4
    rec[505 + 13] = 0;
    // The slot has room for 31 characters behind its length byte. Decoding must cut the length to
    // 31, or later readers of the name would run into the fields that follow.
    rec[344] = 200;                // user name claims more than its 31
    rec[216] = 255;                // automatic response beyond 127
    rec[561] = 128;
    // Fills the whole slot, so the length of 128 is cut to 127. With no colon anywhere in the
    // text, the port comes from kPrefsDefaultSocksPort.
    memset(rec + 562, 'a', 127);   // SOCKS text without a colon
    rec[689] = 40;
    SMyPrefs p;
    ASSERT_TRUE(CMyPrefsFile::DecodeRecord(rec, 784, p));
    EXPECT_EQ(414, p.iconID);
    EXPECT_EQ(SMyFontInfo(), p.fonts[kPrefsFontPublicChat]);
    EXPECT_EQ(31, p.userName[0]);
    EXPECT_EQ(127, p.autoResponse[0]);
    EXPECT_EQ(127, p.socksAddress[0]);
    EXPECT_EQ(kPrefsDefaultSocksPort, p.socksPort);
    EXPECT_EQ(31, p.reserved1[0]);
    EXPECT_EQ(Sample().uploadedBytes, p.uploadedBytes); // the rest loads normally

    // a name of 40 characters is stored cut to 31
    SMyPrefs q = Sample();
    q.userName[0] = 31;
    memset(q.userName + 1, 'n', 31);
    CMyPrefsFile::EncodeRecord(q, 0, 0, rec);
    EXPECT_EQ(31, rec[344]);
    // This is the first byte behind the slot: a name that fills all 31 places must not spill into
    // it.
    EXPECT_EQ(0, rec[376]);
}

TEST_F(PrefsFileTest, AFailedTrackerBlockGivesDefaultTrackersAndKeepsTheRecord)
{
    CMyPrefsFile::Write(Sample(), nullptr, nullptr);
    SMyPrefsTrackerHooks hooks;
    int defaults = 0;
    // The return type is spelled out because the body only fails and returns nothing; the lambda
    // would otherwise be deduced as void and not fit the hook.
    hooks.readTrackers = [](SFileRef*, Uint32, Uint16, Uint16) -> Uint32 { Fail(kErrorClassGeneral, kErrorCorruptData); };
    hooks.addDefaultTrackers = [&] { defaults++; };
    SMyPrefs p;
    // The record counts as read, hence true, although the tracker block behind it failed. Only the
    // trackers are replaced by defaults.
    EXPECT_TRUE(CMyPrefsFile::Read(p, nullptr, nullptr, &hooks));
    EXPECT_EQ(1, defaults);
    EXPECT_EQ("Ada", Str(p.userName));
}

TEST_F(PrefsFileTest, AFailedWriteIsReportedAndTheOldFileStays)
{
    CMyPrefsFile::Write(Sample(), nullptr, nullptr);
    std::string before = ReadFile(DataPath("Mirolan Prefs"));
    // a folder in the temporary file's place makes the write fail
    fs::create_directory(DataPath("Mirolan Prefs.tmp"));
    // With something inside, the folder cannot be removed like an empty one to make way for the
    // temporary file.
    fs::create_directory(DataPath("Mirolan Prefs.tmp/x"));
    // Default preferences differ from the sample, so the comparison below would notice if any of
    // them had reached the old file.
    EXPECT_THROW(CMyPrefsFile::Write(SMyPrefs(), nullptr, nullptr), SError);
    EXPECT_EQ(before, ReadFile(DataPath("Mirolan Prefs")));

    // no folder to write into at all
    fs::remove_all(root + "/Data");
    WriteFile(root + "/Data", "not a folder");
    EXPECT_THROW(CMyPrefsFile::Write(Sample(), nullptr, nullptr), SError);
}
