// The icons of server items: the file type table and the folder names.
#include "client/views/MyFileTypeIcon.h"

#include <gtest/gtest.h>

#include <cstring>

// Each table row is an expectation of its own, so one wrong icon does not hide the rows after it.
TEST(FileTypeIconTest, TypesAndFolderNames)
{
    // All four bytes must match: "TEXT" gives 404, while "text" and a "ZIP" ending in a zero byte
    // fall to 400.
    const struct {
        const char* type;
        Int16 icon;
    } types[] = {
        {"fldr", 401}, {"MRft", 402}, {"SITD", 403}, {"TEXT", 404}, {"ttro", 405}, {"JPEG", 406}, {"DEXE", 407},
        {"MRtb", 408}, {"SegN", 409}, {"alis", 422}, {"rohd", 423}, {"mp3!", 424}, {"VfW ", 425}, {"ZIP ", 426},
        {"SWFL", 427}, {"text", 400}, {"ZIP\0", 400}, {"\0\0\0\0", 400},
    };
    for (const auto& t : types) {
        const Uint8* b = reinterpret_cast<const Uint8*>(t.type);
        // The first character lands in the highest byte, so "TEXT" becomes 0x54455854.
        const Uint32 code = Uint32(b[0]) << 24 | Uint32(b[1]) << 16 | Uint32(b[2]) << 8 | b[3];
        EXPECT_EQ(t.icon, GetFileTypeIcon(code)) << std::string(t.type, 4);
    }
    // Letter case and place in the name do not matter, but the spacing does: "dropbox" misses.
    const struct {
        const char* name;
        Int16 icon;
    } folders[] = {
        {"Uploads", 421}, {"my UPLOAD area", 421}, {"Drop Box", 421}, {"dRoP bOx", 421},
        {"dropbox", 401}, {"Up load", 401}, {"", 401}, {"Docs", 401},
    };
    for (const auto& f : folders)
        EXPECT_EQ(f.icon, GetFolderIcon(f.name, Uint32(std::strlen(f.name)))) << f.name;
}
