// The XDND pieces both display backends share: text/uri-list both ways and
// the target's steps as a source's messages arrive.
#include "platform/xdnd.h"

#include <gtest/gtest.h>

using namespace platform::display::xdnd;

TEST(Xdnd, UriListGivesLocalPaths)
{
    // Only file entries with no host or with localhost, in any case of letters, give a path. A
    // broken escape or an escaped zero byte drops the whole entry, and a query or fragment is cut
    // off.
    struct Case {
        std::string list;
        std::vector<std::string> paths;
    } cases[] = {
        {"file:///tmp/a\r\nfile:///tmp/b\r\n", {"/tmp/a", "/tmp/b"}},
        {"file:///tmp/a\nfile:///tmp/b", {"/tmp/a", "/tmp/b"}}, // lone LF, no last line end
        {"# a comment\r\n\r\n  file:///x  \r\n", {"/x"}},
        {"file://localhost/x\r\nFILE://LocalHost/y\r\nfile://other/z\r\n", {"/x", "/y"}},
        {"file:/plain\r\n", {"/plain"}},
        {"file:relative\r\nhttp://host/x\r\nfile://\r\n", {}},
        {"file:///a%20b%2fc%C3%A9\r\n", {"/a b/c\xC3\xA9"}},
        {"file:///bad%zz\r\nfile:///cut%4\r\nfile:///cut%\r\nfile:///nul%00x\r\n", {}},
        {"file:///doc.txt?query\r\nfile:///d#part\r\n", {"/doc.txt", "/d"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseUriList(c.list), c.paths) << c.list;
    // The path limit counts decoded bytes.
    EXPECT_EQ(ParseUriList("file:///" + std::string(9, 'a'), 10), (std::vector<std::string>{"/aaaaaaaaa"}));
    // The slash counts too: nine letters make ten bytes and just fit, ten letters make eleven and
    // the entry is dropped.
    EXPECT_TRUE(ParseUriList("file:///" + std::string(10, 'a'), 10).empty());
    EXPECT_TRUE(ParseUriList("file:///" + std::string(kMaxPath, 'a')).empty());
}

TEST(Xdnd, PathsGoOutAsFileUris)
{
    // The percent sign is escaped itself, or it would be read back as the start of an escape.
    // Slashes stay as they are.
    EXPECT_EQ(FileUri("/tmp/a b/c%d\xC3\xA9"), "file:///tmp/a%20b/c%25d%C3%A9");
    EXPECT_EQ(UriList({"/x", "/y z"}), "file:///x\r\nfile:///y%20z\r\n");
    const std::vector<std::string> odd = {"/\r\n#", "/a?b#c", "/~-._"};
    // Unescaped, the line break would split the entry in two and the question mark or hash would
    // cut the path short.
    EXPECT_EQ(ParseUriList(UriList(odd)), odd);
}

TEST(Xdnd, TargetFollowsOneSource)
{
    using T = Message::Type;
    using E = Step::Event;
    auto msg = [](T t, long source, long w1 = 0, long w2 = 0) {
        Message m;
        m.type = t;
        m.data[0] = source;
        m.data[1] = w1;
        m.data[2] = w2;
        return m;
    };
    // The protocol version sits in the top byte of the second word of an Enter message.
    const long v5 = 5L << 24;
    // The Enter message alone reports nothing; the first position gives the Enter event and later
    // ones give Move. While source 7 is followed, messages from 8 change nothing, and a new Enter
    // from 9 makes the target leave 7. A source of 0 is ignored.
    struct Case {
        std::vector<Message> messages;
        std::vector<E> events;
        bool finishes;
    } cases[] = {
        {{msg(T::Enter, 7, v5, 1), msg(T::Position, 7, 0, PackPoint(3, 4)), msg(T::Position, 7), msg(T::Drop, 7)},
         {E::Nothing, E::Enter, E::Move, E::Drop},
         false},
        {{msg(T::Enter, 7, 2L << 24), msg(T::Position, 7)}, {E::Nothing, E::Nothing}, false}, // too old
        {{msg(T::Enter, 7, v5), msg(T::Position, 8), msg(T::Leave, 8), msg(T::Drop, 8)},
         {E::Nothing, E::Nothing, E::Nothing, E::Nothing},
         false},
        {{msg(T::Enter, 7, v5), msg(T::Drop, 7)}, {E::Nothing, E::Nothing}, true}, // no position: refused
        {{msg(T::Enter, 7, v5), msg(T::Leave, 7), msg(T::Position, 7)}, {E::Nothing, E::Nothing, E::Nothing}, false},
        {{msg(T::Enter, 7, v5), msg(T::Position, 7), msg(T::Enter, 9, v5)}, {E::Nothing, E::Enter, E::Leave}, false},
        {{msg(T::Enter, 0, v5), msg(T::Position, 0)}, {E::Nothing, E::Nothing}, false},
    };
    for (const Case& c : cases) {
        // A new target for each case, since it remembers its source between messages.
        Target target;
        bool finished = false;
        std::vector<E> events;
        for (const Message& m : c.messages) {
            const Step s = target.Receive(m, {});
            events.push_back(s.event);
            // Gathered over all messages, as any one step may ask to finish.
            finished |= s.finish;
        }
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(finished, c.finishes);
    }
    // The point, the version and the types.
    Target target;
    // A source that speaks version 9 is answered with 5, the lower of the two.
    target.Receive(msg(T::Enter, 7, (9L << 24), 11), {});
    EXPECT_EQ(target.Version(), 5);
    EXPECT_EQ(target.Types(), (std::vector<unsigned long>{11}));
    // A negative coordinate must keep its sign when both are packed into one word.
    const Step s = target.Receive(msg(T::Position, 7, 0, PackPoint(-2, 300)), {});
    EXPECT_EQ(s.x, -2);
    EXPECT_EQ(s.y, 300);
    EXPECT_TRUE(s.status);
    // More than three types come from the source's list.
    Target listed;
    // The lowest bit of the version word says that the types are in the list, so the list is used
    // and the 11 in the message is not.
    listed.Receive(msg(T::Enter, 7, v5 | 1, 11), {21, 22, 23, 24});
    EXPECT_EQ(listed.Types(), (std::vector<unsigned long>{21, 22, 23, 24}));
}
