/*
 * Reads a category's article list from its binary form and shows it as a tree of threads with five
 * columns. ReadArticleList parses all articles first, has CMyArticleThreads work out the parents,
 * and then inserts the rows in list order. The view owns its rows, and RemoveAllArticles must free
 * them before the tree forgets them. Bit 0 of a row's read field decides the bold drawing, while
 * the optional read list keeps the marks beyond this view. Selection changes go to the host, at
 * once or delayed while arrow keys are in use.
 */
#include "client/windows/news/CMyNewsArticleTreeView.h"

#include "client/app/CNZReadList.h"
#include "client/windows/news/CMyArticleThreads.h"
#include "client/windows/news/CMyNewsArticleHost.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UIcon.h"
#include "framework/ui/UIconList.h"
#include "platform/event_loop.h"

#include <new>
#include <vector>

namespace {

constexpr Int32 kArticleIcon = 223;
// The least an article can take: 22 bytes of fixed fields and the two length bytes of an empty
// title and an empty poster.
constexpr Uint32 kArticleHeader = 24;
constexpr Uint32 kArrowQuietMs = 500;

Uint32 Be16(const Uint8* p) { return Uint32(p[0] << 8 | p[1]); }
// Highest byte first: 0, 0, 1, 2 gives 258.
Uint32 Be32(const Uint8* p) { return Be16(p) << 16 | Be16(p + 2); }

// Cut to 32 bits, so it wraps after about 49 days; use it for differences, which unsigned
// arithmetic keeps right across the wrap.
Uint32 NowMs() { return Uint32(platform::MainLoop().GetClock().NowMs()); }

// Loaded by the first view, shared by every one until the process ends.
SIconRef ArticleIcon()
{
    static SIconRef icon = UIcon::Load(kArticleIcon);
    return icon;
}

// out needs 32 bytes. A title of 40 bytes is stored as its first 31.
void CopyCut(Uint8* out, const Uint8* text, Uint32 length)
{
    out[0] = Uint8(length > 31 ? 31 : length);
    UMemory::Copy(out + 1, text, out[0]);
}

void FailCorrupt() { Fail(kErrorClassGeneral, kErrorCorruptData); }

} // namespace

CMyNewsArticleTreeView::CMyNewsArticleTreeView(CViewHandler* owner, const SRect& bounds, CNZReadList* readList)
    : Base(owner, bounds), mReadList(readList)
{
    // Loads the shared icon now, so that the first drawing need not.
    ArticleIcon();
    // The order of the tabs is the column numbering, from 1, that SetTabPercents, SaveColumns and
    // DrawNodeColumns rely on.
    AddTab("Title"_pstr, 80, 80, 1);
    AddTab("Size"_pstr, 1, 1, 32);
    AddTab("Poster"_pstr, 1, 1, 1);
    AddTab("Date"_pstr, 1, 1, 32);
    AddTab("Time"_pstr, 1, 1, 32);
    SetTabPercents(40, 5, 25, 15, 15);
}

// Runs while the base class still has its nodes, through which the rows are found.
CMyNewsArticleTreeView::~CMyNewsArticleTreeView() { RemoveAllArticles(); }

void CMyNewsArticleTreeView::RemoveAllArticles()
{
    // Nodes count from 1. The rows are freed first, because the tree holds the pointers to them.
    for (Uint32 n = 1; n <= GetNodeCount(); ++n)
        UMemory::Dispose(GetItem(n));
    Base::RemoveAllItems();
}

void CMyNewsArticleTreeView::SetTabPercents(Uint8 title, Uint8 size, Uint8 poster, Uint8 date, Uint8 time)
{
    // All zeros means no widths were given, and the present ones stay.
    if (!title && !size && !poster && !date && !time)
        return;
    Uint8 values[5] = {title, size, poster, date, time};
    CPtrList percents;
    // The list holds pointers into the local array, so it is good for this call alone.
    for (Uint8& v : values)
        percents.AddItem(&v);
    CTabbedItemsView::SetTabPercents(percents);
}

void CMyNewsArticleTreeView::RestoreColumns(const Uint8 (&p)[5]) { SetTabPercents(p[0], p[1], p[2], p[3], p[4]); }

void CMyNewsArticleTreeView::SaveColumns(Uint8 (&percents)[5])
{
    for (Uint32 i = 0; i < 5; ++i)
        percents[i] = GetTabPercent(i + 1);
}

