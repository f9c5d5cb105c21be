// A field of the application object that holds one of its windows. Beside
// the typed pointer it keeps the window as a CWindow, taken while the
// window is whole, so that the window's destruction (when only its CWindow
// part is left) finds and clears the field.
#pragma once

#include "framework/ui/CWindow.h"

template <class T>
class TMyWindowField {
public:
    TMyWindowField() = default;
    TMyWindowField(const TMyWindowField&) = delete;
    TMyWindowField& operator=(const TMyWindowField&) = delete;

    TMyWindowField& operator=(T* window)
    {
        mWindow = window;
        mBase = window;
        return *this;
    }
    operator T*() const { return mWindow; }
    T* operator->() const { return mWindow; }
    T* Get() const { return mWindow; }

    // Clears the field when it holds that window.
    void Forget(const CWindow* gone)
    {
        if (mBase && mBase == gone) {
            mWindow = nullptr;
            mBase = nullptr;
        }
    }

private:
    T* mWindow = nullptr;
    CWindow* mBase = nullptr;
};
