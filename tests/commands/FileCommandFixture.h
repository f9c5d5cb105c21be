// The file commands against the peer: a logged-in client whose access bits
// and server version each test sets, a downloads folder in the test's
// program folder, a save dialog that answers what the test says, and the
// tasks the commands made.
#pragma once

#include "tests/commands/CommandFixture.h"

#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyDownloadFldrTask.h"
#include "client/tasks/CMyViewFileTask.h"
#include "framework/base/UFileSys.h"
#include "tests/peer/PeerBytes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace fs = std::filesystem;

// A protocol path from its levels.
inline peer::Bytes PathBytes(std::initializer_list<std::string> levels)
{
    peer::Bytes b;
    if (levels.size() == 0)
        return b; // the root
    peer::PutU16(b, std::uint16_t(levels.size()));
    for (const std::string& l : levels) {
        peer::PutU16(b, 0);
        b.push_back(std::uint8_t(l.size()));
        b.insert(b.end(), l.begin(), l.end());
    }
    return b;
}

// The save dialog as the commands see it: what it was opened with, and the
// path it answers (empty: cancelled).
struct ScriptedSave {
    static inline int runs = 0;
    static inline std::string folder, name, prompt, answer;
    static SFileRef* Run(const SFileRef* f, CPstr n, CPstr p)
    {
        ++runs;
        folder = f && f->path ? std::string(f->path, f->length) : "";
        name = Str(n);
        prompt = Str(p);
        return answer.empty() ? nullptr : UFileSys::NewRefFromPath(answer.data(), Uint32(answer.size()));
    }
    static void Reset() { runs = 0, folder.clear(), name.clear(), prompt.clear(), answer.clear(); }
};

struct FileCommandTest : CommandTest {
    std::string savedDataHome;
    bool hadDataHome = false;

    void SetUp() override
    {
        CommandTest::SetUp();
        ScriptedSave::Reset();
        UFileSys::SetFileDialogProcs(nullptr, &ScriptedSave::Run);
        // The trash of this test only.
        if (const char* d = std::getenv("XDG_DATA_HOME"))
            hadDataHome = true, savedDataHome = d;
        setenv("XDG_DATA_HOME", (programFolder.path + "/data").c_str(), 1);
        LogInToPeer();
        app->options.opt &= Uint8(~kOptQueueTransfers); // on by default; the tests that queue say so
        fs::create_directories(Downloads());
    }
    void TearDown() override
    {
        UFileSys::SetFileDialogProcs(nullptr, nullptr);
        if (hadDataHome)
            setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        CommandTest::TearDown();
    }

    std::string Downloads() const { return programFolder.path + "/Downloads"; }
    void Write(const std::string& name, const std::string& bytes = "data")
    {
        std::ofstream(Downloads() + "/" + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name)
    {
        std::ifstream in(Downloads() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Has(const std::string& name) { return fs::exists(Downloads() + "/" + name); }

    void Access(Uint16 version, std::initializer_list<Uint32> bits)
    {
        app->serverVersion = version;
        std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
        for (Uint32 b : bits)
            app->accessBits[b / 8] |= Uint8(0x80 >> (b % 8));
    }

    template <class T>
    std::vector<T*> Tasks()
    {
        std::vector<T*> found;
        for (Uint32 i = 1; i <= app->tasks.GetCount(); i++)
            if (auto* t = dynamic_cast<T*>(static_cast<CMyTask*>(app->tasks.GetItem(i))))
                found.push_back(t);
        return found;
    }
    size_t TaskCount() { return Tasks<CMyTransferTask>().size(); }

    // The refusals and resource alerts, in order.
    std::vector<std::string> Alerts()
    {
        std::vector<std::string> a;
        for (auto& e : Events())
            if (e.rfind("alert:", 0) == 0)
                a.push_back(e.substr(6));
        return a;
    }

    void Download(const std::string& name, bool folder = false, Uint16 modifiers = 0, Uint32 type = FourCC("TEXT"))
    {
        app->DoDownload(P(name).data(), nullptr, 0, type, folder, modifiers);
    }
    void View(const std::string& name, Uint32 type, Uint16 modifiers = 0)
    {
        app->DoViewFile(P(name).data(), nullptr, 0, type, FourCC("ttxt"), modifiers);
    }
};
