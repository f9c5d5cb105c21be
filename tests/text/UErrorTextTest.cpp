/*
 * Tests how an error becomes text: the message for its class and code, the ID line, and the alert
 * that joins the two. Messages come from built-in texts or from 'EMSG' items, which are taken from
 * the built data file or made by TextItem and put in the search chain through CMemoryRez. Alerts
 * are caught by SCaptured, read back from the debug log, or captured from stderr when no alert
 * proc is set.
 */
#include "framework/base/UErrorText.h"
#include "framework/base/URez.h"

#include "platform/system.h"
#include "tests/text/RezTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace rez_test;

namespace {

// The string is built from the returned length, so nothing here depends on a terminator. A size
// above 300 would overrun the buffer.
std::string Message(const SError& e, Uint32 size = 255)
{
    char buffer[300];
    return std::string(buffer, UError::GetMessage(e, buffer, size));
}

std::string IdText(const SError& e)
{
    char buffer[200];
    return std::string(buffer, UError::GetIdText(e, buffer, sizeof buffer));
}

SError Error(Int16 errClass, Int16 code)
{
    SError e;
    e.Init(errClass, code);
    return e;
}

// An 'EMSG' item of (code, text) pairs, in the order given.
std::string TextItem(const std::vector<std::pair<Uint32, std::string>>& texts)
{
    // Twelve header bytes, so the count that follows sits at offset 12; the damaged items below
    // rely on this.
    std::vector<Uint8> b = {'I', 'V', 'A', '1', 0, 0, 0, 0, 0, 0, 0, 0};
    Put32(b, Uint32(texts.size()));
    Uint32 offset = 0;
    for (const auto& t : texts) {
        Put32(b, t.first);
        Put32(b, offset);
        offset += Uint32(t.second.size());
    }
    // A closing entry holds the total text length, so the last text's end can be found like the
    // others', from the offset of the entry after it.
    Put32(b, 0);
    Put32(b, offset);
    for (const auto& t : texts)
        b.insert(b.end(), t.second.begin(), t.second.end());
    return std::string(b.begin(), b.end());
}

TEST(UErrorText, BuiltInTextsWithoutAnyItem)
{
    EXPECT_EQ(Message(Error(3, 101)), "Not enough memory.  Try closing windows.");
    EXPECT_EQ(Message(Error(4, 103)), "An unknown error has occured.");
    // The limit cuts the text at exactly 10 characters.
    EXPECT_EQ(Message(Error(4, 103), 10), "An unknown");
    char b[1] = {'*'};
    EXPECT_EQ(UError::GetMessage(Error(4, 103), b, 0), 0u);
}

TEST(UErrorText, TextsFromTheDataFile)
{
    // In the search chain only while rez lives, so the other tests do not see these texts.
    CMemoryRez rez(ReadFile(DataFilePath()), true);
    EXPECT_EQ(Message(Error(8, 104)), "The server refused the connection.  It may not be running, or the port may be wrong.");
    EXPECT_EQ(Message(Error(4, 117)), "Access to the file or folder was denied.");
    EXPECT_EQ(Message(Error(6, 102)), "The program's data file is damaged.");
    EXPECT_EQ(Message(Error(8, 5)), "An unknown error has occured.");
    EXPECT_EQ(Message(Error(2, 1)), "An unknown error has occured.");
}

TEST(UErrorText, LookupInItems)
{
    // Codes ascend with gaps, so the lookups below can probe both ends, a middle entry and codes
    // just outside the range.
    std::string item = TextItem({{100, "hundred"}, {105, "one-o-five"}, {200, "two hundred"}, {300, "three hundred"}});
    auto look = [&](const std::string& it, Uint32 code) {
        char b[64];
        return std::string(b, UError::LookupText(it.data(), Uint32(it.size()), code, b, sizeof b));
    };
    EXPECT_EQ(look(item, 99), "");
    EXPECT_EQ(look(item, 100), "hundred");
    EXPECT_EQ(look(item, 105), "one-o-five");
    EXPECT_EQ(look(item, 300), "three hundred");
    EXPECT_EQ(look(item, 301), "");
    EXPECT_EQ(look(item, 0), "");
    std::string one = TextItem({{7, "seven"}});
    EXPECT_EQ(look(one, 7), "seven");
    EXPECT_EQ(look(one, 8), "");

    // "three hundred" has 13 characters and 10 remain, while the closing offset still counts 13.
    // The texts before it are whole and must still be found.
    std::string cut = item.substr(0, item.size() - 3); // last text runs past the end
    EXPECT_EQ(look(cut, 300), "");
    EXPECT_EQ(look(cut, 200), "two hundred");
    std::string badMagic = item;
    badMagic[0] = 'X';
    EXPECT_EQ(look(badMagic, 100), "");
    std::string hugeCount = item;
    // The count is big-endian, so its first byte turns 4 into 0x01000004, far more entries than
    // the item has bytes for.
    hugeCount[12] = 1; // n >= 2^24
    EXPECT_EQ(look(hugeCount, 100), "");
    // Header and count take 16 bytes; the 14 left hold one whole entry of the five and part of the
    // second.
    std::string tooShort = item.substr(0, 30);
    EXPECT_EQ(look(tooShort, 100), "");

    // A damaged item in the chain falls back to the built-in text.
    CMemoryRez rez(MakeFile({{kErrorTextType, 4, cut}}), true);
    // The item's id, 4, is the error class it serves. Only the damaged entry falls back; code 200
    // still reads from the same item.
    EXPECT_EQ(Message(Error(4, 300)), "An unknown error has occured.");
    EXPECT_EQ(Message(Error(4, 200)), "two hundred");
}

TEST(UErrorText, IdLineForms)
{
    SError e = Error(8, 103);
    EXPECT_EQ(IdText(e), "ID 8/103");
    e.osError = 110;
    EXPECT_EQ(IdText(e), "ID 8/103 [110]");
    e.file = "CMyTask.cpp";
    e.line = 42;
    EXPECT_EQ(IdText(e), "ID 8/103 [110] @ CMyTask.cpp #42");
    // The bracketed number goes when osError is zero, while the source place stays.
    e.osError = 0;
    EXPECT_EQ(IdText(e), "ID 8/103 @ CMyTask.cpp #42");
    e.errClass = -1;
    e.code = -2;
    e.file = "";
    EXPECT_EQ(IdText(e), "ID -1/-2");
}

// Proc gets no context argument, so what it receives is kept in static strings that outlast each
// alert and must be cleared between checks.
struct SCaptured {
    static inline std::string caption, text;
    static void Proc(const char* c, const Uint8* t, Uint32 n)
    {
        caption = c;
        text.assign(reinterpret_cast<const char*>(t), n);
    }
};

TEST(UErrorText, AlertShowsMessageAndIdUnlessSilent)
{
    UError::SetAlertProc(SCaptured::Proc);
    SCaptured::text.clear();
    UError::Alert(Error(3, 101));
    EXPECT_EQ(SCaptured::caption, "ERROR");
    EXPECT_EQ(SCaptured::text, "Not enough memory.  Try closing windows.\r\rID 3/101");

    // Without this the first alert's text would remain, and an empty result could not show that
    // nothing was delivered.
    SCaptured::text.clear();
    SError silent;
    // The last argument, 1, makes the error silent; the placed error below passes 0 and is shown.
    silent.InitFull(8, 100, nullptr, 0, 0, 1);
    UError::Alert(silent);
    EXPECT_EQ(SCaptured::text, "");
    UError::SetAlertProc(nullptr);

    // The source place goes to the debug log beside the program, never to the user.
    UError::SetAlertProc(SCaptured::Proc);
    const std::string log = platform::system::ExecutablePath().substr(
                                0, platform::system::ExecutablePath().rfind('/') + 1) + "debuglog.txt";
    // Opening at the end makes tellg the file size; a log that does not exist yet counts as 0.
    const auto logSize = [&] {
        std::ifstream in(log, std::ios::binary | std::ios::ate);
        return in ? std::streamoff(in.tellg()) : std::streamoff(0);
    };
    // The log may already hold earlier lines, so only what is appended past this point is
    // compared.
    const std::streamoff before = logSize();
    SError placed;
    placed.InitFull(4, 103, "/build/framework/base/UFileSysAccess.cpp", 165, 0, 0);
    placed.osError = 28;
    UError::Alert(placed);
    EXPECT_EQ(SCaptured::text, "An unknown error has occured.\r\rID 4/103 [28]");
    std::ifstream in(log, std::ios::binary);
    std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // substr throws when its start lies past the end, so a log that shrank must stop the test
    // here.
    ASSERT_GE(std::streamoff(logged.size()), before);
    EXPECT_EQ(logged.substr(size_t(before)), "ID 4/103 [28] @ /build/framework/base/UFileSysAccess.cpp #165\r");
    UError::SetAlertProc(nullptr);

    // With no alert proc the alert goes to stderr, the caption in front and line feeds in place of
    // the carriage returns.
    testing::internal::CaptureStderr();
    UError::Alert(Error(4, 103));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: An unknown error has occured.\n\nID 4/103\n");
}

} // namespace