// Walks the nodes in tree order, so of several rows with the same id the first is found. 0 means
// none, as nodes count from 1.
Uint32 CMyNewsArticleTreeView::FindNode(Uint32 id) const
{
    for (Uint32 n = 1; n <= GetNodeCount(); ++n)
        if (const SMyNewsArticle* a = GetItem(n); a && a->id == id)
            return n;
    return 0;
}

// Returns false for a bad head, leaving the old rows in place; once the head is read they are
// dropped. A list that breaks off later keeps the articles read up to there, and the result is
// true if at least one row was made.
bool CMyNewsArticleTreeView::ReadArticleList(const Uint8* block, Uint32 size)
{
    if (!block || size < 8)
        return false;
    Uint32 count = Be32(block + 4);
    if (count > kMaxArticles)
        count = kMaxArticles;
    Uint32 at = 8;
    // Skips two length-prefixed strings: with bytes 3, a, b, c, 0 from offset 8, at goes to 12 and
    // then to 13.
    for (int s = 0; s < 2; ++s) {
        if (at >= size || at + 1 + block[at] > size)
            return false;
        at += 1 + block[at];
    }
    RemoveAllArticles();
    if (count == 0)
        return false;
    if (mReadList)
        mReadList->listedCount = count;
    // the articles first, then the tree: where a reply goes is found once
    // the list is known, without a walk of the rows per reply
    std::vector<SMyNewsArticle*> articles;
    CMyArticleThreads threads;
    bool whole = false;
    SMyNewsArticle* article = nullptr;
    try {
        articles.reserve(count);
        threads.Reserve(count);
        for (Uint32 i = 0; i < count; ++i) {
            // Plain cleared memory, later freed by UMemory::Dispose without a destructor, so
            // SMyNewsArticle must not own anything that needs one.
            article = static_cast<SMyNewsArticle*>(UMemory::NewClear(sizeof(SMyNewsArticle)));
            new (article) SMyNewsArticle;
            // The checks below keep at from passing size, so this subtraction cannot wrap.
            if (size - at < kArticleHeader)
                FailCorrupt();
            const Uint8* p = block + at;
            article->id = Be32(p);
            if (mReadList && mReadList->IsRead(article->id))
                article->read = 1;
            article->date.year = Uint16(Be16(p + 4));
            article->date.msecs = Uint16(Be16(p + 6));
            article->date.seconds = Be32(p + 8);
            const Uint32 parent = Be32(p + 12);
            article->flags = Be32(p + 16);
            article->flavourCount = Uint16(Be16(p + 20));
            at += 22;
            // the title's bytes and the poster's length byte, then the poster's bytes
            const Uint32 titleLength = block[at];
            // Added in 64 bits, so that a sum near the 32-bit limit cannot wrap and pass the test.
            if (Uint64(at) + 1 + titleLength + 1 > size)
                FailCorrupt();
            CopyCut(article->title, block + at + 1, titleLength);
            at += 1 + titleLength;
            const Uint32 posterLength = block[at];
            if (Uint64(at) + 1 + posterLength > size)
                FailCorrupt();
            CopyCut(article->poster, block + at + 1, posterLength);
            at += 1 + posterLength;
            // Each flavour is a length-prefixed name, which is skipped, and a two-byte size, which
            // is added to the article's total.
            for (Uint32 f = 0; f < article->flavourCount; ++f) {
                if (at >= size || Uint64(at) + 1 + block[at] + 2 > size)
                    FailCorrupt();
                at += 1 + block[at];
                article->size += Be16(block + at);
                at += 2;
            }
            // The article joins the vector after Add has succeeded; until then article still
            // points to it, and the catch below frees it if something throws.
            threads.Add(article->id, parent);
            articles.push_back(article);
            article = nullptr;
        }
        whole = true;
    } catch (...) {
        // the rows so far stay
        UMemory::Dispose(article);
    }
    size_t placed = 0;
    try {
        for (; placed < articles.size(); ++placed) {
            // PlaceNext answers for the articles in the order of Add, so it must be called exactly
            // once per round, before the insert.
            const Uint32 parentNode = threads.PlaceNext();
            if (!InsertItem(parentNode, articles[placed], false))
                Fail(kErrorClassMemory, 101);
            // A parent at the top level gets state 1, one deeper down state 2; IsDrawnBold looks
            // through the replies of a row in state 1.
            if (parentNode)
                SetDisclosure(parentNode, GetItemLevel(parentNode) == 1 ? 1 : 2);
        }
    } catch (...) {
        // placed moves on at the end of a round, so after a failed insert this starts with the
        // article that got no row.
        for (; placed < articles.size(); ++placed)
            UMemory::Dispose(articles[placed]);
        whole = false;
    }
    // the read list keeps every id unless the whole list was read
    if (whole && mReadList)
        mReadList->DropUnlisted();
    return GetNodeCount() != 0;
}

