// The secret store's backends: the file store's bytes, modes and refusals
// in a private folder; the Secret Service against a real keyring when the
// test runs inside a session bus (tests/platform/secret-service.sh).
#include "platform/secrets.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

using platform::secrets::Key;
using platform::secrets::Record;

namespace {

// Only the permission bits are kept. A path that cannot be examined gives 0xFFFF, which no masked
// mode can equal, so a missing file fails the comparison.
unsigned ModeOf(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0xFFFF;
}

// Puts, gets, moves and removals any backend must do alike.
void ExerciseStore(platform::secrets::Store& store, const std::string& tag)
{
    // Both keys have the same address and differ in the login, so a store that looks only at the
    // address would mix them up. The tag keeps the entries of different backends apart.
    const Key a{"a" + tag + ".example:5498", "me"};
    const Key b{"a" + tag + ".example:5498", "other"};
    std::string p;
    // Starts as true so that Get has to clear it for a key that is not there.
    bool found = true;
    ASSERT_EQ(0, store.Get(a, p, found));
    EXPECT_FALSE(found);
    ASSERT_EQ(0, store.Put(a, "first"));
    ASSERT_EQ(0, store.Put(b, "second"));
    ASSERT_EQ(0, store.Put(a, "replaced"));
    ASSERT_EQ(0, store.Get(a, p, found));
    EXPECT_TRUE(found);
    EXPECT_EQ("replaced", p);
    // The second key must have kept its own value while the first was replaced.
    ASSERT_EQ(0, store.Get(b, p, found));
    EXPECT_EQ("second", p);
    ASSERT_EQ(0, store.Remove(a));
    ASSERT_EQ(0, store.Remove(a)) << "removing what is gone is no error";
    ASSERT_EQ(0, store.Get(a, p, found));
    EXPECT_FALSE(found);
    // p still held "second" from the read before, so Get must empty it when nothing is found.
    EXPECT_EQ("", p);
    ASSERT_EQ(0, store.Get(b, p, found));
    EXPECT_TRUE(found);
    // Leaves nothing behind, which matters where the store is a keyring that outlives the test.
    ASSERT_EQ(0, store.Remove(b));
}

} // namespace

TEST(SecretsFile, BytesRoundTripAndRefusals)
{
    // Texts that look like a path or hold a line break must come back as they are, so the format
    // cannot rely on separators inside them.
    const std::vector<Record> records = {{{"host", "login"}, "pw"}, {{"", ""}, ""}, {{"x/../y", "a\nb"}, "\0z"}};
    const std::string bytes = platform::secrets::FormatFile(records);
    std::vector<Record> back;
    ASSERT_TRUE(platform::secrets::ParseFile(bytes.data(), bytes.size(), back));
    ASSERT_EQ(3u, back.size());
    EXPECT_EQ("x/../y", back[2].key.address);
    struct Case {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"short", "MLPW"},
        {"wrong magic", "MLPX" + bytes.substr(4)},
        {"a count beyond the data", std::string("MLPW\xFF\xFF\xFF\xFF", 8)},
        {"cut inside a text", bytes.substr(0, bytes.size() - 1)},
        {"bytes after the records", bytes + "x"},
    };
    // Each case breaks one thing in otherwise good bytes. The count of all ones announces over
    // four billion records in a file of eight bytes, so it must be checked against the data before
    // anything is sized by it.
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        // Starts with the three good records: a failed parse must leave the caller's list as it
        // was, so the result may be handed over only on success.
        std::vector<Record> out = records;
        EXPECT_FALSE(platform::secrets::ParseFile(c.bytes.data(), c.bytes.size(), out));
        EXPECT_EQ(3u, out.size()) << "untouched";
    }
}

TEST(SecretsFile, PrivateFolderAndFile)
{
    TempFolder temp("mirolan-secrets");
    // Neither of the two folders below the temporary one exists yet, so the store has to make
    // them.
    const std::string folder = temp.path + "/data/mirolan";
    const std::string path = folder + "/tracker-passwords";
    auto store = platform::secrets::OpenFileStore(path);
    ASSERT_TRUE(store);
    // A fatal failure in the helper returns only from the helper; the checks below still run.
    ExerciseStore(*store, "file");
    // The helper removed all it had put, so a record is needed for the reads that follow.
    ASSERT_EQ(0, store->Put({"h", "l"}, "secret"));
    EXPECT_EQ(0700u, ModeOf(folder));
    EXPECT_EQ(0600u, ModeOf(path));
    // another reader could see it: never believed, nothing read from it
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    std::string p;
    bool found = false;
    EXPECT_NE(0, store->Get({"h", "l"}, p, found));
    EXPECT_FALSE(found);
    ASSERT_EQ(0, ::chmod(path.c_str(), 0600));
    // a damaged file is an error, and a change never overwrites it
    std::ofstream(path, std::ios::trunc) << "garbage";
    ::chmod(path.c_str(), 0600);
    EXPECT_NE(0, store->Get({"h", "l"}, p, found));
    EXPECT_NE(0, store->Put({"h", "l"}, "new"));
    // Read straight from the disk and not through the store, to see the bytes themselves.
    std::ifstream in(path);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ("garbage", kept);
    EXPECT_FALSE(platform::secrets::OpenFileStore("relative/path"));
}

TEST(SecretsFile, DefaultPathAndNoBusFallsBackToTheFile)
{
    TempFolder temp("mirolan-secrets");
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The values are copied because changing the environment may invalidate what getenv returned.
    // The pointers are used later only to tell an unset variable from an empty one.
    const std::string savedBus = bus ? bus : "";
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string savedData = data ? data : "";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // A session bus can also be found as a socket in the runtime folder, so unsetting the address
    // is not enough; the temporary folder has no such socket.
    setenv("XDG_RUNTIME_DIR", temp.path.c_str(), 1);
    setenv("XDG_DATA_HOME", temp.path.c_str(), 1);
    EXPECT_EQ(temp.path + "/mirolan/tracker-passwords", platform::secrets::DefaultFilePath());
    EXPECT_FALSE(platform::secrets::OpenSecretService());
    auto store = platform::secrets::OpenSessionStore();
    ASSERT_TRUE(store);
    ASSERT_EQ(0, store->Put({"h", "l"}, "pw"));
    EXPECT_EQ(0600u, ModeOf(temp.path + "/mirolan/tracker-passwords"));
    // The environment belongs to the whole process, so later tests must find it as it was, with
    // unset variables unset again.
    bus ? setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1) : unsetenv("DBUS_SESSION_BUS_ADDRESS");
    data ? setenv("XDG_DATA_HOME", savedData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    runtime ? setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
}

// Only inside the script's session bus with an unlocked keyring.
TEST(SecretService, AnItemPerTracker)
{
    if (!std::getenv("MIROLAN_SECRET_SERVICE_TEST"))
        GTEST_SKIP() << "run by secret-service.sh inside its own session bus";
    auto store = platform::secrets::OpenSecretService();
    ASSERT_TRUE(store) << "the session bus offers no Secret Service";
    ExerciseStore(*store, "service");
    auto session = platform::secrets::OpenSessionStore();
    ASSERT_TRUE(session);
    // Put through the session store and read through the Secret Service: it is found only if both
    // are the same store.
    ASSERT_EQ(0, session->Put({"via.example", "me"}, "pw"));
    std::string p;
    bool found = false;
    ASSERT_EQ(0, store->Get({"via.example", "me"}, p, found));
    EXPECT_TRUE(found) << "the session store is the Secret Service";
    store->Remove({"via.example", "me"});
}
