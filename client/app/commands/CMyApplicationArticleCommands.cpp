// Single articles: opened in a reader, fetched for a pane, composed as a new
// thread or a reply, posted, and a reader moved to a neighbour of its
// article; the buttons, keys and hits of the article text windows.
#include "client/app/CMyApplication.h"

#include "client/app/MyClientIDs.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/MyWindowPlacing.h"
#include "client/tasks/CMyGetNewsArticleDataTask.h"
#include "client/tasks/CMyPostNewsTextArticle.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UAlert.h"
#include "framework/views/UEditText.h"

namespace {

constexpr Int16 kAlertEmptyArticle = 162;
// Titles carry their length in the first byte, so a buffer for one takes kMaxTitle + 1 bytes.
constexpr Uint32 kMaxTitle = 31;
constexpr CPstr kNoReadArticles = "You are not allowed to read articles."_pstr;
constexpr CPstr kNoPostArticles = "You are not allowed to post articles."_pstr;

// A reader or composer of the category, built hidden; it owns the path
// from here on, also when building fails.
CMyNewsArticTextWin* NewTextWin(CMyApplication& app, CNZReadList* readList, bool compose, Uint32 articleID,
                                void* path, Uint32 size, Uint32 sum, Uint32 parentID)
{
    auto* w = new CMyNewsArticTextWin(app.mainWindow, readList, compose, articleID, path, size, sum, parentID);
    MyWindowPlacing::OrDestroy(w, [&] { w->SetTextFont(app.newsFont); });
    return w;
}

// The path is only borrowed here and stays with the caller or its window. A request already
// pending for the same path and article is not sent again, so repeated presses cost one task.
void Fetch(CMyApplication& app, const void* path, Uint32 size, Uint32 articleID, CPstr title, Uint32 command)
{
    if (!app.IsArticleRequestPending(path, size, articleID))
        new CMyGetNewsArticleDataTask(path, size, articleID, title, "text/plain", command);
}

// "Re: " before the answered title unless it begins so already; 31 at most.
void ReplyTitle(CPstr answered, Uint8 (&out)[kMaxTitle + 1])
{
    static const Uint8 kPrefix[] = {'R', 'e', ':', ' '};
    // A missing title counts as empty, and the result is then "Re: " alone.
    const Uint32 length = answered ? answered[0] : 0;
    Uint32 n = 0;
    // The match is byte for byte, so "re: " in lower case still gets the prefix.
    if (length < 4 || !UMemory::Equal(answered + 1, kPrefix, 4)) {
        UMemory::Copy(out + 1, kPrefix, 4);
        n = 4;
    }
    // What is left after the prefix limits the copy. "Hello" gives n = 4 and take = 5, so length
    // 9; a 31-character title without the prefix is cut to 27 and gives 31; one that begins with
    // "Re: " keeps all 31.
    const Uint32 take = length < kMaxTitle - n ? length : kMaxTitle - n;
    if (take)
        UMemory::Copy(out + 1 + n, answered + 1, take);
    out[0] = Uint8(n + take);
}

// The neighbours a reader knows of its new article before its data come.
struct SNeighbours {
    Uint32 previous = 0, next = 0, parent = 0;
};

// Moving from article 7 to its previous one means that 7 is the next of the new article, and
// moving to its first reply makes 7 the parent. Going up to the parent tells nothing, since 7 need
// not be its first reply, so all stay 0. Any other command gives false and the move is dropped.
bool NeighboursFor(Uint32 command, Uint32 current, SNeighbours& out)
{
    switch (command) {
    case kCmdPrevArticle: out.next = current; return true;
    case kCmdNextArticle: out.previous = current; return true;
    case kCmdParentArticle: return true;
    case kCmdFirstReplyArticle: out.parent = current; return true;
    default: return false;
    }
}

// All four links are written, zeros included, so a reused reader keeps none of its former
// article's. A link of 0 makes OpenRelatedArticle return at once.
void Preset(CMyNewsArticTextWin* w, const SNeighbours& n)
{
    w->SetPreviousArticle(n.previous);
    w->SetNextArticle(n.next);
    w->SetParentArticle(n.parent);
    w->SetFirstReplyArticle(0);
}

} // namespace