bool CMyNewsArticleTreeView::ReadArticleList(UFieldData* fields)
{
    const Uint32 size = fields ? UFieldData::GetFieldSize(fields, kFieldNewsArticleListData) : 0;
    if (size == 0) {
        // No list data means an empty category, so the old rows go as well.
        RemoveAllArticles();
        return false;
    }
    auto* block = static_cast<Uint8*>(UMemory::New(size));
    bool rows = false;
    try {
        // The number of bytes really copied is passed on, so the parser stays within them.
        const Uint32 got = UFieldData::GetField(fields, kFieldNewsArticleListData, block, size);
        rows = ReadArticleList(block, got);
    } catch (...) {
        UMemory::Dispose(block);
        throw;
    }
    UMemory::Dispose(block);
    return rows;
}

SMyNewsArticle* CMyNewsArticleTreeView::GetSelectedRow()
{
    SMyNewsArticle* a = nullptr;
    GetFirstSelectedItem(&a);
    return a;
}

// Marks the row alone; the read list is not told here. Returns null when nothing is selected.
SMyNewsArticle* CMyNewsArticleTreeView::MarkSelectedRead()
{
    SMyNewsArticle* a = GetSelectedRow();
    if (a) {
        a->read |= 1;
        RefreshNode(GetFirstSelectedNode());
    }
    return a;
}

// outTitle may be null; otherwise it needs 32 bytes, for the length byte and up to 31 characters.
// With nothing selected it gets an empty title and the result is 0.
Uint32 CMyNewsArticleTreeView::GetSelectedArticle(Uint8* outTitle)
{
    SMyNewsArticle* a = GetSelectedRow();
    if (outTitle)
        outTitle[0] = 0;
    if (!a)
        return 0;
    if (outTitle)
        UMemory::Copy(outTitle, a->title, Uint32(a->title[0]) + 1);
    return a->id;
}

void CMyNewsArticleTreeView::SelectArticle(Uint32 id)
{
    // Comes before the search, so an unknown id leaves nothing selected.
    DeselectAll();
    if (const Uint32 node = FindNode(id)) {
        // The parents are opened first, as a row inside a closed thread cannot be scrolled into
        // view.
        ExpandParents(node);
        SelectItem(node, true);
        RevealNode(node, 0x180);
    }
}

void CMyNewsArticleTreeView::SelectArticleMarkRead(Uint32 id)
{
    SelectArticle(id);
    if (const Uint32 node = FindNode(id)) {
        GetItem(node)->read |= 1;
        RefreshNode(node);
    }
}

Uint32 CMyNewsArticleTreeView::SearchByTitle(CPstr text)
{
    if (!text || !text[0])
        return 0;
    SMyNewsArticle* a = nullptr;
    Uint32 node = 0;
    // Starts from node 0, before the first row. It steps through the visible rows, so a reply
    // inside a closed thread is not found.
    while (GetNextVisibleItem(&a, &node))
        if (a && UText::SearchNoCase(text + 1, text[0], a->title + 1, a->title[0]))
            return node;
    return 0;
}

// An unread article is bold, and so is a read one in state 1 with an unread article somewhere
// below it, so that a closed thread still shows it has news.
bool CMyNewsArticleTreeView::IsDrawnBold(Uint32 node)
{
    const SMyNewsArticle* a = GetItem(node);
    if (!a)
        return false;
    if (!(a->read & 1))
        return true;
    if (GetDisclosure(node) != 1 || GetChildCount(node) == 0)
        return false;
    const Uint32 level = GetItemLevel(node);
    // Descendants follow their ancestor directly, at deeper levels. With levels 1, 2, 3, 2, 1 the
    // walk from the first node looks at the next three and stops at the fifth.
    for (Uint32 n = node + 1; n <= GetNodeCount() && GetItemLevel(n) > level; ++n)
        if (const SMyNewsArticle* d = GetItem(n); d && !(d->read & 1))
            return true;
    return false;
}

bool CMyNewsArticleTreeView::KeyDown(const SKeyEvent& event)
{
    if (event.keyCode >= kItemKeyUp && event.keyCode <= kItemKeyRight)
        mLastArrowKeyTime = NowMs();
    return Base::KeyDown(event);
}

