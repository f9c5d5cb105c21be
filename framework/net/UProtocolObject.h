// The automation object through which links reach a client that already
// runs on the same display. The running client listens on a private socket,
// "$XDG_RUNTIME_DIR/<name>", or without a desktop session
// "/tmp/mirolan-<uid>/<name>" in a folder of the user's alone, its name
// that of its display (SocketName); a second start with a link connects,
// asks Initialize ("mirolan", url) and then Open (url), and exits when the
// running one took it. Open stores the link as the command line and posts
// message 33 (kMsgOpenRequest), as a start with that command line would.
//
// Packets (integers big-endian):
//   request  u8 method (1 Initialize, 2 Open), then each text as u16 length
//            and its bytes: Initialize (protocol, url), Open (url)
//   reply    u16 result: Initialize 1 when the protocol is "mirolan";
//            Open 1 when the link was stored
#pragma once

#include "framework/base/UTypes.h"

#include <string>
#include <vector>

namespace UProtocolObject {

constexpr Uint32 kMaxUrlLength = 2048;

// Starts listening; false when another client already listens there or
// no private place for the socket can be had. Revoke stops.
bool Register();
void Revoke();
bool IsRegistered();

enum EHandOff : Uint8 {
    kHandOffNone,   // not a link, or no client listens: this start goes on
    kHandOffTaken,  // the running client took it: this start ends
    kHandOffFailed, // a client listens but did not take it
};

// The second start's side: hands the link to the running client.
EHandOff HandOff(const void* url, Uint32 length);
// The same for the stored command line (UApplication::StartUp) when it is one
// link.
EHandOff HandOffCommandLine();
// The stored command line is one link that a running client could take.
bool CommandLineIsLink();

// The object's two methods as the socket calls them.
Int16 Initialize(const void* protocol, Uint32 protocolLength, const void* url, Uint32 urlLength);
bool Open(const void* url, Uint32 length);

// One request packet as the socket hands it over, and the reply packet the
// socket sends back (tests and fuzzers drive it without a socket).
std::vector<Uint8> HandlePacket(const void* data, Uint32 size);

// The X display this client shows its windows on (DISPLAY; empty off
// screen). Links reach only a client of the same display: one opened on
// another display would open where its user does not look. The socket's
// name carries the display: "mirolan-<host>-<number>.sock" ("mirolan-<number>.sock"
// for a local one), "mirolan.sock" off screen; a host over 40 bytes, or one
// with bytes other than letters, digits, '.' and '-', is cut to 23 bytes (those
// bytes as '_') and followed by "-<hash of the display>".
void SetDisplay(const std::string& display);
// The socket's file name for a display.
std::string SocketName(const std::string& display);
// Another socket path from now on (tests); empty returns to the default.
void SetSocketPath(const std::string& path);
// Empty, and why in *outProblem, when no private place for it can be had.
std::string GetSocketPath(std::string* outProblem = nullptr);

} // namespace UProtocolObject
