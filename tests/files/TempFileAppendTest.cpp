// A temporary copy kept open for a stream of appends: the same bytes and
// byte sum as appends that open the file each time, and any other access
// (a read, Save As, a delete) closing it first.
#include "framework/base/CTempFile.h"
#include "framework/base/UPString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string All(CTempFile& file)
{
    Uint32 type = 0;
    SHandle all = file.ReadAll(type);
    if (!all)
        return "";
    std::string out;
    {
        StHandleLocker lock(all);
        out.assign(reinterpret_cast<const char*>(lock.Data()), UMemory::GetHandleSize(all));
    }
    UMemory::DisposeHandle(all);
    return out;
}

} // namespace

TEST(TempFileAppend, KeptOpenItWritesWhatEachOpeningWould)
{
    CTempFile streamed, opened;
    for (CTempFile* f : {&streamed, &opened})
        ASSERT_TRUE(f->Create("a.txt"_pstr, FourCC("TEXT"), FourCC("ttxt"), true));
    ASSERT_TRUE(streamed.BeginAppending());
    std::string sent;
    for (int i = 0; i < 50; ++i) {
        const std::string block(100 + i, char('a' + i % 26));
        sent += block;
        EXPECT_TRUE(streamed.Append(block.data(), Uint32(block.size())));
        EXPECT_TRUE(opened.Append(block.data(), Uint32(block.size())));
    }
    EXPECT_EQ(opened.GetByteSum(), streamed.GetByteSum());
    EXPECT_EQ(sent, All(streamed)) << "a read ends the open stretch";
    EXPECT_TRUE(streamed.Append("tail", 4)) << "and appends go on the usual way";
    EXPECT_EQ(sent + "tail", All(streamed));
    ASSERT_TRUE(streamed.BeginAppending());
    streamed.Delete();
    EXPECT_FALSE(streamed.Exists());
    EXPECT_FALSE(streamed.Append("x", 1)) << "no file after the delete";
}