void CMyNewsArticleTreeView::NodeMouseDown(Uint32 node, const SMouseEvent& event)
{
    Base::NodeMouseDown(node, event);
    SMyNewsArticle* a = GetItem(node);
    if (!a || !(event.modifiers & kModifierAlt))
        return;
    // An Alt-click flips the read mark and, unlike MarkSelectedRead, also records it in the read
    // list.
    a->read ^= 1;
    if (mReadList)
        mReadList->SetRead(a->id, (a->read & 1) != 0);
    RefreshNode(node);
}

void CMyNewsArticleTreeView::NodeSelectionChanged(Uint32, SMyNewsArticle*, bool)
{
    if (!mHost)
        return;
    mHost->UpdateButtons();
    // Up to 500 ms after an arrow key the article is shown later, so that running down the list
    // does not open each one passed; from 501 ms on it is shown at once.
    if (NowMs() - mLastArrowKeyTime > kArrowQuietMs)
        mHost->ShowSelectedArticle();
    else
        mHost->DelayShowSelectedArticle();
}

void CMyNewsArticleTreeView::DrawNodeColumns(Uint32 node, Uint32 level, SMyNewsArticle* a, STreeNode*,
                                             SGraphicsContext& context, const CPtrList& columns, Uint32)
{
    if (!a)
        return;
    const bool hilited = GetState() == kViewActive && IsEnabled() && IsNodeSelected(node);
    SColor text;
    UGraphics::GetSystemColor(hilited ? kColorRoleSelectionText : kColorRoleButtonText, text);
    auto cell = [&](Uint32 index, Int32 insetLeft, Int32 insetRight, const Uint8* bytes, Uint32 length,
                    Uint16 align) {
        // Skips a column that is missing or has no width.
        const SRect* col = index <= columns.GetCount() ? static_cast<const SRect*>(columns.GetItem(index)) : nullptr;
        if (!col || col->right - col->left <= 0)
            return;
        SRect r = {col->left + insetLeft, col->top + 3, col->right - insetRight, col->bottom - 2};
        // The insets can be wider than a narrow column; the rectangle then becomes empty instead
        // of inverted.
        if (r.right < r.left)
            r.right = r.left;
        UGraphics::DrawTruncText(&context, r, bytes, length, 0, align);
    };
    UGraphics::SetFont(&context, SFontFace(kFontSystem), 0, 9, 0);
    UGraphics::SetColor(&context, text);
    Uint8 buffer[64];
    // One buffer serves the date, time and size cells, as each is drawn before the next is
    // formatted.
    Uint32 n = UDateTime::StampToText(a->date, buffer, sizeof buffer, 0x10);
    cell(5, 1, 2, buffer, n, kAlignRight | kAlignCenterV);
    n = UDateTime::StampToText(a->date, buffer, sizeof buffer, 0x01);
    cell(4, 1, 1, buffer, n, kAlignRight | kAlignCenterV);
    cell(3, 1, 0, a->poster + 1, a->poster[0], kAlignLeft | kAlignCenterV);
    // Rounds up to whole K: 1 and 1024 bytes give 1K, 1025 gives 2K and 0 gives 0K. The 64-bit sum
    // keeps a size near the 32-bit limit from wrapping.
    n = UText::Format(buffer, 16, "%uK", Uint32((Uint64(a->size) + 1023) / 1024));
    cell(2, 1, 0, buffer, n, kAlignCenterH | kAlignCenterV);

    const SRect* title = columns.GetCount() ? static_cast<const SRect*>(columns.GetItem(1)) : nullptr;
    if (!title || title->right - title->left <= 0)
        return;
    if (level == 1) {
        const SRect icon = {title->left + 2, title->top + 2, title->left + 18, title->top + 18};
        // The icon marks the top of a thread and is left out when the column is too narrow for it.
        if (icon.right < title->right)
            UGraphics::DrawIcon(ArticleIcon(), &context, icon, kAlignCenterH | kAlignCenterV,
                                hilited ? kIconTransformDarken : 0);
    }
    // An article without flavours has a grey title, even when selected. The title is drawn last
    // because this colour and the bold font would otherwise carry over to the other cells.
    if (a->flavourCount == 0)
        UGraphics::SetColor(&context, SColor{0x7F7F, 0x7F7F, 0x7F7F});
    UGraphics::SetFont(&context, SFontFace(kFontSystem), 0, 9, IsDrawnBold(node) ? kFontBold : 0);
    cell(1, 24, 0, a->title + 1, a->title[0], kAlignLeft | kAlignCenterV);
}
