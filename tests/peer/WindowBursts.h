// Bursts of server requests that each open a window in the client, as a busy
// or hostile server sends them: private messages (104 from a user), chat
// invitations (113), and private messages that a client refusing them
// answers (108), every answer refused in turn with an error text, which the
// client shows in a "Server Message" alert.
#pragma once

#include "tests/peer/PeerBytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace peer {

class MirolanServer;

enum class WindowBurst { PrivateMessages, ChatInvitations, RefusedRequests };

// The bytes of count requests of the burst, one after another, as the
// server writes them in one go; each names its number (the text of a
// message, the chat id of an invitation) from first on.
Bytes WindowBurstStream(WindowBurst kind, std::size_t count, std::size_t first = 0);

// What a request of the burst names as the number's text: "burst N".
std::string WindowBurstText(std::size_t number);

// Every private message the client sends (108) refused with this text.
void RefusePrivateMessages(MirolanServer& server, const std::string& text = "Refused by the server.");

} // namespace peer
