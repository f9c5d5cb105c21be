// The peer's threaded news: bundles holding bundles and categories, each
// category a list of articles with replies, kept in memory so that a post,
// a new bundle or a deletion shows in the next listing. Encoded with the
// peer's own writers:
//
//   370 bundle listing:  325 path -> one 323 per entry (current form) or
//                        one 320 per entry (older form), in store order
//   371 article list:    325 path of a category -> 321 the list block
//   380 delete item:     325 the item's own path
//   381 new bundle:      325 path, 201 name
//   382 new category:    325 path, 322 name
//   400 article:         325, 326 id, 327 flavour -> 328, 329, 330, 331,
//                        332, 335, 336, 327, 333
//   410 post:            325, 326 parent, 328 title, 334, 327, 333
//   411 delete article:  325, 326 id
//
// A path that names nothing is refused with an error and field 100.
//
//   peer::NewsStore news = peer::NewsStore::Demo();
//   news.Install(server);
#pragma once

#include "tests/peer/MirolanServer.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace peer {

class NewsStore {
public:
    using Key = std::array<std::uint8_t, 16>;

    struct Article {
        std::uint32_t id = 0, parent = 0, flags = 0;
        std::string title, poster, text;
        std::uint16_t year = 2026;
        std::uint32_t seconds = 0;
        bool hasData = true; // listed with the flavour "text/plain"
    };
    struct Node {
        bool bundle = true;
        std::string name;
        Key key{};                       // categories
        std::uint32_t listingValue = 0;  // categories; grows with every post
        std::uint32_t secondValue = 0;
        std::vector<std::unique_ptr<Node>> children; // bundles
        std::vector<Article> articles;               // categories, in list order
    };

    NewsStore();
    // A bundle "Announcements" with "General News" (three articles, replies
    // two levels deep; unread) and "Releases" (empty; plain), and a bundle
    // "Community" holding "Chatter" and a bundle "Archive".
    static std::unique_ptr<NewsStore> Demo();

    void Install(MirolanServer& server);
    // Listings in the older form (fields 320) from now on.
    void SetOldForm(bool old);

    // Adds below the bundle of the levels; returns the new node.
    Node& AddBundle(const std::vector<std::string>& at, const std::string& name);
    Node& AddCategory(const std::vector<std::string>& at, const std::string& name, const Key& key,
                      std::uint32_t listingValue);
    static void AddArticle(Node& category, Article a);

    // Field encoders, so that tests build listings as a server would.
    static Bytes BundleEntry(const std::string& name, std::uint16_t count);
    static Bytes CategoryEntry(const std::string& name, std::uint16_t count, const Key& key,
                               std::uint32_t listingValue, std::uint32_t secondValue = 0);
    static Bytes OldEntry(std::uint8_t kind, const std::string& name);
    static Bytes ArticleBlock(const std::vector<Article>& articles);
    static Key MakeKey(std::uint8_t seed);

    // What the store holds now, for a test's checks.
    std::vector<std::string> Names(const std::vector<std::string>& at) const;

private:
    Reply Handle(const Transaction& t);
    Node* Find(const std::vector<std::string>& levels);
    Reply Listing(Node& bundle) const;

    mutable std::mutex mutex_;
    Node root_;
    bool oldForm_ = false;
    std::uint32_t nextID_ = 1000;
};

} // namespace peer
