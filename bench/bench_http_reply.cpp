// Reads a 1 MiB chunked reply (4 KiB chunks) arriving in 1460-byte pieces,
// and the same body with a Content-Length, and prints the throughput.
#include "framework/net/CHttpReplyReader.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

double Run(const std::string& reply, int rounds)
{
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        CHttpReplyReader reader;
        reader.Reset(false);
        for (size_t i = 0; i < reply.size(); i += 1460) {
            size_t n = reply.size() - i < 1460 ? reply.size() - i : 1460;
            reader.Append(reply.data() + i, Uint32(n));
            reader.Process();
        }
        Uint32 size;
        if (!reader.IsDone() || !reader.GetBody(size) || size != 1024 * 1024)
            std::printf("unexpected reply state\n");
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return double(reply.size()) * rounds / seconds / (1024.0 * 1024.0);
}

} // namespace

int main()
{
    std::string body(1024 * 1024, 'x');
    std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    char size[16];
    for (size_t i = 0; i < body.size(); i += 4096) {
        std::snprintf(size, sizeof(size), "%zx\r\n", size_t(4096));
        chunked += size;
        chunked.append(body, i, 4096);
        chunked += "\r\n";
    }
    chunked += "0\r\n\r\n";
    std::string sized = "HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + body;
    const int rounds = 50;
    std::printf("chunked reply, 1 MiB in 1460-byte pieces: %.0f MiB/s\n", Run(chunked, rounds));
    std::printf("sized reply,   1 MiB in 1460-byte pieces: %.0f MiB/s\n", Run(sized, rounds));
    return 0;
}
