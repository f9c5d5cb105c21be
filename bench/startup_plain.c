/* The least a client start can do, for bench_startup to measure against:
 * maps one window named "Plain Connect", connects to the server, sends the
 * handshake and the login, waits for the login's reply, asks for the user
 * list and waits, once it is answered, for SIGTERM to end it. Plain Xlib and
 * sockets, nothing else.
 *   startup_plain PORT        (DISPLAY from the environment) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

static void put16(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
}

static void put32(uint8_t* p, uint32_t v)
{
    put16(p, (uint16_t)(v >> 16));
    put16(p + 2, (uint16_t)v);
}

static uint32_t get32(const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

static int readAll(int fd, uint8_t* p, size_t n)
{
    while (n > 0) {
        ssize_t got = read(fd, p, n);
        if (got <= 0)
            return -1;
        p += got;
        n -= (size_t)got;
    }
    return 0;
}

/* One request of a type with the fields given as (id, text) pairs; waits
 * for the reply of its id, skipping anything else the server sends. */
static int request(int fd, uint16_t type, uint32_t id, const uint16_t* ids, const char** texts, int count)
{
    uint8_t out[512];
    size_t at = 22;
    put16(out + 20, (uint16_t)count);
    for (int i = 0; i < count; i++) {
        size_t n = strlen(texts[i]);
        put16(out + at, ids[i]);
        put16(out + at + 2, (uint16_t)n);
        memcpy(out + at + 4, texts[i], n);
        at += 4 + n;
    }
    memset(out, 0, 20);
    put16(out + 2, type);
    put32(out + 4, id);
    put32(out + 12, (uint32_t)(at - 20));
    put32(out + 16, (uint32_t)(at - 20));
    if (write(fd, out, at) != (ssize_t)at)
        return -1;
    for (;;) {
        uint8_t header[20];
        if (readAll(fd, header, sizeof header) != 0)
            return -1;
        uint32_t size = get32(header + 16);
        if (size > (1u << 21))
            return -1;
        uint8_t* data = malloc(size ? size : 1);
        int failed = !data || readAll(fd, data, size) != 0;
        free(data);
        if (failed)
            return -1;
        if (header[1] == 1 && get32(header + 4) == id)
            return get32(header + 8) == 0 ? 0 : -1;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return 1;
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 400, 60, 0,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Plain Connect");
    XMapWindow(display, window);
    XFlush(display);

    int fd = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)atoi(argv[1]));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, (struct sockaddr*)&to, sizeof to) != 0)
        return 1;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    uint8_t hello[12] = {'T', 'R', 'T', 'P', 'M', 'I', 'R', 'O', 0, 1, 0, 2}, answer[8];
    if (write(fd, hello, sizeof hello) != (ssize_t)sizeof hello || readAll(fd, answer, sizeof answer) != 0 ||
        get32(answer + 4) != 0)
        return 1;
    const uint16_t nameId = 102; /* the user's name, the one field a login needs here */
    const char* name = "guest";
    if (request(fd, 107, 1, &nameId, &name, 1) != 0 || request(fd, 300, 2, NULL, NULL, 0) != 0)
        return 1;
    close(fd);
    /* Up until the benchmark ends it, as it ends the program: a window
     * manager maps the window in its own time, and the benchmark reads its
     * name once it is mapped. */
    for (;;)
        pause();
}
