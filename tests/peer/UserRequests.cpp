/*
 * Answers two request types from one table of users, so a 110 that succeeds makes later 303
 * requests for that id fail. The handlers and the query methods lock the same mutex, so a test may
 * ask while requests are being served. The handlers keep a pointer to this object, which must
 * outlive their use.
 */
#include "tests/peer/UserRequests.h"

namespace peer {

void UserRequests::Install(MirolanServer& server)
{
    server.OnRequest(303, [this](const Transaction& t) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto i = users_.find(std::uint16_t(t.fields.Integer(103).value_or(0)));
        if (i == users_.end())
            return Reply::Error(1, "No such user.");
        return Reply::Ok(FieldList().AddText(102, i->second.name).AddText(101, i->second.info));
    });
    server.OnRequest(110, [this](const Transaction& t) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto id = std::uint16_t(t.fields.Integer(103).value_or(0));
        // Recorded before the lookup, so a 110 for an unknown id is listed too.
        kicks_.push_back({id, t.fields.Integer(113).value_or(0), t.fields.Text(101)});
        if (users_.erase(id) == 0)
            return Reply::Error(1, "No such user.");
        return Reply::Ok();
    });
}

std::vector<UserRequests::Kick> UserRequests::Kicks() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return kicks_;
}

bool UserRequests::IsOnline(std::uint16_t id) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return users_.count(id) != 0;
}

} // namespace peer
