// The administrator window: every account of the server in a tree. The
// account windows' subsystem installs the maker; without it there is no
// window.
#pragma once

#include "framework/ui/CWindow.h"
#include "framework/ui/URect.h"

class UFieldData;

class CMyAdminWin : public CWindow {
public:
    // Fills the tree from the reply of 348: every field holds the embedded
    // field list of one account. False when the list cannot be read.
    virtual bool SetAccountList(UFieldData* reply) = 0;
    // The window's bounds as the preferences keep them.
    virtual void SetStoredBounds(const SRect& bounds) = 0;

    typedef CMyAdminWin* (*TMaker)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyAdminWin* New(CWindow* parent) { return sMaker ? sMaker(parent) : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};
