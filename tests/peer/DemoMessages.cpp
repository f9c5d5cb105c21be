/*
 * Registers handlers that serve a message board, answer private messages, list one host user and
 * pass broadcasts on. The board and its post counter sit in a shared State under one mutex; the
 * handlers hold that State and a copy of the options, so a post made through the server shows up
 * in Board(). Handlers that also send to other connections keep a reference to the server, which
 * must outlive them.
 */
#include "tests/peer/DemoMessages.h"

namespace peer {

namespace {
constexpr std::uint16_t kGetBoard = 101, kBoardPost = 102, kPostBoard = 103, kServerMessage = 104;
constexpr std::uint16_t kSendPrivate = 108, kAgreed = 121, kGetUsers = 300, kBroadcast = 355;
constexpr std::uint16_t kData = 101, kUserName = 102, kUserId = 103, kOptions = 113, kQuote = 214;
constexpr std::uint16_t kUserNameWithInfo = 300, kUserAccess = 354, kAccessBits = 110;

// An empty quote leaves field 214 out altogether: the greeting passes none, while the answer to a
// private message passes the text it received.
Message PrivateMessage(const UserEntry& from, const std::string& text, const std::string& quote)
{
    Message m;
    m.type = kServerMessage;
    m.fields.AddInteger(kUserId, from.id).AddText(kUserName, from.name).AddInteger(kOptions, 1).AddText(kData, text);
    if (!quote.empty())
        m.fields.AddText(kQuote, quote);
    return m;
}
} // namespace

DemoMessages::DemoMessages(Options options) : options_(std::move(options))
{
    state_->board = options_.board;
}

std::string DemoMessages::Board() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->board;
}

void DemoMessages::Install(MirolanServer& server)
{
    auto state = state_;
    const Options options = options_;
    server.OnRequest(kGetBoard, [state](const Transaction&) {
        std::lock_guard<std::mutex> lock(state->mutex);
        return Reply::Ok(FieldList().AddText(kData, state->board));
    });
    server.OnRequest(kPostBoard, [state, &server](const Transaction& t) {
        std::string post;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            // The counter rises under the same lock that guards the board, so numbers follow board
            // order. A first post "hi" becomes "From guest (post 1):\rhi\r" and a rule, placed
            // before the older text.
            post = "From guest (post " + std::to_string(++state->posts) + "):\r" + t.fields.Text(kData) +
                   "\r_________________________________________________\r";
            state->board = post + state->board;
        }
        // The lock is released by now, so a slow send does not hold up readers of the board.
        Message pushed;
        pushed.type = kBoardPost;
        pushed.fields.AddText(kData, post);
        server.Send(pushed); // to every connection, the poster's too
        return Reply::Ok();
    });
    server.OnRequest(kSendPrivate, [options](const Transaction& t) {
        Reply r = Reply::Ok();
        // A missing user id or option reads as 0 and gets a plain Ok without an answer from the
        // host.
        if (t.fields.Integer(kUserId).value_or(0) == options.host.id && t.fields.Integer(kOptions).value_or(0) == 1)
            r.Then(PrivateMessage(options.host, "Thank you, I got your message.", t.fields.Text(kData)));
        return r;
    });
    server.OnRequest(kAgreed, [options](const Transaction&) {
        Reply r = Reply::Ok();
        // Every right, so that a newcomer may answer, broadcast and post.
        Message access;
        access.type = kUserAccess;
        access.fields.Add(kAccessBits, Bytes(8, 0xFF));
        r.Then(access);
        // The delay is set on the greeting alone; the rights before it carry none.
        if (options.greetingDelay.count() > 0) {
            Message hello = PrivateMessage(options.host, options.greeting, "");
            hello.pacing.delay = options.greetingDelay;
            r.Then(hello);
        }
        return r;
    });
    server.OnRequest(kGetUsers, [options](const Transaction&) {
        return Reply::Ok(FieldList().Add(kUserNameWithInfo, EncodeUserEntry(options.host)));
    });
    server.OnRequest(kBroadcast, [&server](const Transaction& t) {
        server.SendUnasked(kBroadcast, FieldList().AddText(kData, t.fields.Text(kData)));
        return Reply::Ok();
    });
}

} // namespace peer
