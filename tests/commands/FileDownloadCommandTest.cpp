// Previews and downloads of a file window's item: who may, the local name,
// the target chosen, the resume question and what each answer does.
#include "FileCommandFixture.h"

#include "client/app/commands/MyLocalName.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UPString.h"
#include "streaming/datahandler/UQuickTime.h"

namespace {

constexpr Uint16 kShift = 8, kAlt = 2, kControl = 1;

// Forces the global movie flag for one scope and puts the old value back at the end, so later
// tests don't inherit it.
struct StMovies {
    // Initialised before the constructor's body runs. Read after the assignment there, it would
    // hold the forced value and the destructor would restore the wrong one.
    bool was = UQuickTime::sPresent;
    explicit StMovies(bool present) { UQuickTime::sPresent = present; }
    ~StMovies() { UQuickTime::sPresent = was; }
};

} // namespace

// Bit 2 covers files and folders on version 181; from 182 on folders need bit 39 instead. On 182
// the refusal names files or folders when only the other right is held, and is the general one
// when neither is.
TEST_F(FileCommandTest, DownloadRightsFollowTheServerVersion)
{
    struct Case {
        Uint16 version;
        // Access counts bits from the top of each byte: bit 2 is mask 0x20 in byte 0, and bit 39
        // is mask 0x01 in byte 4.
        std::initializer_list<Uint32> bits;
        bool folder;
        const char* refusal; // null: the download starts
    } cases[] = {
        {181, {2}, false, nullptr},
        {181, {2}, true, nullptr},
        {181, {39}, true, "You are not allowed to download."},
        {182, {2}, true, "You are not allowed to download folders."},
        {182, {39}, false, "You are not allowed to download files."},
        {182, {39}, true, nullptr},
        {182, {}, false, "You are not allowed to download."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " folder " << c.folder << " refusal " << (c.refusal ? c.refusal : "-"));
        Events().clear();
        Access(c.version, c.bits);
        const size_t before = TaskCount();
        // A new name in each case, so a partial file left by an earlier one can't bring up the
        // resume question.
        Download("Item" + std::to_string(++n), c.folder);
        if (c.refusal) {
            EXPECT_EQ(std::vector<std::string>{c.refusal}, Alerts());
            EXPECT_EQ(before, TaskCount());
        } else {
            EXPECT_TRUE(Alerts().empty());
            EXPECT_EQ(before + 1, TaskCount());
            EXPECT_EQ(1u, c.folder ? Tasks<CMyDownloadFldrTask>().size() : Tasks<CMyDownloadFileTask>().size());
        }
        // Tasks returns a list of its own, so deleting while walking it is fine. The count of 1
        // above relies on earlier tasks being gone.
        for (CMyTransferTask* t : Tasks<CMyTransferTask>())
            delete t;
    }
}

// One final link ending is dropped in either case of letters, but not when it is the whole name. A
// leading dot, slashes and colons become dashes, so "../etc/passwd" turns into "-.-etc-passwd":
// first dot replaced, second kept, each slash replaced. The partial file's ending is added last.
TEST_F(FileCommandTest, LocalNamesDropALinkEndingAndStayInTheFolder)
{
    Access(182, {2, 39});
    struct Case {
        std::string server, local;
    } cases[] = {
        {"Song.LNK", "Song"},
        {"Song.lnk.txt", "Song.lnk.txt"},
        {".lnk", "-lnk"},
        {"../etc/passwd", "-.-etc-passwd"},
        {"a:b", "a-b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        Download(c.server);
        auto tasks = Tasks<CMyDownloadFileTask>();
        ASSERT_EQ(1u, tasks.size());
        EXPECT_EQ(c.server, Str(tasks[0]->serverName)) << "asked for as the server names it";
        EXPECT_EQ(c.local + ".mpf", Str(tasks[0]->localName));
        EXPECT_TRUE(Has(c.local + ".mpf"));
        delete tasks[0];
    }
}

// Text and JPEG are previewed without movie support, MooV only with it, and APPL is downloaded
// even when it is there. Shift queues either kind of task; Control makes a preview do without a
// new window.
TEST_F(FileCommandTest, ViewPreviewsWhatCanBeShownAndDownloadsTheRest)
{
    Access(182, {2});
    struct Case {
        std::string name;
        Uint32 type;
        bool movies;
        Uint16 modifiers;
        bool previewed;
    } cases[] = {
        {"notes.txt", FourCC("TEXT"), false, 0, true},
        {"photo", FourCC("JPEG"), false, kControl, true},
        {"clip.mov", FourCC("MooV"), true, kShift, true},
        {"clip.mov", FourCC("MooV"), false, 0, false},
        {"tool", FourCC("APPL"), true, kShift, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.movies ? " with movies" : ""));
        // Lives for one round of the loop, so the flag is restored before the next case sets its
        // own.
        StMovies movies(c.movies);
        View(c.name, c.type, c.modifiers);
        ASSERT_EQ(1u, TaskCount());
        CMyTask* task = Tasks<CMyTransferTask>()[0];
        EXPECT_EQ((c.modifiers & kShift) != 0, static_cast<CMyTransferTask*>(task)->queued);
        if (c.previewed) {
            auto* view = dynamic_cast<CMyViewFileTask*>(task);
            ASSERT_NE(nullptr, view);
            EXPECT_EQ(c.type, view->type);
            EXPECT_EQ((c.modifiers & kControl) == 0, view->newWindow);
        } else {
            auto* download = dynamic_cast<CMyDownloadFileTask*>(task);
            ASSERT_NE(nullptr, download);
            // The user asked to see the file, so the download that replaces the preview opens it
            // at the end.
            EXPECT_TRUE(download->openWhenDone);
            EXPECT_EQ(c.name + ".mpf", Str(download->localName));
        }
        delete task;
    }
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(0, ScriptedSave::runs) << "viewing never asks";

    // Bit 39 alone doesn't allow viewing, and the refusal speaks of viewing, not of downloading.
    Access(182, {39});
    View("notes.txt", FourCC("TEXT"));
    EXPECT_EQ(std::vector<std::string>{"You are not allowed to view files."}, Alerts());
    EXPECT_EQ(0u, TaskCount());
}

