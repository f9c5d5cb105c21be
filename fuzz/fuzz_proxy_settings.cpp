// The host's proxy settings as the environment gives them: the input holds,
// NUL-separated, every variable the client reads (each scheme's lower- and
// upper-case name, all_proxy, ALL_PROXY, no_proxy, NO_PROXY) and the host
// asked for; an empty part leaves its variable unset, as most hosts do. Whatever they hold, the proxy handed out
// fits its buffer, and its port and address parse as the callers parse them.
#include "framework/base/UError.h"
#include "framework/net/UTransport.h"
#include "fuzz/FuzzReached.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    static const char* const kNames[] = {"http_proxy",   "HTTP_PROXY",   "https_proxy", "HTTPS_PROXY",
                                         "ftp_proxy",    "FTP_PROXY",    "gopher_proxy", "GOPHER_PROXY",
                                         "socks_proxy",  "SOCKS_PROXY",  "all_proxy",   "ALL_PROXY",
                                         "no_proxy",     "NO_PROXY"};
    constexpr std::size_t kVariables = sizeof kNames / sizeof kNames[0];
    std::string parts[kVariables + 1];
    std::size_t part = 0;
    for (std::size_t i = 0; i < size && part <= kVariables; ++i) {
        if (data[i] == 0)
            ++part;
        else
            parts[part] += char(data[i]);
    }
    for (std::size_t i = 0; i < kVariables; ++i) {
        if (parts[i].empty())
            unsetenv(kNames[i]);
        else
            setenv(kNames[i], parts[i].c_str(), 1);
    }
    const std::string& host = parts[kVariables];
    for (Uint32 kind = 1; kind <= 5; ++kind) {
        char proxy[64];
        Uint32 n = UTransport::GetSystemProxy(kind, proxy, sizeof proxy, host.data(), Uint32(host.size()));
        if (n > sizeof proxy)
            __builtin_trap();
        if (n == 0)
            continue;
        FuzzReached();
        try {
            Uint32 port = UTransport::ParsePort(kAddressTypeText, proxy, n);
            if (port > 65535)
                __builtin_trap();
        } catch (const SError&) {
        }
        STransportAddress address;
        if (UTransport::MakeAddress(address, proxy, n, 80) > sizeof address)
            __builtin_trap();
    }
    return 0;
}
