/*
 * Keeps a tree of news bundles and categories in memory and answers a server's news requests from
 * it. Install routes the request types to Handle, which turns the path field into level names,
 * walks down from root_ with Find, then lists, changes or refuses. The static encoders build the
 * bytes of the listing fields. One mutex guards the tree, the listing form and the id counter;
 * Find and Listing take no lock and count on their caller to hold it. The handlers keep a pointer
 * to the store, so it must outlive the server's use of them.
 */
#include "tests/peer/NewsStore.h"

#include "tests/peer/FlatFile.h"

#include <algorithm>
#include <ctime>

namespace peer {

namespace {
constexpr std::uint16_t kListCategories = 370, kListArticles = 371, kDeleteItem = 380, kNewBundle = 381,
                        kNewCategory = 382, kGetArticle = 400, kPostArticle = 410, kDeleteArticle = 411;
constexpr std::uint16_t kFieldName = 201, kFieldEntry = 320, kFieldArticles = 321, kFieldCategoryName = 322,
                        kFieldEntry2 = 323, kFieldPath = 325, kFieldID = 326, kFieldFlavour = 327,
                        kFieldTitle = 328, kFieldPoster = 329, kFieldDate = 330, kFieldPrev = 331,
                        kFieldNext = 332, kFieldData = 333, kFieldFlags = 334, kFieldParent = 335,
                        kFieldFirstChild = 336;
constexpr std::uint8_t kOldBundle = 1, kOldCategory = 10;

// The length goes in one byte, so longer text is cut. A 300-byte title is written as 255 and its
// first 255 bytes; an uncut count would wrap to 44.
void PutPString(Bytes& b, const std::string& s)
{
    const std::size_t n = std::min<std::size_t>(s.size(), 255);
    PutU8(b, std::uint8_t(n));
    PutText(b, std::string_view(s).substr(0, n));
}

Reply Refused(const char* text) { return Reply::Error(1, text); }

// A moment as an article's date: the local year and the seconds since it
// began, as a server dates a post when it takes it.
void Dated(NewsStore::Article& a, std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    a.year = std::uint16_t(local.tm_year + 1900);
    // tm_yday counts from 0, so 2 January at 01:00:00 gives 1 * 86400 + 3600 = 90000.
    a.seconds = std::uint32_t(local.tm_yday * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

std::uint16_t CountOf(const NewsStore::Node& n)
{
    return std::uint16_t(n.bundle ? n.children.size() : n.articles.size());
}
} // namespace

NewsStore::NewsStore() { root_.bundle = true; }

NewsStore::Key NewsStore::MakeKey(std::uint8_t seed)
{
    Key k{};
    // Sixteen consecutive byte values: seed 1 gives 17 to 32, seed 2 gives 33 to 48. The cast
    // wraps at 256, so seeds 16 apart yield the same key.
    for (std::size_t i = 0; i < k.size(); ++i)
        k[i] = std::uint8_t(seed * 16 + i + 1);
    return k;
}

std::unique_ptr<NewsStore> NewsStore::Demo()
{
    // The mutex makes a store impossible to copy or move, so it is handed out by pointer.
    auto s = std::make_unique<NewsStore>();
    s->AddBundle({}, "Announcements");
    Node& general = s->AddCategory({"Announcements"}, "General News", MakeKey(1), 40);
    // The numbers are id, parent and flags, then year and seconds at the end. Article 3 answers 2,
    // which answers 1; a parent of 0 starts a thread.
    AddArticle(general, {1, 0, 0, "Welcome", "admin", "Welcome to the news of the Mirolan test peer.", 2026, 86400});
    AddArticle(general, {2, 1, 0, "Re: Welcome", "guest", "Thank you!", 2026, 90000});
    AddArticle(general, {3, 2, 0, "Re: Welcome", "admin", "You are welcome.", 2026, 93600});
    // nothing listed: never unread, drawn plain
    s->AddCategory({"Announcements"}, "Releases", MakeKey(2), 0);
    s->AddBundle({}, "Community");
    Node& chatter = s->AddCategory({"Community"}, "Chatter", MakeKey(3), 3);
    AddArticle(chatter, {5, 0, 0, "Hello", "guest", "Is anyone here?", 2026, 200000});
    AddArticle(chatter, {6, 5, 0, "Re: Hello", "admin", "Yes.", 2026, 200100});
    AddArticle(chatter, {7, 0, 0, "Weekend", "guest", "Any plans?", 2026, 300000});
    s->AddBundle({"Community"}, "Archive");
    s->AddCategory({"Community", "Archive"}, "Old Talk", MakeKey(4), 0);
    return s;
}

void NewsStore::Install(MirolanServer& server)
{
    for (std::uint16_t type : {kListCategories, kListArticles, kDeleteItem, kNewBundle, kNewCategory, kGetArticle,
                               kPostArticle, kDeleteArticle})
        server.OnRequest(type, [this](const Transaction& t) { return Handle(t); });
}

void NewsStore::SetOldForm(bool old)
{
    std::lock_guard<std::mutex> lock(mutex_);
    oldForm_ = old;
}

// Walks one level name at a time and takes the first child that matches. No levels give the root;
// an unknown name, or a further level below a category, gives null.
NewsStore::Node* NewsStore::Find(const std::vector<std::string>& levels)
{
    Node* n = &root_;
    for (const std::string& name : levels) {
        if (!n->bundle)
            return nullptr;
        auto it = std::find_if(n->children.begin(), n->children.end(),
                               [&](const std::unique_ptr<Node>& c) { return c->name == name; });
        if (it == n->children.end())
            return nullptr;
        n = it->get();
    }
    return n;
}

NewsStore::Node& NewsStore::AddBundle(const std::vector<std::string>& at, const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Node* parent = Find(at);
    // A category cannot hold children, so it is refused like a missing path. Duplicate names are
    // not checked here, unlike in Handle.
    if (!parent || !parent->bundle)
        throw std::invalid_argument("no such bundle");
    auto n = std::make_unique<Node>();
    n->name = name;
    parent->children.push_back(std::move(n));
    // Children are held by pointer, so this reference stays good when the vector grows; it ends
    // when the item or a bundle above it is deleted.
    return *parent->children.back();
}

NewsStore::Node& NewsStore::AddCategory(const std::vector<std::string>& at, const std::string& name, const Key& key,
                                        std::uint32_t listingValue)
{
    Node& n = AddBundle(at, name);
    n.bundle = false;
    n.key = key;
    n.listingValue = listingValue;
    return n;
}

void NewsStore::AddArticle(Node& category, Article a) { category.articles.push_back(std::move(a)); }

Bytes NewsStore::BundleEntry(const std::string& name, std::uint16_t count)
{
    Bytes b;
    PutU16(b, 2);
    PutU16(b, count);
    PutPString(b, name);
    return b;
}

Bytes NewsStore::CategoryEntry(const std::string& name, std::uint16_t count, const Key& key,
                               std::uint32_t listingValue, std::uint32_t secondValue)
{
    Bytes b;
    PutU16(b, 3);
    PutU16(b, count);
    // The key goes in raw, 16 bytes without a length, which puts the name's length byte at offset
    // 28: 2 + 2 + 16 + 4 + 4.
    b.insert(b.end(), key.begin(), key.end());
    PutU32(b, listingValue);
    PutU32(b, secondValue);
    PutPString(b, name);
    return b;
}

// The name has no length byte here: it runs to the end of the field.
Bytes NewsStore::OldEntry(std::uint8_t kind, const std::string& name)
{
    Bytes b;
    PutU8(b, kind);
    PutText(b, name);
    return b;
}

Bytes NewsStore::ArticleBlock(const std::vector<Article>& articles)
{
    Bytes b;
    PutU32(b, 0);
    PutU32(b, std::uint32_t(articles.size()));
    PutPString(b, "");
    PutPString(b, "");
    for (const Article& a : articles) {
        PutU32(b, a.id);
        PutU16(b, a.year);
        PutU16(b, 0);
        PutU32(b, a.seconds);
        PutU32(b, a.parent);
        PutU32(b, a.flags);
        PutU16(b, a.hasData ? 1 : 0);
        PutPString(b, a.title);
        PutPString(b, a.poster);
        if (a.hasData) {
            PutPString(b, "text/plain");
            // Holds the size to what 16 bits can carry: 70000 bytes are listed as 65535, where a
            // bare cast would say 4464.
            PutU16(b, std::uint16_t(std::min<std::size_t>(a.text.size(), 65535)));
        }
    }
    return b;
}

Reply NewsStore::Listing(Node& bundle) const
{
    FieldList f;
    for (const auto& c : bundle.children) {
        if (oldForm_)
            f.Add(kFieldEntry, OldEntry(c->bundle ? kOldBundle : kOldCategory, c->name));
        else if (c->bundle)
            f.Add(kFieldEntry2, BundleEntry(c->name, CountOf(*c)));
        else
            f.Add(kFieldEntry2, CategoryEntry(c->name, CountOf(*c), c->key, c->listingValue, c->secondValue));
    }
    return Reply::Ok(f);
}

std::vector<std::string> NewsStore::Names(const std::vector<std::string>& at) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    // Find changes nothing but is not const, hence the cast. An unknown path and a category both
    // give an empty list.
    if (Node* n = const_cast<NewsStore*>(this)->Find(at))
        for (const auto& c : n->children)
            out.push_back(c->name);
    return out;
}

Reply NewsStore::Handle(const Transaction& t)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const FieldList& f = t.fields;
    std::vector<std::string> levels;
    // Without a path field the levels stay empty and the request is about the root.
    if (f.Has(kFieldPath)) {
        auto parsed = ParsePathList(f.Data(kFieldPath));
        if (!parsed)
            return Refused("The news path is malformed.");
        levels = *parsed;
    }
    // Handled before the general lookup because erasing needs the parent's vector. For the path
    // Community, Archive the name is Archive and the levels left are Community.
    if (t.header.type == kDeleteItem) {
        // the item's own path: it goes from its parent bundle
        if (levels.empty())
            return Refused("The root bundle cannot be deleted.");
        const std::string name = levels.back();
        levels.pop_back();
        Node* parent = Find(levels);
        if (!parent || !parent->bundle)
            return Refused("The news item could not be found.");
        auto& c = parent->children;
        auto it = std::find_if(c.begin(), c.end(), [&](const std::unique_ptr<Node>& n) { return n->name == name; });
        if (it == c.end())
            return Refused("The news item could not be found.");
        // Frees the node and everything below it, so deleting Archive takes Old Talk with it.
        c.erase(it);
        return Reply::Ok();
    }
    Node* node = Find(levels);
    if (!node)
        return Refused("The news bundle or category could not be found.");
    switch (t.header.type) {
    case kListCategories:
        if (!node->bundle)
            return Refused("That is a category, not a bundle.");
        return Listing(*node);
    case kListArticles:
        if (node->bundle)
            return Refused("That is a bundle, not a category.");
        return Reply::Ok(FieldList().Add(kFieldArticles, ArticleBlock(node->articles)));
    case kNewBundle:
    case kNewCategory: {
        const std::string name = f.Text(t.header.type == kNewBundle ? kFieldName : kFieldCategoryName);
        // PutPString writes at most 255 bytes; a longer name would be listed cut, and the listed
        // name would not match the stored one in a path.
        if (!node->bundle || name.empty() || name.size() > 255)
            return Refused("The name is not valid here.");
        // Bundles and categories share one set of names, since a path gives no kind and Find stops
        // at the first match.
        for (const auto& c : node->children)
            if (c->name == name)
                return Refused("An item of that name exists.");
        auto n = std::make_unique<Node>();
        n->name = name;
        n->bundle = t.header.type == kNewBundle;
        if (!n->bundle)
            n->key = MakeKey(std::uint8_t(nextID_++));
        node->children.push_back(std::move(n));
        return Reply::Ok();
    }
    case kGetArticle:
    case kDeleteArticle: {
        const auto id = f.Integer(kFieldID);
        auto& list = node->articles;
        // A missing id matches nothing, so the request is refused below.
        auto it = std::find_if(list.begin(), list.end(), [&](const Article& a) { return id && a.id == *id; });
        if (node->bundle || it == list.end())
            return Refused("The article could not be found.");
        if (t.header.type == kDeleteArticle) {
            list.erase(it);
            // A deletion moves the value as a post does, so the bundle listing shows that the
            // category changed.
            ++node->listingValue;
            return Reply::Ok();
        }
        // neighbours in the same level of the thread: the articles that
        // answer the same one (threads at the top), in list order
        std::uint32_t firstChild = 0, previous = 0, next = 0;
        // previous is overwritten up to the article itself and so ends as the nearest one before
        // it; next keeps the first one after. In Chatter, article 5 gets first child 6, previous 0
        // and next 7, where 0 means none.
        bool passed = false;
        for (const Article& a : list) {
            if (a.parent == it->id && !firstChild)
                firstChild = a.id;
            if (&a == &*it) {
                passed = true;
            } else if (a.parent == it->parent) {
                if (!passed)
                    previous = a.id;
                else if (!next)
                    next = a.id;
            }
        }
        Bytes date;
        PutU16(date, it->year);
        PutU16(date, 0);
        PutU32(date, it->seconds);
        return Reply::Ok(FieldList()
                             .AddText(kFieldTitle, it->title)
                             .AddText(kFieldPoster, it->poster)
                             .Add(kFieldDate, date)
                             .AddInteger(kFieldPrev, previous)
                             .AddInteger(kFieldNext, next)
                             .AddInteger(kFieldParent, it->parent)
                             .AddInteger(kFieldFirstChild, firstChild)
                             .AddText(kFieldFlavour, "text/plain")
                             .AddText(kFieldData, it->text));
    }
    case kPostArticle: {
        if (node->bundle)
            return Refused("Articles are posted into categories.");
        Article a;
        // Taken before the checks, so a refused post uses up an id. Counting starts at 1000, clear
        // of the demo's ids, which end at 7.
        a.id = nextID_++;
        // No id field, or 0, starts a new thread.
        a.parent = f.Integer(kFieldID).value_or(0);
        a.flags = f.Integer(kFieldFlags).value_or(0);
        a.title = f.Text(kFieldTitle);
        a.poster = "guest";
        Dated(a, std::time(nullptr));
        a.text = f.Text(kFieldData);
        if (a.title.empty())
            return Refused("An article needs a title.");
        if (a.parent && std::none_of(node->articles.begin(), node->articles.end(),
                                     [&](const Article& x) { return x.id == a.parent; }))
            return Refused("The article answered could not be found.");
        // Reached after the checks, so a refused post leaves the list and listingValue as they
        // were.
        node->articles.push_back(std::move(a));
        ++node->listingValue;
        return Reply::Ok();
    }
    }
    return Refused("Not a news request.");
}

} // namespace peer
