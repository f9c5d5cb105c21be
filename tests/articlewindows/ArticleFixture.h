// The application logged in to the peer's demo news, with a read history
// in the test's program folder: article readers and composers opened
// through the commands, as the article list window opens them.
#pragma once

#include "tests/client/ClientFixture.h"
#include "tests/newswindows/NewsFixtures.h"

#include "client/app/CMyNewsReadHistory.h"
#include "client/app/MyWindowFinders.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "framework/ui/CSimpleIconButtonView.h"
#include "framework/ui/SHitRecord.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

// Puts a category of five articles into the peer's news store, installs the store on the server
// and gives the application a read history, so that a test can log in and open article windows at
// once. A test calls LogIn first, since the open, new and reply commands do nothing without a
// login. Open and NewComposer go through those commands and then look the window up among the live
// ones, as the commands' results are not used. Hit feeds a command to the application as a view
// would, while Asked and LastAskedID read back what the peer received.
struct ArticleTest : ClientTest {
    std::unique_ptr<peer::NewsStore> news = peer::NewsStore::Demo();
    const Bytes general = PathOf({"Announcements", "General News"});
    const Bytes chatter = PathOf({"Community", "Chatter"});
    CNZReadList* readList = nullptr;

    // Two threads; the first answered twice, its first reply answered again:
    //   10 Plans  (11 Re: Plans (13 Re: Re: Plans), 12 Re: Plans),  14 Another
    const Bytes threads = PathOf({"Community", "Threads"});

    void SetUp() override
    {
        ClientTest::SetUp();
        NewsStore::Node& t = news->AddCategory({"Community"}, "Threads", NewsStore::MakeKey(5), 5);
        NewsStore::AddArticle(t, {10, 0, 0, "Plans", "admin", "What next?", 2026, 1000});
        NewsStore::AddArticle(t, {11, 10, 0, "Re: Plans", "guest", "A party.", 2026, 2000});
        NewsStore::AddArticle(t, {12, 10, 0, "Re: Plans", "guest2", "Sleep.", 2026, 3000});
        NewsStore::AddArticle(t, {13, 11, 0, "Re: Re: Plans", "admin", "Where?", 2026, 4000});
        NewsStore::AddArticle(t, {14, 0, 0, "Another", "guest", "Another thread.", 2026, 5000});
        news->Install(server);
        // The history must exist before a list can be taken from it. The list comes under key 1,
        // not the key 5 of Threads: the tests pass this one list along for whichever category they
        // open.
        app->newsHistory = new CMyNewsReadHistory(app->OpenNewsHistory());
        readList = app->newsHistory->GetReadList(KeyBytes(NewsStore::MakeKey(1)));
    }
    void TearDown() override
    {
        // Readers, composers and list windows go before the base's teardown, so that none is left
        // when it runs.
        ForEachWindow<CMyNewsArticTextWin>([](CMyNewsArticTextWin* w) { delete w; });
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
        ClientTest::TearDown();
    }
    // Bit 20 is the right to read articles and 21 the right to post; 33, for deleting, is off
    // unless asked for. Grant comes after the login, so its bits replace whatever the login left.
    void LogIn(std::initializer_list<Uint32> bits = {20, 21})
    {
        LogInToPeer();
        Grant(bits);
    }
    // Replaces all rights instead of adding to them. Bits count from the top of each byte: 20 is
    // byte 2, 0x80 >> 4 = 0x08, and 21 is 0x04, so {20, 21} makes byte 2 0x0C.
    void Grant(std::initializer_list<Uint32> bits)
    {
        std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
        for (Uint32 bit : bits)
            app->accessBits[bit / 8] |= Uint8(0x80 >> (bit % 8));
    }
    // The peer closes the newest connection.
    void DropConnection() { server.Close(server.Handshakes().size() - 1); }
    // A block of its own for the commands that take a path over; nothing here frees it. Calls that
    // only compare or send a path get path.data() directly.
    static void* Copy(const Bytes& path) { return UMemory::NewCopy(path.data(), Uint32(path.size())); }
    std::size_t Asked(std::uint16_t type) const { return server.RequestsOfType(type).size(); }
    // Empty when nothing of that type was asked yet, which equals no id in a comparison.
    std::optional<std::uint32_t> LastAskedID(std::uint16_t type) const
    {
        auto r = server.RequestsOfType(type);
        return r.empty() ? std::nullopt : r.back().fields.Integer(326);
    }

