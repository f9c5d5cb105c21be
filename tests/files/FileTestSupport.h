// A real temporary folder per test, removed afterwards, and small helpers to
// write and read files and to call UFileSys with plain strings.
#pragma once

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Derived fixtures that override SetUp or TearDown have to call these versions too, since Path()
// builds on the root set here.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* t = std::getenv("TMPDIR");
        fs::path base = (t && *t) ? fs::path(t) : fs::path("/tmp");
        std::random_device rd;
        for (int i = 0; i < 100; i++) {
            fs::path p = base / ("mirolan-files-" + std::to_string(rd()));
            // create_directory answers false when the name is already taken, so the loop draws
            // another number instead of sharing a folder.
            if (fs::create_directory(p)) {
                // The canonical form has no links in it, so paths built from root can be compared
                // as text with the paths held in references.
                root = fs::canonical(p).string();
                break;
            }
        }
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override
    {
        std::error_code ec;
        // A test may have taken rights away from the folder, which would stop the removal. The
        // error code keeps both calls from throwing during cleanup.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    std::string Path(const std::string& rel) const { return root + "/" + rel; }

    void WriteFile(const std::string& path, const std::string& bytes) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string root;
};

// A length-prefixed string from text.
class P {
public:
    // Text past 255 bytes is cut, as the length has one byte: "abc" is stored as 3, 'a', 'b', 'c'.
    P(const std::string& s)
    {
        mBytes[0] = Uint8(s.size() > 255 ? 255 : s.size());
        for (Uint32 i = 0; i < mBytes[0]; i++)
            mBytes[i + 1] = Uint8(s[i]);
    }
    // The pointer leads into this object. A temporary passed straight to a call lives until that
    // call's full expression ends.
    operator CPstr() const { return mBytes; }
    Pstr Data() { return mBytes; }

private:
    Uint8 mBytes[256] = {0};
};

inline std::string Str(CPstr p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

inline std::string RefPath(const SFileRef* ref)
{
    return std::string(ref->path, ref->length);
}

inline SFileRef* RefTo(const std::string& path)
{
    return UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
}

// A protocol path list: u16 count, then {u16 0, u8 length, name}.
inline std::vector<Uint8> PathList(const std::vector<std::string>& levels)
{
    // The count goes high byte first, so {"pub"} gives 0, 1, 0, 0, 3, 'p', 'u', 'b'. A level must
    // not exceed 255 bytes, or its length byte wraps.
    std::vector<Uint8> out = {Uint8(levels.size() >> 8), Uint8(levels.size())};
    for (const std::string& l : levels) {
        out.push_back(0);
        out.push_back(0);
        out.push_back(Uint8(l.size()));
        out.insert(out.end(), l.begin(), l.end());
    }
    return out;
}

// Exceptions of other types pass through to the test framework. The loop that runs once makes the
// macro a single statement, usable in an unbraced if.
#define EXPECT_SERROR(stmt, cls, cd)                                                  \
    do {                                                                              \
        try {                                                                         \
            stmt;                                                                     \
            ADD_FAILURE() << #stmt " did not throw";                                  \
        } catch (const SError& e_) {                                                  \
            EXPECT_EQ(e_.errClass, cls) << #stmt;                                     \
            EXPECT_EQ(e_.code, cd) << #stmt;                                          \
        }                                                                             \
    } while (0)
