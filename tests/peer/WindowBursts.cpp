/*
 * Builds a run of encoded server requests as one block of bytes, which the caller sends itself.
 * Invitations have their own form; the other two kinds share the private message form. For refused
 * requests the caller also installs the refusal on the server, since the stream holds no trace of
 * it.
 */
#include "tests/peer/WindowBursts.h"

#include "tests/peer/FieldList.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/TransactHeader.h"

namespace peer {

namespace {

constexpr std::uint16_t kServerMessage = 104;
constexpr std::uint16_t kInviteToChat = 113;
constexpr std::uint16_t kSendPrivateMessage = 108;
constexpr std::uint16_t kFieldData = 101;
constexpr std::uint16_t kFieldUserName = 102;
constexpr std::uint16_t kFieldUserId = 103;
constexpr std::uint16_t kFieldChatId = 114;
constexpr std::uint16_t kSender = 2;

} // namespace

std::string WindowBurstText(std::size_t number)
{
    return "burst " + std::to_string(number);
}

Bytes WindowBurstStream(WindowBurst kind, std::size_t count, std::size_t first)
{
    Bytes out;
    // Numbers continue from first: first = 3 and count = 2 give "burst 3" and "burst 4", with ids
    // 0x50000003 and 0x50000004. Overlapping ranges would repeat ids.
    for (std::size_t i = first; i < first + count; i++) {
        FieldList f;
        TransactHeader h;
        if (kind == WindowBurst::ChatInvitations) {
            h.type = kInviteToChat;
            f.AddInteger(kFieldChatId, std::uint32_t(0x1000 + i));
            f.AddU16(kFieldUserId, kSender);
            f.AddText(kFieldUserName, "Mira");
        } else {
            h.type = kServerMessage;
            f.AddU16(kFieldUserId, kSender);
            f.AddText(kFieldUserName, "Mira");
            f.AddText(kFieldData, WindowBurstText(i));
        }
        // The fields are encoded first because the header carries their size.
        const Bytes data = f.Encode();
        h.id = 0x50000000u + std::uint32_t(i);
        h.totalSize = h.dataSize = std::uint32_t(data.size());
        const Bytes head = h.Encode();
        out.insert(out.end(), head.begin(), head.end());
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

void RefusePrivateMessages(MirolanServer& server, const std::string& text)
{
    server.OnRequest(kSendPrivateMessage, Reply::Error(1, text));
}

} // namespace peer