// Takes over the path: each early return disposes of it, and otherwise the new window gets it.
void CMyApplication::DoOpenArticle(void* path, Uint32 pathSize, Uint32 pathSum, Uint32 articleID, CPstr title,
                                   CNZReadList* readList, const SRect& position)
{
    // An article lives in a category: without its path there is nothing to open.
    if (!IsLoggedIn() || articleID == 0 || !path || !pathSize) {
        UMemory::Dispose(path);
        return;
    }
    if (!HasNewsAccess(kAccessReadArticles)) {
        UMemory::Dispose(path);
        MyCommandGates::Refuse(*this, kNoReadArticles);
        return;
    }
    // The lookup compares with the path, so it can be disposed of only afterwards. An article
    // already open is brought forward and not fetched again.
    if (CMyNewsArticTextWin* open = CMyNewsArticTextWin::FindOpen(articleID, path, pathSize, pathSum)) {
        UMemory::Dispose(path);
        MyCommandGates::BringForward(open);
        return;
    }
    CMyNewsArticTextWin* w = NewTextWin(*this, readList, false, articleID, path, pathSize, pathSum, 0);
    if (title)
        MyWindowPlacing::OrDestroy(w, [&] { w->SetTitle(title); }); // the label as well
    MyWindowPlacing::ShowAt(w, nullptr, position);
    // The path is read back from the window, its owner by now. Command 0 marks a fetch that is no
    // move to a neighbour.
    Fetch(*this, w->GetPath(), w->GetLength(), articleID, title, 0);
}

// Opens no window and leaves the path to the caller. A null path goes out with size 0, whatever
// size was passed.
void CMyApplication::DoRequestArticle(const void* path, Uint32 pathSize, Uint32 articleID, CPstr title)
{
    if (!IsLoggedIn() || articleID == 0)
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessReadArticles, kNoReadArticles))
        return;
    Fetch(*this, path, path ? pathSize : 0, articleID, title, 0);
}

// Takes over the path. Article ID 0 and parent ID 0 make the composer one for a new thread; the
// right to post is tested in DoPostArticle, when the text is sent.
void CMyApplication::DoNewArticle(void* path, Uint32 pathSize, Uint32 pathSum, CNZReadList* readList,
                                  const SRect& position)
{
    if (!IsLoggedIn()) {
        UMemory::Dispose(path);
        return;
    }
    CMyNewsArticTextWin* w = NewTextWin(*this, readList, true, 0, path, path ? pathSize : 0, pathSum, 0);
    MyWindowPlacing::ShowAt(w, nullptr, position);
}

void CMyApplication::DoReplyArticle(void* path, Uint32 pathSize, Uint32 pathSum, Uint32 articleID, CPstr title,
                                    CNZReadList* readList)
{
    if (!IsLoggedIn()) {
        UMemory::Dispose(path);
        return;
    }
    // The answered article goes in as the parent, while the composer's own article ID is 0.
    // DoPostArticle reads that parent back when it sends the reply.
    CMyNewsArticTextWin* w = NewTextWin(*this, readList, true, 0, path, path ? pathSize : 0, pathSum, articleID);
    Uint8 replyTitle[kMaxTitle + 1];
    ReplyTitle(title, replyTitle);
    // the title field too; not moved to the caller: centred
    MyWindowPlacing::OrDestroy(w, [&] { w->SetTitle(replyTitle); });
    MyWindowPlacing::Show(w, nullptr, nullptr, kPlaceCentre);
}

void CMyApplication::DoUpdateArticleTitle(CMyNewsArticTextWin* window)
{
    if (window)
        window->SyncTitle();
}

void CMyApplication::DoPostArticle(CMyNewsArticTextWin* window)
{
    if (!window)
        return;
    // Written for a connection that has ended: there is nobody to send it to.
    if (window->IsSessionGone()) {
        UAlert::Beep();
        return;
    }
    if (!IsLoggedIn() || !window->GetPath() || !window->GetLength())
        return;
    if (!HasNewsAccess(kAccessPostArticles)) {
        MyCommandGates::Refuse(*this, kNoPostArticles);
        return;
    }
    Uint8 title[kMaxTitle + 1];
    window->GetTitle(title, sizeof title);
    // Text hits of readers arrive here too, so only a composer with a title gets past this point.
    if (title[0] == 0 || !window->IsComposer())
        return;
    SHandle text = UEditText::GetTextHandle(window->GetTextEngine());
    if (!text)
        return;
    if (!window->HasText()) {
        // The alert runs the event loop, in which the window may be destroyed. The serial is taken
        // before it and checked after it, so that answer 2 deletes this window and not one already
        // gone.
        const Uint64 serial = window->GetSerial();
        if (RunAlertResource(kAlertEmptyArticle, nullptr) == 2 && CWindow::IsLive(window, serial))
            delete window;
        return;
    }
    const Uint32 size = UMemory::GetHandleSize(text);
    {
        // The data pointer is used only while the handle is locked, so the task is built inside
        // this block.
        StHandleLocker lock(text);
        new CMyPostNewsTextArticle(window->GetPath(), window->GetLength(), window->GetParentID(), title, 0,
                                   lock.Data(), size, window);
    }
    // Out of sight until the server answers: the task destroys it then, or
    // shows it again with its text when the post did not go through.
    window->SetVisible(0);
}