// A view that downloads never replaces what the folder holds: the first
// free numbered name, its partial file free too.
TEST_F(FileCommandTest, ViewingAnUnshownFileKeepsTheFilesOfThatName)
{
    Access(182, {2});
    Write("tool.bin", "mine");
    // Only the partial file of "tool 2.bin" exists, yet that is enough to rule the number out, so
    // the view moves on to 3.
    Write("tool 2.bin.mpf", "another download");
    View("tool.bin", FourCC("APPL"));
    auto tasks = Tasks<CMyDownloadFileTask>();
    ASSERT_EQ(1u, tasks.size());
    EXPECT_EQ("tool 3.bin.mpf", Str(tasks[0]->localName));
    EXPECT_EQ("mine", Read("tool.bin"));
    EXPECT_EQ("another download", Read("tool 2.bin.mpf"));
}

TEST_F(FileCommandTest, AnOpenPreviewOfTheFileComesForward)
{
    Access(182, {2});
    auto* shown = new CMyViewFileWin(nullptr);
    // The preview holds "Song" while the view below asks for "Song.lnk": they match because the
    // link ending is dropped before comparing.
    ASSERT_TRUE(shown->GetTempFile().Create("Song"_pstr, FourCC("TEXT"), 0, true));
    shown->SetVisible(1);
    auto* other = new CWindow({50, 50, 250, 150}, kWindowLayerDocument);
    other->SetVisible(1);
    // The other window must be in front first, or the check after the view would pass with nothing
    // raised.
    ASSERT_NE(shown, CWindow::GetFront(kWindowLayerDocument));
    View("Song.lnk", FourCC("TEXT"));
    EXPECT_EQ(0u, TaskCount()) << "no second preview";
    EXPECT_EQ(shown, CWindow::GetFront(kWindowLayerDocument));
    delete other;
    delete shown;
}

TEST_F(FileCommandTest, AnAliasIsNotDownloaded)
{
    Access(182, {2});
    // Bit 2 is granted, so it is the type that stops this download, with resource alert 148
    // instead of a refusal text.
    Download("Shortcut", false, 0, FourCC("alis"));
    EXPECT_EQ(std::vector<std::string>{"148"}, Alerts());
    EXPECT_EQ(0u, TaskCount());
}