    CMyNewsArticTextWin* Reader(Uint32 id, const Bytes& path) const
    {
        return CMyNewsArticTextWin::FindOpen(id, path.data(), Uint32(path.size()), 0);
    }
    // A reader of the article as a double-click in its list opens it, its
    // text arrived.
    CMyNewsArticTextWin* Open(Uint32 id, const std::string& title, const Bytes& path)
    {
        // Counted before the command, so that an earlier request cannot pass for this one. An
        // article that is already open sends no request: Open then runs out of time and returns
        // null, so tests of a second opening call DoOpenArticle themselves.
        const auto before = Asked(400);
        app->DoOpenArticle(Copy(path), Uint32(path.size()), 0, id, Pascal(title).data(), readList, {60, 60, 560, 260});
        CMyNewsArticTextWin* w = Reader(id, path);
        if (!w || !PumpUntil([&] { return Asked(400) > before && !IsArticleRequestPending(w); }))
            return nullptr;
        return w;
    }
    bool IsArticleRequestPending(CMyNewsArticTextWin* w) const
    {
        return app->IsArticleRequestPending(w->GetPath(), w->GetLength(), w->GetArticleID());
    }
    // Waits until the reader shows the article id and its reply has come.
    bool Shows(CMyNewsArticTextWin* w, Uint32 id)
    {
        // A reader moving in place takes its new id at once, so it is the pending test that really
        // waits.
        return PumpUntil([&] { return w->GetArticleID() == id && !IsArticleRequestPending(w); });
    }
    CMyNewsArticTextWin* NewComposer(const Bytes& path)
    {
        app->DoNewArticle(Copy(path), Uint32(path.size()), 0, readList, {60, 60, 560, 260});
        // Right only if the command made a window; otherwise this is an older one, or null.
        return Newest();
    }
    // The article window made last (the list of all windows is in creation order).
    static CMyNewsArticTextWin* Newest()
    {
        CMyNewsArticTextWin* last = nullptr;
        ForEachWindow<CMyNewsArticTextWin>([&](CMyNewsArticTextWin* w) { last = w; });
        return last;
    }

    static std::string Title(CWindow* w)
    {
        Uint8 t[256];
        const Uint32 n = UWindow::GetTitle(w->GetRecord(), t, sizeof t);
        return std::string(reinterpret_cast<char*>(t), n);
    }
    static std::string Label(CLabelView* l)
    {
        SHandle h = l->GetText();
        if (!h)
            return "";
        std::string s(UMemory::GetHandleSize(h), '\0');
        UMemory::ReadFromHandle(h, 0, s.data(), Uint32(s.size()));
        return s;
    }
    static std::string Text(CTextView* t)
    {
        std::string s(UEditText::GetTextLength(t->GetEngine()), '\0');
        if (!s.empty())
            UMemory::ReadFromHandle(UEditText::GetTextHandle(t->GetEngine()), 0, s.data(), Uint32(s.size()));
        return s;
    }
    // Inserts without key events, so the window title does not follow by itself: a test calls
    // SyncTitle or sends kHitChanged afterwards.
    static void Type(CTextView* t, const std::string& s)
    {
        t->InsertText(0xFFFFFFFF, s.data(), Uint32(s.size()), true);
    }
    // Enabled states of parent, previous, next and first reply.
    static std::string Buttons(CMyNewsArticTextWin* w)
    {
        std::string s;
        for (CView* b : {static_cast<CView*>(w->GetParentButton()), static_cast<CView*>(w->GetPreviousButton()),
                         static_cast<CView*>(w->GetNextButton()), static_cast<CView*>(w->GetFirstReplyButton())})
            s += b->IsEnabled() ? '1' : '0';
        return s;
    }
    // Runs the command before it returns and passes no button, so a disabled button does not stop
    // it and its effect can be checked on the next line.
    void Hit(CWindow* w, Uint32 id, Uint32 type = kHitAction)
    {
        SHitRecord hit;
        hit.id = id;
        hit.type = type;
        app->HandleViewHit(w, &hit);
    }
    std::size_t AlertsOf(Int16 id) const
    {
        return std::size_t(std::count_if(alerts.shown.begin(), alerts.shown.end(),
                                         [&](const FakeAlerts::Alert& a) { return a.id == id; }));
    }
    std::size_t CountTextWins() const
    {
        std::size_t n = 0;
        ForEachWindow<CMyNewsArticTextWin>([&](CMyNewsArticTextWin*) { ++n; });
        return n;
    }
};