void CMyApplication::DoOpenParentArticle(CMyNewsArticTextWin* window, Uint16 modifiers)
{
    if (window)
        OpenRelatedArticle(window, window->GetParentID(), kCmdParentArticle, modifiers);
}

void CMyApplication::DoOpenFirstReplyArticle(CMyNewsArticTextWin* window, Uint16 modifiers)
{
    if (window)
        OpenRelatedArticle(window, window->GetFirstReplyID(), kCmdFirstReplyArticle, modifiers);
}

void CMyApplication::DoOpenPrevArticle(CMyNewsArticTextWin* window, Uint16 modifiers)
{
    if (window)
        OpenRelatedArticle(window, window->GetPreviousID(), kCmdPrevArticle, modifiers);
}

void CMyApplication::DoOpenNextArticle(CMyNewsArticTextWin* window, Uint16 modifiers)
{
    if (window)
        OpenRelatedArticle(window, window->GetNextID(), kCmdNextArticle, modifiers);
}

// Without Alt the reader itself moves to the target; with Alt it stays and a second reader opens.
// The window may be deleted here, so callers must not touch it afterwards.
void CMyApplication::OpenRelatedArticle(CMyNewsArticTextWin* window, Uint32 targetID, Uint32 command,
                                        Uint16 modifiers)
{
    if (!IsLoggedIn() || !window || window->IsComposer() || targetID == 0 || !window->GetLength())
        return;
    const bool alt = (modifiers & kModifierAlt) != 0;
    // If another reader already shows the target, that one comes forward, and without Alt this one
    // closes, as if it had moved there. Finding the window itself does not count, since deleting
    // it would leave no reader.
    if (CMyNewsArticTextWin* open =
            CMyNewsArticTextWin::FindOpen(targetID, window->GetPath(), window->GetLength(), window->GetSum());
        open && open != window) {
        MyCommandGates::BringForward(open);
        if (!alt)
            delete window;
        return;
    }
    SNeighbours known;
    // Must run before SetArticle, which replaces the current ID that the links are worked out
    // from.
    if (!NeighboursFor(command, window->GetArticleID(), known))
        return;
    if (!alt) {
        Preset(window, known);
        window->SetArticle(targetID);
        Fetch(*this, window->GetPath(), window->GetLength(), targetID, nullptr, command);
        return;
    }
    // Each reader owns its path, so the second one needs a copy; sharing it would leave two owners
    // for one block.
    void* copy = window->GetLength() ? UMemory::NewCopy(window->GetPath(), window->GetLength()) : nullptr;
    CMyNewsArticTextWin* w = NewTextWin(*this, window->GetReadList(), false, targetID, copy, window->GetLength(),
                                        window->GetSum(), 0);
    Preset(w, known);
    // The old reader's bounds are passed on for placing the new one.
    SRect from;
    window->GetBounds(from);
    MyWindowPlacing::ShowAt(w, nullptr, from);
    Fetch(*this, w->GetPath(), w->GetLength(), targetID, nullptr, command);
}

// False means that the window is no article window or the command is not one of these, so the
// caller can try elsewhere. The hit type matters for kCmdArticleTextHit alone.
bool CMyApplication::DoArticleWindowCommand(CWindow* window, Uint32 command, Uint16 modifiers, Uint32 hitType)
{
    auto* article = dynamic_cast<CMyNewsArticTextWin*>(window);
    if (!article)
        return false;
    switch (command) {
    case kCmdGoBack: DoOpenArticleTextParent(article); return true;
    case kCmdParentArticle: DoOpenParentArticle(article, modifiers); return true;
    case kCmdFirstReplyArticle: DoOpenFirstReplyArticle(article, modifiers); return true;
    case kCmdPrevArticle: DoOpenPrevArticle(article, modifiers); return true;
    case kCmdNextArticle: DoOpenNextArticle(article, modifiers); return true;
    case kCmdReplyArticle: article->DoReply(); return true;
    case kCmdSendArticle: DoPostArticle(article); return true;
    case kCmdArticleTextHit:
        // the text's first edit is no send
        if (hitType != kHitChanged)
            DoPostArticle(article);
        return true;
    // Starts no reply: it only brings the window's title up to date.
    case kCmdNewReply: DoUpdateArticleTitle(article); return true;
    default: return false;
    }
}