// A complete file of the name, or Alt: the save dialog in the downloads
// folder; what it answers is replaced without a second question.
TEST_F(FileCommandTest, TheSaveDialogDecidesWhereAFileOrFolderGoes)
{
    Access(182, {2, 39});
    Write("report.txt", "old");
    // The dialog answers with the very file that is in the way, which makes the command replace
    // it.
    ScriptedSave::answer = Downloads() + "/report.txt";
    Download("report.txt");
    EXPECT_EQ(1, ScriptedSave::runs);
    EXPECT_EQ(Downloads(), ScriptedSave::folder);
    EXPECT_EQ("report.txt", ScriptedSave::name);
    EXPECT_EQ("Save File As:", ScriptedSave::prompt);
    EXPECT_FALSE(Has("report.txt")) << "the old file gave way";
    EXPECT_TRUE(Has("report.txt.mpf"));
    ASSERT_EQ(1u, Tasks<CMyDownloadFileTask>().size());
    // Needed for the later count of zero, which covers all transfers.
    delete Tasks<CMyDownloadFileTask>()[0];

    // Alt asks even with nothing in the way; cancelling starts nothing.
    ScriptedSave::answer.clear();
    Download("Pictures", true, kAlt);
    EXPECT_EQ(2, ScriptedSave::runs);
    EXPECT_EQ("Save Folder As:", ScriptedSave::prompt);
    EXPECT_EQ(0u, TaskCount());

    ScriptedSave::answer = programFolder.path + "/elsewhere";
    // The modifiers combine: Alt opens the dialog and Shift queues the task.
    Download("Pictures", true, kAlt | kShift);
    auto folders = Tasks<CMyDownloadFldrTask>();
    ASSERT_EQ(1u, folders.size());
    EXPECT_TRUE(folders[0]->queued);
    EXPECT_TRUE(Alerts().empty());
}

// Answer 1 continues the partial file, 2 starts it over and 3 leaves it without a task.
TEST_F(FileCommandTest, APartialDownloadIsResumedReplacedOrLeft)
{
    Access(182, {2, 39});
    struct Case {
        Int16 answer;
        bool task;
        bool resume;
    } cases[] = {{1, true, true}, {2, true, false}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Events().clear();
        // Each case starts from a folder holding nothing but the partial file; leftovers could
        // change which question is asked.
        fs::remove_all(Downloads());
        fs::create_directories(Downloads());
        Write("Song.txt.mpf", "partial");
        ordered.answer = c.answer;
        Download("Song.txt");
        EXPECT_EQ(std::vector<std::string>{"133"}, Alerts());
        EXPECT_EQ(Str(P("Song.txt").data()), ordered.shown.back().text) << "the item's name is the argument";
        auto tasks = Tasks<CMyDownloadFileTask>();
        ASSERT_EQ(c.task ? 1u : 0u, tasks.size());
        if (!c.task) {
            EXPECT_EQ("partial", Read("Song.txt.mpf"));
            continue;
        }
        EXPECT_EQ("Song.txt.mpf", Str(tasks[0]->localName));
        // The resume record is what separates the two answers that start a task under the same
        // local name.
        EXPECT_EQ(c.resume, tasks[0]->resumeRecord != nullptr);
        if (!c.resume) {
            EXPECT_EQ("", Read("Song.txt.mpf")) << "a new partial file";
        }
        delete tasks[0];
    }
    EXPECT_EQ(0, ScriptedSave::runs);
}

TEST_F(FileCommandTest, ReplacingAnExistingFolderMovesItToTheTrash)
{
    Access(182, {2, 39});
    fs::create_directories(Downloads() + "/Album");
    Write("Album/track.mp3", "music");
    ordered.answer = 2;
    // A folder already there brings up question 133, as a partial file does, and not the save
    // dialog a complete file gets.
    Download("Album", true);
    EXPECT_EQ(std::vector<std::string>{"133"}, Alerts());
    // The trash lies under the program folder because SetUp points XDG_DATA_HOME there, so the
    // user's own trash is left alone.
    EXPECT_TRUE(fs::exists(programFolder.path + "/data/Trash/files/Album/track.mp3"));
    auto folders = Tasks<CMyDownloadFldrTask>();
    ASSERT_EQ(1u, folders.size());
    EXPECT_FALSE(folders[0]->queued);
}

TEST_F(FileCommandTest, TheQueueOptionQueuesEveryTransfer)
{
    Access(182, {2});
    // SetUp turned this option off. With it on, both tasks are queued although no Shift is passed.
    app->options.opt |= kOptQueueTransfers;
    Download("a.txt");
    View("b.txt", FourCC("TEXT"));
    ASSERT_EQ(2u, TaskCount());
    for (CMyTransferTask* t : Tasks<CMyTransferTask>())
        EXPECT_TRUE(t->queued);
}

TEST_F(FileCommandTest, NothingHappensWhenNotLoggedInOrWithoutAName)
{
    Access(182, {2, 39});
    Download("");
    View("", FourCC("TEXT"));
    // The empty names were tried while still logged in, so each condition is tested by itself.
    // Only the flag is cleared; the test doesn't close the connection.
    app->state &= Uint8(~kStateLoggedIn);
    Download("a.txt");
    View("a.txt", FourCC("TEXT"));
    EXPECT_EQ(0u, TaskCount());
    EXPECT_TRUE(Events().empty());
}
