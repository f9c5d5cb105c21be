// The program's small HTTP client. One context makes one GET or HEAD request
// at a time over one transport connection, which it keeps open for later
// requests to the same host. It adds the cookies of the global cookie list,
// reads the reply into one block (status, content length, chunked bodies,
// Location, Content-Type, Set-Cookie) and echoes the reply's "MR-" header
// lines with the next request to the same host. Progress reaches the owner
// as messages, ref = the context:
//   105 the request was handed to the connection
//   100 reply data arrived, not yet complete
//   103 the reply is complete
//   106 the connection failed
//   101, 102, 104 passed on from the transport
#pragma once

#include "framework/base/UMessageQueue.h"
#include "framework/base/UTypes.h"

#include <string>

class CPtrList;
struct SFileRef;
struct SHttpRec;
typedef SHttpRec* THttp;

namespace UHttp {

constexpr Uint32 kMaxRedirects = 5;

THttp New();
void Dispose(THttp ctx); // null ignored
void SetMessageHandler(THttp ctx, TMessageProc proc, void* object);
bool IsConnected(THttp ctx);

// Starts a request; url is a length-prefixed string, absolute
// ("http://host[:port]/path") or relative to the context's current URL.
// version 1 (HTTP/1.0) or 2 (HTTP/1.1) replaces the context's, anything else
// keeps it. False when no message handler is set, the URL cannot be used, a
// sixth redirect in a row is asked for, or memory runs out.
bool Request(THttp ctx, CPstr url, Uint8 version, bool keepAlive, bool head, Uint32 timeoutSeconds);

bool IsDone(THttp ctx);
// The status was not 2xx, or the reply was malformed, cut short or too large.
bool IsStatusError(THttp ctx);
Uint16 GetStatus(THttp ctx);
// The body inside the context's block, valid until the next request; null and
// 0 while the header is incomplete. contentTypeOut (32 bytes) gets the
// Content-Type with its zero byte when not null.
const Uint8* GetBody(THttp ctx, Uint32& outSize, char* contentTypeOut);
// "http://host/path" of the current URL as a length-prefixed string.
bool GetURL(THttp ctx, Pstr out, Uint32 outSize);
bool GetLocation(THttp ctx, Pstr out, Uint32 outSize);
// Requests made in a row that each followed a reply carrying a Location.
Uint32 GetRedirectCount(THttp ctx);

// Length-prefixed texts, cut to 63, 127 and 255 characters and at the first
// CR or LF; null or empty clears.
void SetReferer(THttp ctx, CPstr text);
void SetUserAgent(THttp ctx, CPstr text);
void SetExtraHeader(THttp ctx, CPstr text);
// Copies of the list's length-prefixed strings, for the next request only.
void SetExtraHeaderLines(THttp ctx, const CPtrList* list);
// The largest body accepted (1 MiB unless changed); a larger one ends the
// reply as a status error without a body.
void SetMaxBodySize(THttp ctx, Uint32 maxBytes);

// The context's current host (as written, maybe with ":port") and path.
CPstr GetHost(THttp ctx);
CPstr GetPath(THttp ctx);
// Resolves url against the current URL and makes it current; false when it
// cannot be used. For tests and Request.
bool ParseURL(THttp ctx, CPstr url, bool& outSameHost);
// The request text Request would send for the current URL (tests).
bool BuildRequest(THttp ctx, bool keepAlive, bool viaProxy, std::string& outText);

bool SaveCookies(SFileRef* ref);
bool LoadCookies(SFileRef* ref);

} // namespace UHttp
