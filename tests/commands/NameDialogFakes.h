// The create commands' name dialogs as off-screen windows a script answers:
// what the user types, and what the command did to them. The new category
// dialog is the real one, played from the moment it waits.
#pragma once

#include "tests/client/CommandFixture.h"

#include "client/windows/files/CMyNewFolderWin.h"
#include "client/windows/news/CMyNewNewsCatWin.h"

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

struct FakeNewFolderWin : FakeNameWin<CMyNewFolderWin> {
    static CMyNewFolderWin* Make(CPstr p)
    {
        prompt = Str(p);
        return Start(new FakeNewFolderWin);
    }
};

using NewNewsCatUser = ScriptedDialog<CMyNewNewsCatWin>;

// Types a name into the dialog, as its field reports each edit.
inline DialogScript& TypeName(DialogScript& script, const std::string& name)
{
    return script.Then([name](CWindow& w) {
        if (auto* f = dynamic_cast<FakeNewFolderWin*>(&w))
            f->name = name;
        if (auto* c = dynamic_cast<CMyNewNewsCatWin*>(&w))
            Type(c->GetNameField(), name);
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
