// A real temporary folder standing in for the program's folder, so the data
// files land in its "Data" folder.
#pragma once

#include "client/app/UMyDataFolder.h"
#include "tests/files/FileTestSupport.h"

#include <sys/stat.h>

class ClientDataTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        UMyDataFolder::SetProgramFolder(root);
    }
    void TearDown() override
    {
        UMyDataFolder::SetProgramFolder("");
        TempFolderTest::TearDown();
    }
    std::string DataPath(const std::string& name) const { return root + "/Data/" + name; }
    void WriteData(const std::string& name, const std::string& bytes) const
    {
        fs::create_directories(root + "/Data");
        WriteFile(DataPath(name), bytes);
    }
    static unsigned Mode(const std::string& path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
    }
};

inline std::string Bytes(const void* p, size_t n)
{
    return std::string(static_cast<const char*>(p), n);
}
