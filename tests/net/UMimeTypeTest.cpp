/*
 * Checks the lookups between file extensions, MIME types and four-character type codes, and the
 * one that reads a host's table before the built-in one. The tests are tables of inputs and
 * expected results, in which a miss yields a fixed default instead of an error.
 */
#include "framework/net/UMimeType.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string Pstr(const std::string& s)
{
    return std::string(1, char(s.size())) + s;
}

// The buffer is gone when this returns, so the result must not point into the name.
const char* FromName(const std::string& name)
{
    std::string p = Pstr(name);
    return UMimeType::FromFileName(reinterpret_cast<const Uint8*>(p.data()));
}

TEST(UMimeType, Lookups)
{
    // Case is ignored but the extension must match whole: .htm is known to the built-in table and
    // .html is not.
    struct { const char* extension; const char* mime; } fromExtension[] = {
        {".JPEG", "image/jpeg"}, {".jpg", "image/jpeg"}, {".html", "data/unknown"}, {".htm", "text/html"},
        {".Mp3", "audio/mpeg"}, {".kar", "audio/midi"}, {"", "data/unknown"}, {nullptr, "data/unknown"},
    };
    for (auto& c : fromExtension)
        EXPECT_STREQ(UMimeType::FromExtension(c.extension), c.mime) << (c.extension ? c.extension : "null");

    // The type is compared as a whole, so a charset parameter after it is enough to miss and give
    // the defaults.
    struct { const char* mime; const char* extension; Uint32 code; } fromMime[] = {
        {"audio/basic", ".au", FourCC("ULAW")}, {"IMAGE/PJPEG", ".jpg", FourCC("JPEG")},
        {"text/html; charset=iso-8859-1", ".dat", FourCC("BINA")}, {"image/x-png", ".png", FourCC("PNGf")},
        {"video/x-msvideo", ".avi", FourCC("VfW ")}, {"", ".dat", FourCC("BINA")}, {nullptr, ".dat", FourCC("BINA")},
    };
    for (auto& c : fromMime) {
        EXPECT_STREQ(UMimeType::ToExtension(c.mime), c.extension) << (c.mime ? c.mime : "null");
        EXPECT_EQ(UMimeType::ToTypeCode(c.mime), c.code) << (c.mime ? c.mime : "null");
    }

    // The directions are not inverses: MPG3 gives video/mpeg, while .Mp3 above gives audio/mpeg.
    struct { Uint32 code; const char* mime; } fromCode[] = {
        {FourCC("ULAW"), "audio/basic"}, {FourCC("MPG3"), "video/mpeg"}, {FourCC("text"), "data/unknown"},
        {FourCC(".WAV"), "audio/wav"}, {0, "data/unknown"},
    };
    for (auto& c : fromCode)
        EXPECT_STREQ(UMimeType::FromTypeCode(c.code), c.mime);
}

TEST(UMimeType, ExtensionOfAFileName)
{
    // Only the part after the last dot counts, so archive.tar.gz is looked up as .gz.
    struct { const char* name; const char* mime; } cases[] = {
        {"archive.tar.gz", "data/unknown"}, {"movie.mpeg", "video/mpeg"}, {".mov", "video/quicktime"},
        {"noextension", "data/unknown"}, {"", "data/unknown"}, {"x.aiffxyz1", "data/unknown"},
        // cut to six letters after the '.'
        {"x.mpegab", "data/unknown"}, {"PIC.GIF", "image/gif"},
    };
    for (auto& c : cases)
        EXPECT_STREQ(FromName(c.name), c.mime) << c.name;
    EXPECT_STREQ(UMimeType::FromFileName(nullptr), "data/unknown");
}

TEST(UMimeType, SystemTableComesFirst)
{
    // mkstemp writes the final name into this array, so it cannot be a constant string.
    char path[] = "/tmp/mimeXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Mixes tabs, spaces and capitals with a comment, an empty line and a type without extensions,
    // all of which the reader must get past.
    std::string table = "# comment\ntext/html\t\thtml htm\napplication/x-thing  THING  tng\n\nbroken\n";
    ASSERT_EQ(write(fd, table.data(), table.size()), ssize_t(table.size()));
    close(fd);

    char out[64];
    UMimeType::SystemTypeForExtension(".html", out, sizeof(out), path);
    EXPECT_STREQ(out, "text/html");
    UMimeType::SystemTypeForExtension(".Thing", out, sizeof(out), path);
    EXPECT_STREQ(out, "application/x-thing");
    UMimeType::SystemTypeForExtension(".pct", out, sizeof(out), path);
    EXPECT_STREQ(out, "image/pict"); // not in the host's table: ours
    // Room for 5 bytes leaves four letters and the terminator.
    UMimeType::SystemTypeForExtension(".tng", out, 5, path);
    EXPECT_STREQ(out, "appl");

    unlink(path);
}

} // namespace
