// What the peer offers for messages: a message board that answers 101 with
// the whole board, takes posts (103) at its top and pushes each to every
// connection (102); broadcasts (355) go to everyone; a private message
// (108) to the peer's own user is answered with a reply quoting it (104
// with 214); and some seconds after agreeing (121) that user greets the
// newcomer; agreeing also grants every right (354). Every 101, 103, 108, 304 and 355 stays in the server's record.
#pragma once

#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace peer {

class DemoMessages {
public:
    struct Options {
        std::string board = "Welcome to the message board of the Mirolan test peer.\r"
                            "Press \"Post a Message\" to add yours at the top.\r";
        UserEntry host{2, 414, 0, "Mira"};
        std::string greeting = "Hello! This is a private message. Press r to answer it.";
        // 0: no greeting.
        std::chrono::milliseconds greetingDelay{3000};
    };

    explicit DemoMessages(Options options);
    DemoMessages() : DemoMessages(Options()) {}
    // Installs 101, 103, 108, 121, 300 and 355. Lives as long as the server.
    void Install(MirolanServer& server);
    std::string Board() const;

private:
    struct State {
        std::mutex mutex;
        std::string board;
        int posts = 0;
    };
    Options options_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace peer
