#include "framework/net/UUrlScheme.h"

#include "platform/desktop.h"
#include "platform/desktop_scheme.h"

#include "framework/base/UPString.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class UrlSchemeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = temp.path;
        ASSERT_FALSE(folder.empty());
        Save("XDG_DATA_HOME", data);
        Save("XDG_CONFIG_HOME", config);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    }
    void TearDown() override
    {
        Restore("XDG_DATA_HOME", data);
        Restore("XDG_CONFIG_HOME", config);
    }
    struct Saved { bool had = false; std::string value; };
    static void Save(const char* name, Saved& s)
    {
        const char* v = std::getenv(name);
        s.had = v != nullptr;
        if (v)
            s.value = v;
    }
    static void Restore(const char* name, const Saved& s)
    {
        if (s.had)
            setenv(name, s.value.c_str(), 1);
        else
            unsetenv(name);
    }

    TempFolder temp{"scheme"};
    std::string folder;
    Saved data, config;
};

constexpr CPstr kScheme = "mirolan"_pstr;
const std::string kProgram = "/opt/mirolan client/bin/mirolan";

TEST_F(UrlSchemeTest, RegistersTheDesktopEntryAndTheDefault)
{
    EXPECT_FALSE(UUrlScheme::IsSchemeRegistered(kScheme, kProgram));
    EXPECT_TRUE(UUrlScheme::RegisterURLScheme(kScheme, kProgram));
    EXPECT_TRUE(UUrlScheme::IsSchemeRegistered(kScheme, kProgram));
    EXPECT_FALSE(UUrlScheme::IsSchemeRegistered(kScheme, "/elsewhere/mirolan"));

    std::string entry = Read(folder + "/data/applications/mirolan.desktop");
    EXPECT_NE(entry.find("x-scheme-handler/mirolan;"), std::string::npos) << entry;
    EXPECT_EQ(Read(folder + "/config/mimeapps.list"), "[Default Applications]\nx-scheme-handler/mirolan=mirolan.desktop;\n");

    // registering again changes nothing
    EXPECT_TRUE(UUrlScheme::RegisterURLScheme(kScheme, kProgram));
    EXPECT_EQ(Read(folder + "/data/applications/mirolan.desktop"), entry);
}

TEST_F(UrlSchemeTest, KeepsTheUsersChoiceAndTheOtherDefaults)
{
    ASSERT_EQ(system(("mkdir -p '" + folder + "/config'").c_str()), 0);
    const std::string path = folder + "/config/mimeapps.list";
    struct SCase {
        const char* name;
        std::string before, after;
    } cases[] = {
        {"another program chosen: it stays",
         "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
         "x-scheme-handler/mirolan=other.desktop;\ntext/html=browser.desktop;\n",
         "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
         "x-scheme-handler/mirolan=other.desktop;\ntext/html=browser.desktop;\n"},
        {"no choice for the scheme: ours is added, the others stay",
         "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\ntext/html=browser.desktop;\n",
         "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
         "x-scheme-handler/mirolan=mirolan.desktop;\ntext/html=browser.desktop;\n"},
        {"an empty choice counts as none",
         "[Default Applications]\nx-scheme-handler/mirolan=\n",
         "[Default Applications]\nx-scheme-handler/mirolan=mirolan.desktop;\n"},
    };
    for (const SCase& c : cases) {
        std::ofstream(path, std::ios::trunc) << c.before;
        EXPECT_TRUE(UUrlScheme::RegisterScheme(kScheme, kProgram)) << c.name;
        EXPECT_EQ(Read(path), c.after) << c.name;
        // Registered: the entry is current and some program handles the scheme.
        EXPECT_TRUE(UUrlScheme::IsSchemeRegistered(kScheme, kProgram)) << c.name;
        // Every start registers again: nothing changes.
        EXPECT_TRUE(UUrlScheme::RegisterURLScheme(kScheme, kProgram)) << c.name;
        EXPECT_EQ(Read(path), c.after) << c.name;
    }
    EXPECT_NE(Read(folder + "/data/applications/mirolan.desktop").find("StartupWMClass=Mirolan\n"),
              std::string::npos);
}

TEST_F(UrlSchemeTest, LeavesADefaultsFileItCannotReadWhole)
{
    ASSERT_EQ(system(("mkdir -p '" + folder + "/config'").c_str()), 0);
    const std::string path = folder + "/config/mimeapps.list";
    std::string big = "[Default Applications]\n";
    while (big.size() <= (1u << 20))
        big += "x-scheme-handler/other" + std::to_string(big.size()) + "=other.desktop;\n";
    std::ofstream(path, std::ios::binary) << big;
    EXPECT_FALSE(UUrlScheme::RegisterScheme(kScheme, kProgram));
    EXPECT_EQ(Read(path), big);
}

TEST_F(UrlSchemeTest, RefusesSchemesThatAreNotSchemes)
{
    for (CPstr bad : {""_pstr, "mi/ro"_pstr, "1abc"_pstr, "a\nb="_pstr}) {
        EXPECT_FALSE(UUrlScheme::RegisterScheme(reinterpret_cast<const Uint8*>(bad), kProgram));
    }
    EXPECT_FALSE(UUrlScheme::RegisterScheme(nullptr, kProgram));
    EXPECT_TRUE(UUrlScheme::IsBrowserSchemeRegistered(kScheme, UUrlScheme::kProgID));
}

} // namespace
