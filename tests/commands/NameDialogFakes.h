// The create commands' name dialogs as real off-screen windows a script
// answers: what the user types, and what the command did to them. The new
// folder dialog is the real one the command builds.
#pragma once

#include "tests/client/CommandFixture.h"

#include "client/windows/files/CMyNewFolderWin.h"
#include "client/windows/news/CMyNewNewsCatWin.h"
#include "framework/base/UMemory.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CTextView.h"

template <class Base>
struct FakeNameWin : Base {
    static inline DialogScript script;
    static inline int made = 0;
    static inline std::string prompt, title; // of the last one made
    std::string name;
    int buttonUpdates = 0;
    void GetName(Pstr out) override { SetPstr(out, name.substr(0, 255)); }
    void UpdateButtons() override { ++buttonUpdates; }
    static Base* Start(FakeNameWin* w)
    {
        ++made;
        script.Play(w);
        return w;
    }
    static void Reset()
    {
        script.Clear();
        made = 0;
        prompt.clear();
    }
};

// The real new folder dialog: the script plays the next one the command
// builds, and notes its prompt.
struct NewFolderDialog {
    static inline DialogScript script;
    static inline int made = 0;
    static inline std::string prompt; // of the last one played
    static void Reset()
    {
        script.Clear();
        made = 0;
        prompt.clear();
        script.WatchFor<CMyNewFolderWin>(&made);
    }
    static std::string PromptOf(const CMyNewFolderWin& w)
    {
        SHandle h = w.GetPromptLabel()->GetText();
        std::string s(h ? UMemory::GetHandleSize(h) : 0, '\0');
        if (!s.empty())
            UMemory::ReadFromHandle(h, 0, s.data(), Uint32(s.size()));
        return s;
    }
};

struct FakeNewNewsCatWin : FakeNameWin<CMyNewNewsCatWin> {
    static CMyNewNewsCatWin* Make() { return Start(new FakeNewNewsCatWin); }
};

// Types a name into the dialog, as its field reports each edit.
inline DialogScript& TypeName(DialogScript& script, const std::string& name)
{
    return script.Then([name](CWindow& w) {
        if (auto* f = dynamic_cast<CMyNewFolderWin*>(&w)) {
            NewFolderDialog::prompt = NewFolderDialog::PromptOf(*f);
            f->GetNameField()->SetText(name.data(), Uint32(name.size()));
        }
        if (auto* c = dynamic_cast<FakeNewNewsCatWin*>(&w))
            c->name = name;
        DialogScript::Hit(w, 3);
    });
}

// Alerts of two arguments recorded as "<id>:<first>|<second>".
struct TwoArgumentAlerts : OrderedAlerts {
    Int16 RunResourceWith(Int16 id, CPstr first, CPstr second) override
    {
        Events().push_back("alert:" + std::to_string(id) + ":" + Str(first) + "|" + Str(second));
        return answer;
    }
};
