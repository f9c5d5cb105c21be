// Where the private rendezvous goes with and without a session folder, and
// that a start neither talks to nor removes a socket of another user's.
#include "platform/local_socket.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace ls = platform::local_socket;

namespace {

// Sets (or with nullopt removes) a variable for the scope.
struct StEnv {
    // The old value is copied before setenv can overwrite what getenv points to. The name is kept
    // as a pointer, so it must outlive the object, as a literal does.
    StEnv(const char* name, std::optional<std::string> value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~StEnv()
    {
        if (mOld)
            ::setenv(mName, mOld->c_str(), 1);
        else
            ::unsetenv(mName);
    }
    const char* mName;
    // Empty when the variable was not set, which the destructor restores by removing it; a
    // variable set to an empty text is put back as such.
    std::optional<std::string> mOld;
};

// Has to differ from the user running the tests that use it, which is root (0). It serves as the
// group id as well.
constexpr uid_t kOtherUser = 65534;

void MakeFolder(const std::string& path, fs::perms perms)
{
    fs::create_directories(path);
    // Set separately because the mode of a created folder depends on the umask, and so that a
    // folder that already exists gets the wanted mode too. Parents made on the way keep their
    // default mode.
    fs::permissions(path, perms);
}

TEST(LocalSocketTest, ThePlaceOfTheRendezvous)
{
    TempFolder temp("mirolan-socket-");
    ASSERT_FALSE(temp.path.empty());
    // The expected private folder: the name given to RuntimePath, a dash and the user id, below
    // TMPDIR.
    const std::string own = temp.path + "/tmp/app-" + std::to_string(::getuid());
    // Mode 0750: the group may list and enter the folder, which is enough for it to be turned
    // down.
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    // The cases run in order on the same folders and build on each other: the third finds the
    // private folder that the second had made, and the later ones spoil that folder in turn.
    // Reordering them changes what they test.
    struct {
        const char* what;
        std::optional<std::string> runtime;
        std::function<void()> before;
        std::string expected; // empty: refused, with a reason
    } cases[] = {
        {"the session's folder", temp.At("run"), [&] { MakeFolder(temp.At("run"), fs::perms::owner_all); },
         temp.At("run") + "/app.sock"},
        {"no session folder: a private one made", std::nullopt, [] {}, own + "/app.sock"},
        {"the private one kept", std::nullopt, [] {}, own + "/app.sock"},
        {"a session folder not ours alone", temp.At("shared-run"), [&] { MakeFolder(temp.At("shared-run"), open); },
         own + "/app.sock"},
        {"a relative session folder", std::string("run"), [] {}, own + "/app.sock"},
        {"the private one open to others", std::nullopt, [&] { fs::permissions(own, open); }, ""},
        {"the private one a link", std::nullopt,
         [&] {
             fs::remove_all(own);
             // The link's target is ours and has mode 0700, so the refusal can come from nothing
             // but the link.
             MakeFolder(temp.At("target"), fs::perms::owner_all);
             fs::create_directory_symlink(temp.At("target"), own);
         },
         ""},
        {"the private one a file", std::nullopt,
         [&] {
             // Removes the link and not its target, which frees the name for a plain file.
             fs::remove(own);
             temp.Write("tmp/app-" + std::to_string(::getuid()), {1});
         },
         ""},
    };
    MakeFolder(temp.At("tmp"), fs::perms::owner_all);
    StEnv tmpdir("TMPDIR", temp.At("tmp"));
    for (auto& c : cases) {
        c.before();
        // Lives for one pass of the loop, so each case starts from the original variable, while
        // TMPDIR stays set for all of them.
        StEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        std::string problem;
        EXPECT_EQ(c.expected, ls::RuntimePath("app.sock", "app", &problem)) << c.what;
        if (c.expected.empty()) {
            // A refusal has to name the folder at fault.
            EXPECT_NE(std::string::npos, problem.find(own)) << c.what << ": " << problem;
        } else {
            struct stat st;
            ASSERT_EQ(0, ::stat(fs::path(c.expected).parent_path().c_str(), &st)) << c.what;
            // Holds for the session's folder as well as for the private one, whose mode must come
            // out as 0700 when RuntimePath makes it.
            EXPECT_EQ(0700u, st.st_mode & 0777) << c.what;
        }
    }
}

TEST(LocalSocketTest, AFolderOfAnotherUsersIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    TempFolder temp("mirolan-socket-");
    StEnv tmpdir("TMPDIR", temp.path);
    StEnv runtime("XDG_RUNTIME_DIR", temp.At("run"));
    // The test runs as user 0 here, so this is the private folder's name.
    const std::string theirs = temp.At("app-0");
    MakeFolder(theirs, fs::perms::owner_all);
    MakeFolder(temp.At("run"), fs::perms::owner_all);
    // Both folders have mode 0700, so the owner is all that is wrong with them. Both are given
    // away, as either one left ours would be accepted.
    ASSERT_EQ(0, ::chown(theirs.c_str(), kOtherUser, kOtherUser));
    ASSERT_EQ(0, ::chown(temp.At("run").c_str(), kOtherUser, kOtherUser));
    std::string problem;
    EXPECT_EQ("", ls::RuntimePath("app.sock", "app", &problem)) << "neither the session's nor the private one";
    EXPECT_NE(std::string::npos, problem.find("is not this user's alone")) << problem;
}

// A socket file that another user owns: no link goes to whoever serves it,
// and a start does not take it for a stale one of its own.
TEST(LocalSocketTest, ASocketOfAnotherUsersIsNeitherUsedNorReplaced)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a socket to another user needs root";
    TempFolder temp("mirolan-socket-");
    const std::string path = temp.At("app.sock");
    auto listener = ls::Listener::Open(path, [](const std::uint8_t*, std::size_t) { return ls::Bytes{1}; });
    ASSERT_TRUE(listener);
    std::vector<ls::Bytes> replies;
    // Shows that the listener works under its own user, so the failure after the change of owner
    // is due to the owner.
    ASSERT_EQ(ls::ExchangeResult::Answered, ls::Exchange(path, {ls::Bytes{9}}, replies, 10000)) << "ours answers";
    // The listener is still running; just the owner of its file changes.
    ASSERT_EQ(0, ::lchown(path.c_str(), kOtherUser, kOtherUser));
    EXPECT_EQ(ls::ExchangeResult::NoListener, ls::Exchange(path, {ls::Bytes{9}}, replies, 10000));
    // The vector was used for the answered exchange before, so a failed one must not leave earlier
    // replies in it.
    EXPECT_TRUE(replies.empty());
    // The listener has to take its file away as it closes, or the bind to the same path below
    // would fail.
    listener.reset();

    // A stale one of theirs stays where it is.
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path too long for sun_path is cut short but still terminated.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ::close(fd);
    // Closing a bound socket leaves its file behind, so this is a file nobody serves, now owned by
    // the other user.
    ASSERT_EQ(0, ::lchown(path.c_str(), kOtherUser, kOtherUser));
    EXPECT_FALSE(ls::Listener::Open(path, [](const std::uint8_t*, std::size_t) { return ls::Bytes{1}; }));
    struct stat st;
    ASSERT_EQ(0, ::lstat(path.c_str(), &st));
    // The owner is unchanged, so Open neither removed the file nor put one of its own in its
    // place.
    EXPECT_EQ(kOtherUser, st.st_uid);
}

} // namespace
