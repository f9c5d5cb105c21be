// Reads a 1 MiB chunked reply (4 KiB chunks) arriving in 1460-byte pieces,
// and the same body with a Content-Length, through the reply reader against
// a plain C reader of the same bytes in the same pieces (the header up to
// its blank line, the chunk sizes in hex, the body into one buffer).
// Rounds alternate the two; target: at most 1.5 x the plain reader.
#include "bench/BenchRounds.h"
#include "framework/net/CHttpReplyReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPiece = 1460;
constexpr int kRepeats = 20;

bool Ours(const std::string& reply)
{
    CHttpReplyReader reader;
    reader.Reset(false);
    for (size_t i = 0; i < reply.size(); i += kPiece) {
        const size_t n = reply.size() - i < kPiece ? reply.size() - i : kPiece;
        reader.Append(reply.data() + i, Uint32(n));
        reader.Process();
    }
    Uint32 size;
    return reader.IsDone() && reader.GetBody(size) && size == 1024 * 1024;
}

// The plain way: the header gathered up to its blank line, then the body's
// bytes copied once, straight from each piece into the body; chunk sizes
// parsed digit by digit as they come.
struct PlainReader {
    std::string head;
    std::vector<char> body;
    bool header = false, chunked = false, done = false;
    std::size_t length = 0, chunkLeft = 0;
    enum { kSize, kData, kDataEnd } state = kSize;

    void Take(const char* p, std::size_t n)
    {
        if (!header) {
            const std::size_t old = head.size();
            head.append(p, n);
            const std::size_t end = head.find("\r\n\r\n", old > 3 ? old - 3 : 0);
            if (end == std::string::npos)
                return;
            chunked = head.find("Transfer-Encoding: chunked") != std::string::npos;
            const std::size_t cl = head.find("Content-Length: ");
            if (cl != std::string::npos)
                length = std::strtoul(head.c_str() + cl + 16, nullptr, 10);
            header = true;
            const std::size_t used = end + 4 - old;
            p += used;
            n -= used;
        }
        if (!chunked) {
            body.insert(body.end(), p, p + n);
            done = body.size() >= length;
            return;
        }
        while (n && !done) {
            switch (state) {
            case kSize: {
                const char c = *p++;
                n--;
                if (c >= '0' && c <= '9')
                    chunkLeft = chunkLeft * 16 + std::size_t(c - '0');
                else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                    chunkLeft = chunkLeft * 16 + std::size_t((c | 0x20) - 'a' + 10);
                else if (c == '\n') {
                    state = chunkLeft ? kData : kSize;
                    done = chunkLeft == 0;
                }
                break;
            }
            case kData: {
                const std::size_t k = std::min(chunkLeft, n);
                body.insert(body.end(), p, p + k);
                p += k, n -= k, chunkLeft -= k;
                if (!chunkLeft)
                    state = kDataEnd;
                break;
            }
            default: // the "\r\n" after a chunk's data
                if (*p++ == '\n')
                    state = kSize;
                n--;
                break;
            }
        }
    }
};

bool Plain(const std::string& reply)
{
    PlainReader r;
    r.body.reserve(1024 * 1024);
    for (size_t i = 0; i < reply.size(); i += kPiece)
        r.Take(reply.data() + i, std::min(kPiece, reply.size() - i));
    return r.done && r.body.size() == 1024 * 1024;
}

bool Compare(const char* what, const std::string& reply)
{
    bool ok = true;
    const bench::Rounds r = bench::Alternate(
        9,
        [&](int) {
            return bench::Measure([&] {
                for (int i = 0; i < kRepeats; i++)
                    ok = Plain(reply) && ok;
            });
        },
        [&](int) {
            return bench::Measure([&] {
                for (int i = 0; i < kRepeats; i++)
                    ok = Ours(reply) && ok;
            });
        });
    std::printf("%s, %d replies a round%s\n", what, kRepeats, ok ? "" : "  [WRONG BODY]");
    bench::PrintSide("plain reader", r.base, double(reply.size()) * kRepeats);
    bench::PrintSide("CHttpReplyReader", r.ours, double(reply.size()) * kRepeats);
    return bench::Target("time ratio", bench::RatioOf(r, bench::Ratio::Time), bench::Ratio::Time, 1.5) && ok;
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
    const std::string sized = "HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + body;
    bool met = Compare("chunked reply, 1 MiB in 1460-byte pieces", chunked);
    met = Compare("sized reply, 1 MiB in 1460-byte pieces", sized) && met;
    return bench::Verdict(met);
}
