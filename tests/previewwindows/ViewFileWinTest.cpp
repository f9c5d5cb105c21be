// The preview window fed as its task feeds it: text up to its preview
// limit, pictures fitted as they arrive, the copy that Save As saves, the
// movie reference, reuse, Control+S and the hidden-window wait.
#include "PreviewFixture.h"

#include "client/app/MyClientIDs.h"
#include "client/views/CMyAnimatedGifView.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/media/CImageView.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "tests/media/PictureTestKit.h"
#include "tests/support/BmpBytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Drives preview windows directly, without a running transfer: Begin announces a file, then blocks
// go in through AddTextData or AddImageData, and the checks read both what the window shows and
// what its temp file holds. Begin has to come before any block, since it sets the name, type and
// expected size by which the blocks are judged. The windows sit in a list shared by the whole
// class, so one left over by a test would change the counts in the next. The later tests send hits
// and key commands through the application instead, to check closing and saving from outside the
// window.
struct ViewFileWinTest : PreviewTest {
    void TearDown() override
    {
        // Deleting a window takes it off the list, so At(1), the first, is a new window each time
        // round. This must run before the base fixture's teardown, and it lets tests end without
        // deleting their windows.
        while (CMyViewFileWin::Count())
            delete CMyViewFileWin::At(1);
        PreviewTest::TearDown();
    }
    static CMyViewFileWin* Begin(CMyViewFileWin* w, const std::string& name, Uint32 type, Uint32 expected,
                                 bool fresh = true, const std::string& key = "docs")
    {
        // A Pascal string: one length byte, then the name, so a name may have at most 255 bytes.
        // The joined string below is a temporary that lives only until BeginView returns. An empty
        // key goes in as a null pointer with length 0, which stands for a file without a folder
        // key.
        const std::string p(1, char(name.size()));
        w->BeginView(nullptr, key.empty() ? nullptr : key.data(), Uint32(key.size()),
                     reinterpret_cast<CPstr>((p + name).c_str()), type, FourCC("ttxt"), expected, expected, 9, fresh);
        return w;
    }
    static std::string Shown(CMyViewFileWin* w)
    {
        CTextView* text = w->GetTextView();
        std::string out(text->GetTextLength(), '\0');
        // The buffer is sized from the view's text length, then cut to the number of bytes GetText
        // reports, so no padding zeros reach the comparison.
        out.resize(UEditText::GetText(text->GetEngine(), out.data(), Uint32(out.size())));
        return out;
    }
    static std::string Copy(CMyViewFileWin* w)
    {
        Uint32 type = 0;
        // The handle belongs to the caller and is disposed of below. The inner block makes the
        // locker unlock it before that. No handle gives "", so a missing copy and an empty one
        // look alike here.
        SHandle all = w->GetTempFile().ReadAll(type);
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
    static std::string Pattern(size_t n)
    {
        std::string s(n, '\0');
        // Each byte depends on its offset, so lost, repeated or swapped blocks show up in a
        // comparison unless the shift is a multiple of 26: offset 27 gives 'b'.
        for (size_t i = 0; i < n; ++i)
            s[i] = char('a' + i % 26);
        return s;
    }
};

// Compared byte for byte with the end of a shortened text, so the carriage returns, the 48 hyphens
// and the wording must all match what the window appends.
const std::string kTrailer = "\r\r" + std::string(48, '-') +
                             "\rThis is just a preview. For the entire text, save or download the file.";

TEST_F(ViewFileWinTest, TextShowsItsFirst71680BytesAndTheCopyTakesEveryByte)
{
    const Uint32 limit = CMyViewFileWin::kTextPreviewLimit;
    // The expected size is what Begin announces, and the blocks need not add up to it. In the
    // small-block case the first leaves 3 bytes of room, the second, of 4 bytes, crosses the limit
    // by one, and the third lies wholly beyond it, so the trailer must appear once and not once
    // per block.
    struct Case {
        const char* what;
        Uint32 expected;
        std::vector<Uint32> blocks;
        Uint32 shown;
        bool trailer;
    } cases[] = {
        {"exactly the limit", limit, {limit}, limit, false},
        {"one byte over", limit + 1, {limit + 1}, limit, true},
        {"a block after exactly the limit", limit + 10, {limit, 10}, limit, true},
        {"in small blocks across the limit", limit + 5000, {limit - 3, 4, 4996}, limit, true},
        {"bytes beyond the expected size", 150, {100, 100}, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = Begin(new CMyViewFileWin(nullptr), "read.txt", FourCC("TEXT"), c.expected);
        EXPECT_FALSE(w->IsVisible()) << "shown with its first block";
        std::string sent;
        for (Uint32 n : c.blocks) {
            // Continues the pattern where the last block stopped instead of starting again at 'a',
            // so the joined blocks equal one unbroken Pattern.
            const std::string block = Pattern(sent.size() + n).substr(sent.size());
            sent += block;
            w->AddTextData(block.data(), n);
            EXPECT_TRUE(w->IsVisible());
        }
        // Bytes past the expected size belong to neither the text nor the copy: of 100 + 100 bytes
        // with 150 expected, the last 50 are dropped.
        const std::string all = sent.substr(0, c.expected);
        EXPECT_EQ(Shown(w), all.substr(0, c.shown) + (c.trailer ? kTrailer : ""));
        EXPECT_EQ(Copy(w), all) << "the copy is the server's file";
        // Only the one-block case over the limit is captured. Its text is replaced by the trailer
        // alone, so the picture shows the trailer and not the top of a long text; this has to come
        // after the comparisons.
        if (c.trailer && c.blocks.size() == 1) {
            w->GetTextView()->SetText(kTrailer.data(), Uint32(kTrailer.size()));
            PumpUntil([] { return true; });
            KeepCapture(w, "preview-text");
        }
        delete w;
    }
}

TEST_F(ViewFileWinTest, TabbingIntoTheTextSelectsNothing)
{
    auto* w = Begin(new CMyViewFileWin(nullptr), "read.txt", FourCC("TEXT"), 9);
    w->AddTextData("some text", 9);
    CTextView* text = w->GetTextView();
    // Shown with its first block, in front: the text waits for the focus.
    ASSERT_TRUE(PumpUntil([&] { return text->GetState() == kViewInactive; }));
    ASSERT_TRUE(text->TabFocusNext());
    // Start from 1 so that the zeros checked below can only have come from GetSelection.
    Uint32 start = 1, end = 1;
    UEditText::GetSelection(text->GetEngine(), start, end);
    EXPECT_EQ(0u, start);
    EXPECT_EQ(0u, end) << "the caret before the text, nothing selected";
}

// The cases fix the format: the port is the server's plus one (5500 gives 5501), a size of 0
// leaves filesize out, and '&', '=' and '%' in a name are escaped so that they can't be read as
// separators. The file type is a decimal number with the first character in the lowest byte:
// "MooV" is 0x566F6F4D, or 1450143565.
TEST_F(ViewFileWinTest, TheMovieReference)
{
    auto P = [](const char* s) { return std::string(1, char(std::strlen(s))) + s; };
    struct Case {
        const char* host;
        Uint32 port;
        const char* name;
        Uint32 size, type;
        std::string reference;
    } cases[] = {
        {"demo.example", 5500, "film.mov", 3000, FourCC("MooV"),
         "mirolan://demo.example/film.mov&port=5501&filesize=3000&refnum=77&tempfile=T1.tmp&mimetype=video%2F"
         "quicktime&filetype=1450143565"},
        {"10.0.0.2", 6000, "clip.mpg", 0, FourCC("MPEG"),
         "mirolan://10.0.0.2/clip.mpg&port=6001&refnum=77&tempfile=T1.tmp&mimetype=video%2Fmpeg&filetype=1195724877"},
        {"h", 5500, "a&b=c%d.mov", 1, FourCC("MooV"),
         "mirolan://h/a%26b%3Dc%25d.mov&port=5501&filesize=1&refnum=77&tempfile=T1.tmp&mimetype=video%2F"
         "quicktime&filetype=1450143565"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Named strings, because the pointers handed over below must stay valid through the call.
        const std::string host = P(c.host), file = P(c.name), temp = P("T1.tmp");
        EXPECT_EQ(c.reference, CMyViewFileWin::MovieReference(reinterpret_cast<CPstr>(host.c_str()), c.port,
                                                              reinterpret_cast<CPstr>(file.c_str()), c.size, 77,
                                                              reinterpret_cast<CPstr>(temp.c_str()), c.type));
    }
}

TEST_F(ViewFileWinTest, APictureFitsAsItArrivesAndItsCopyIsTheServersFile)
{
    // A narrow picture and bytes after its end that the decoder never needs.
    const std::string file = BmpBytes(50, 20) + std::string(40, 'z');
    auto* w = Begin(new CMyViewFileWin(nullptr), "pic.bmp", FourCC("BMP "), Uint32(file.size()));
    // The first piece ends inside the usual 54 bytes of BMP headers, so decoding has to wait for
    // more. The last takes whatever remains; the file must be longer than 1530 bytes or this
    // unsigned subtraction would wrap.
    const Uint32 pieces[] = {30, 1500, Uint32(file.size()) - 1530};
    Uint32 at = 0;
    for (Uint32 n : pieces) {
        w->AddImageData(file.data() + at, n);
        at += n;
    }
    EXPECT_FALSE(w->HasDecoder()) << "final, its decoder let go";
    EXPECT_TRUE(w->IsVisible());
    SRect b;
    w->GetBounds(b);
    // 50 pixels plus 15 for the scroll bar is 65, which is raised to 108. The height only gets its
    // 15.
    EXPECT_EQ(108, b.right - b.left) << "never narrower than 108";
    EXPECT_EQ(20 + 15, b.bottom - b.top);
    EXPECT_EQ(Copy(w), file) << "every byte up to the expected size, after the picture was complete too";
    PumpUntil([] { return true; });
    KeepCapture(w, "preview-picture");

    // Reused for another picture: the place stays.
    w->DetachTask();
    w->MoveTo({300, 200});
    const std::string second = BmpBytes(200, 100, 9, 9, 9);
    Begin(w, "other.bmp", FourCC("BMP "), Uint32(second.size()), false);
    w->AddImageData(second.data(), Uint32(second.size()));
    w->GetBounds(b);
    // Left and top are where MoveTo put the window; right is 300 + 200 + 15 and bottom 200 + 100 +
    // 15. The size follows the new picture while the position is kept.
    EXPECT_EQ((SRect{300, 200, 515, 315}), b);
    EXPECT_EQ(Copy(w), second);
}

// Room for the scroll bars, and never narrower than 108: the width turns
// at 93 pixels.
TEST_F(ViewFileWinTest, TheWindowFitsThePictureAndIsAtLeast108Wide)
{
    // The content width is the larger of width + 15 and 108: 92 would give 107 and is raised, 93
    // gives exactly 108, and 94 is the first to widen the window.
    const struct {
        int width, content;
    } cases[] = {{1, 108}, {92, 108}, {93, 108}, {94, 109}, {300, 315}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const std::string file = BmpBytes(c.width, 10);
        auto* w = Begin(new CMyViewFileWin(nullptr), "pic.bmp", FourCC("BMP "), Uint32(file.size()));
        w->AddImageData(file.data(), Uint32(file.size()));
        SRect b;
        w->GetBounds(b);
        EXPECT_EQ(c.content, b.right - b.left);
        EXPECT_EQ(10 + 15, b.bottom - b.top);
        delete w;
    }
}

TEST_F(ViewFileWinTest, PicturesTooLargeOrDamagedGiveTheirErrors)
{
    auto* w = new CMyViewFileWin(nullptr);
    // The announced size alone is refused, before any data arrives. A try block is used because
    // both the class and the code of the error are checked. The same window is then begun again,
    // so a refusal must leave it usable.
    try {
        Begin(w, "huge.jpg", FourCC("JPEG"), CMyViewFileWin::kMaxPictureSize + 1);
        ADD_FAILURE() << "no error";
    } catch (const SError& e) {
        EXPECT_EQ(kErrorClassMemory, e.errClass);
        EXPECT_EQ(kErrorOutOfMemory, e.code);
    }
    // A damaged picture raises its decoder's error once, and the view is
    // left without the decoder.
    const std::string bad = "BM" + std::string(60, '\xFF');
    Begin(w, "bad.bmp", FourCC("BMP "), Uint32(bad.size()));
    EXPECT_THROW(w->AddImageData(bad.data(), Uint32(bad.size())), SError);
    EXPECT_FALSE(w->HasDecoder());
    EXPECT_FALSE(w->GetPictureView()->HasDecoder());
    EXPECT_NO_THROW(w->AddImageData(bad.data(), 4)) << "later blocks are ignored";
}

// Caps Lock neither blocks the shortcut nor matters to the letter's case, while Shift or Alt held
// with Control makes it a different key.
TEST_F(ViewFileWinTest, ControlSAloneSavesTheCopy)
{
    const std::string text = Pattern(5000);
    auto* w = Begin(new CMyViewFileWin(nullptr), "read.txt", FourCC("TEXT"), Uint32(text.size()));
    w->AddTextData(text.data(), Uint32(text.size()));
    saveAnswer = folder.path + "/saved.txt";
    struct Case {
        Uint16 character, modifiers;
        bool saves;
    } cases[] = {
        {'s', kModifierControl, true},
        {'S', kModifierControl | kModifierCapsLock, true},
        {'s', kModifierControl | kModifierShift, false},
        {'s', kModifierControl | kModifierAlt, false},
        {'s', 0, false},
        {'d', kModifierControl, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        // Each case is judged by the change in the count, so an earlier save can't hide a wrong
        // result.
        const int before = saves;
        w->HandleKeyDown(Key(c.character, c.modifiers));
        EXPECT_EQ(before + (c.saves ? 1 : 0), saves);
    }
    EXPECT_EQ("read.txt", saveName) << "the file's own name is offered";
    EXPECT_EQ(text, ReadFile(saveAnswer)) << "the server's bytes exactly";
}

// The name is compared without regard to case, the folder key byte for byte and by length: "doc"
// and "docz" both fail against "docs". A null key matches only a window begun without one.
TEST_F(ViewFileWinTest, TheSameFileIsKnownByItsFolderAndItsNameInAnyCase)
{
    auto* keyed = Begin(new CMyViewFileWin(nullptr), "Read.TXT", FourCC("TEXT"), 10, true, "docs");
    auto* unkeyed = Begin(new CMyViewFileWin(nullptr), "top.txt", FourCC("TEXT"), 10, true, "");
    struct Case {
        CMyViewFileWin* window;
        const char* key;
        CPstr name;
        bool same;
    } cases[] = {
        {keyed, "docs", "read.txt"_pstr, true},     {keyed, "docs", "READ.TXT"_pstr, true},
        {keyed, "doc", "read.txt"_pstr, false},     {keyed, "docz", "read.txt"_pstr, false},
        {keyed, nullptr, "read.txt"_pstr, false},   {keyed, "docs", "read.tx"_pstr, false},
        {unkeyed, nullptr, "top.txt"_pstr, true},   {unkeyed, "docs", "top.txt"_pstr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(reinterpret_cast<const char*>(c.name) + 1) + (c.key ? c.key : "-"));
        EXPECT_EQ(c.same, c.window->IsSameFile(c.key, c.key ? Uint32(std::strlen(c.key)) : 0,
                                               c.name));
    }
}

TEST_F(ViewFileWinTest, ANewWindowWaitsWhileTheToolbarIsMinimised)
{
    // Collapsed before the window gets its first block, since that block is what would show it.
    // The window is then put on the application's hidden list, and it appears only once the
    // toolbar is open again and the list is restored.
    SetCollapsed(toolbar, true);
    auto* w = Begin(new CMyViewFileWin(nullptr), "read.txt", FourCC("TEXT"), 4);
    w->AddTextData("text", 4);
    EXPECT_FALSE(w->IsVisible());
    EXPECT_EQ(1, app->hiddenWindows.GetCount());
    SetCollapsed(toolbar, false);
    app->RestoreHiddenWindows();
    EXPECT_TRUE(w->IsVisible());
}

} // namespace

namespace {

// The close box deletes a preview that can close; one that is closing is
// deleted by the application's 500 ms reaping once it can.
TEST_F(ViewFileWinTest, ClosingDeletesOrWaitsForTheReaping)
{
    auto close = [&](CWindow* w) {
        SHitRecord hit;
        hit.id = kCloseHitID;
        hit.type = kHitClose;
        app->HandleViewHit(w, &hit);
    };
    auto* w = Begin(new CMyViewFileWin(nullptr), "read.txt", FourCC("TEXT"), 4);
    w->AddTextData("text", 4);
    close(w);
    // Checked without pumping events, so the deletion must happen within the hit itself. The old
    // pointer is dead from here until it is assigned again.
    EXPECT_EQ(0u, CMyViewFileWin::Count());

    w = Begin(new CMyViewFileWin(nullptr), "read.txt", FourCC("TEXT"), 4);
    // Read while the window surely exists; IsLive needs it together with the pointer.
    const Uint64 serial = w->GetSerial();
    w->BeginClose();
    EXPECT_TRUE(w->IsClosing());
    EXPECT_TRUE(CWindow::IsLive(w, serial)) << "it stays until the reaping";
    Advance(500);
    ASSERT_TRUE(PumpUntil([&] { return CMyViewFileWin::Count() == 0; }));
}

} // namespace

namespace {

// A GIF preview animates once final, and Space released runs or stops it.
TEST_F(ViewFileWinTest, AGifPreviewAnimatesAndSpaceStopsIt)
{
    const picturetest::Bytes gif = picturetest::ReadFixture("anim-layers.gif");
    ASSERT_FALSE(gif.empty());
    auto* w = Begin(new CMyViewFileWin(nullptr), "anim.gif", FourCC("GIFf"), Uint32(gif.size()));
    // Blocks of 50 bytes with a shorter last one, so a file of 120 bytes would go in as 50, 50 and
    // 20.
    for (std::size_t at = 0; at < gif.size(); at += 50)
        w->AddImageData(gif.data() + at, Uint32(std::min<std::size_t>(50, gif.size() - at)));
    auto* view = dynamic_cast<CMyAnimatedGifView*>(w->GetPictureView());
    ASSERT_NE(nullptr, view);
    EXPECT_FALSE(w->HasDecoder());
    ASSERT_GT(view->GetAnimation().GetFrameCount(), 1u);
    // Taken as found, not assumed: the first release of Space must flip the state and the second
    // must bring it back.
    const bool running = view->GetAnimation().IsRunning();
    SKeyEvent space = Key(' ', 0);
    space.keyCode = kKeyCodeSpace;
    w->HandleKeyUp(space);
    EXPECT_NE(running, view->GetAnimation().IsRunning());
    w->HandleKeyUp(space);
    EXPECT_EQ(running, view->GetAnimation().IsRunning());
}

} // namespace

namespace {

// The key commands Control+S (otherwise the message board) and Control+W
// act on a preview in front.
TEST_F(ViewFileWinTest, TheSaveAndCloseKeysReachThePreviewInFront)
{
    auto* w = Begin(new CMyViewFileWin(nullptr), "read.txt", FourCC("TEXT"), 4);
    w->AddTextData("text", 4);
    ASSERT_TRUE(w->IsVisible());
    ASSERT_EQ(w, CWindow::GetFront(kWindowLayerDocument));
    saveAnswer = folder.path + "/kept.txt";
    // What follows the command in its message: time, character, key, modifiers.
    Uint8 rest[10] = {};
    const Uint16 control = kModifierControl;
    // The modifiers fill the last two of the ten bytes, in native byte order; the other fields
    // stay zero. Without Control set here, the command would not stand for Control+S.
    std::memcpy(rest + 8, &control, sizeof control);
    app->HandleKeyCommand(kCmdMsgBoard, rest);
    EXPECT_EQ(1, saves);
    EXPECT_EQ("text", ReadFile(saveAnswer));
    app->HandleKeyCommand(kCmdCloseWindow, rest);
    // The close may finish after the command returns, so the count is awaited and the window
    // pointer is not used again.
    ASSERT_TRUE(PumpUntil([] { return CMyViewFileWin::Count() == 0; }));
}

} // namespace
