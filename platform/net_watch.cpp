// The event loop reports readiness as long as it lasts; the transports expect
// each event once until they act on it. This file keeps the difference: a read
// event disarms reading until the next receive, a write event disarms writing
// until a send falls short, and a close or failed connect ends the watch.
#include "platform/net_watch.h"

#include "platform/event_loop.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace platform::net {

struct SocketRec {
    int fd = -1;
    EventLoop* loop = nullptr;
    NotifierId notifier = 0;
    EventProc proc = nullptr;
    void* context = nullptr;
    bool connecting = false;
    bool readArmed = false;
    bool writeArmed = false;
    bool ended = false; // close or connect failure reported: no more events
};

namespace watch {

namespace {

unsigned Mask(const SocketRec* s)
{
    unsigned m = 0;
    if (s->connecting || s->writeArmed)
        m |= kNotifyWrite;
    if (s->readArmed && !s->connecting)
        m |= kNotifyRead;
    return m;
}

void Update(SocketRec* s)
{
    if (s->notifier)
        s->loop->SetNotifierEvents(s->notifier, Mask(s));
}

void End(SocketRec* s)
{
    s->ended = true;
    s->connecting = s->readArmed = s->writeArmed = false;
    if (s->notifier) {
        s->loop->RemoveNotifier(s->notifier);
        s->notifier = 0;
    }
}

int SocketError(int fd)
{
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
        return errno;
    return error;
}

// One event per call: the procedure may close the socket, so nothing touches
// the record after it runs; the loop reports what remains on its next pass.
void OnReady(SocketRec* s, unsigned events)
{
    unsigned event = 0;
    std::int32_t error = 0;
    if (s->connecting) {
        if (!(events & (kNotifyWrite | kNotifyError)))
            return;
        s->connecting = false;
        error = SocketError(s->fd);
        if (error) {
            End(s);
        } else {
            // Connected: arrivals are reported, and one write event follows.
            s->readArmed = true;
            s->writeArmed = true;
            Update(s);
        }
        event = kEventConnect;
    } else if (events & kNotifyError) {
        // Hang-up or error ends the connection, before anything else it reports.
        error = SocketError(s->fd);
        End(s);
        event = kEventClose;
    } else if ((events & kNotifyWrite) && s->writeArmed) {
        s->writeArmed = false;
        Update(s);
        event = kEventWrite;
    } else if ((events & kNotifyRead) && s->readArmed) {
        int ready = 0;
        if (::ioctl(s->fd, FIONREAD, &ready) == 0 && ready > 0) {
            s->readArmed = false;
            Update(s);
            event = kEventRead;
        } else {
            char c;
            ssize_t n = ::recv(s->fd, &c, 1, MSG_PEEK);
            if (n > 0) {
                s->readArmed = false;
                Update(s);
                event = kEventRead;
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                error = n == 0 ? 0 : errno;
                End(s);
                event = kEventClose;
            } else {
                return;
            }
        }
    } else {
        return;
    }
    if (s->proc)
        s->proc(s->context, s, event, error);
}

} // namespace

Socket Adopt(int fd)
{
    SocketRec* s = new SocketRec;
    s->fd = fd;
    s->loop = &MainLoop();
    return s;
}

int Release(Socket s)
{
    if (s->notifier)
        s->loop->RemoveNotifier(s->notifier);
    int fd = s->fd;
    delete s;
    return fd;
}

int Fd(Socket s)
{
    return s ? s->fd : -1;
}

void SetProc(Socket s, EventProc proc, void* context)
{
    s->proc = proc;
    s->context = context;
}

void ConnectStarted(Socket s)
{
    s->connecting = true;
    s->ended = false;
    // An unconnected socket reports hang-up to poll, so the watch starts here.
    if (!s->notifier)
        s->notifier = s->loop->AddNotifier(s->fd, Mask(s), [s](unsigned events) { OnReady(s, events); });
    else
        Update(s);
}

void WantRead(Socket s)
{
    if (s && !s->ended && !s->readArmed && s->notifier) {
        s->readArmed = true;
        Update(s);
    }
}

void WantWrite(Socket s)
{
    if (s && !s->ended && !s->writeArmed && s->notifier) {
        s->writeArmed = true;
        Update(s);
    }
}

Poster CurrentPoster()
{
    EventLoop* loop = &MainLoop();
    return [loop](std::function<void()> f) { loop->Post(std::move(f)); };
}

} // namespace watch
} // namespace platform::net
