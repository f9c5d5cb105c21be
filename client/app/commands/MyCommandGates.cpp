#include "client/app/commands/MyCommandGates.h"

#include "client/app/CMyApplication.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UAlert.h"

namespace {

// Moves a window back inside the work area when part of it lies outside.
constexpr Uint16 kPlaceBackInside = 1;

} // namespace

namespace MyCommandGates {

bool LinkHolds(const CMyApplication& app, EMyLinkTest test)
{
    switch (test) {
    case EMyLinkTest::kNone:
        return true;
    case EMyLinkTest::kLoggedIn:
        return app.IsLoggedIn();
    case EMyLinkTest::kConnected:
        return app.IsConnected();
    case EMyLinkTest::kSession:
        return app.session != nullptr;
    }
    return false;
}

bool LoggedInOrBeep(const CMyApplication& app)
{
    if (app.IsLoggedIn())
        return true;
    Beep();
    return false;
}

void Refuse(CMyApplication& app, CPstr message)
{
    app.ShowAlert(kRefusalTitle, message, kAlertIconCaution, kAlertSoundBeep);
}

bool HasAccessOrRefuse(CMyApplication& app, Uint32 bit, CPstr message)
{
    if (app.HasAccess(bit))
        return true;
    Refuse(app, message);
    return false;
}

void Beep()
{
    UAlert::Beep();
}

void BringForward(CWindow* window)
{
    if (!window)
        return;
    window->BringToFront(true);
    if (window->IsCollapsed())
        window->Restore();
    window->SetAutoBounds(kPlaceBackInside, 4);
}

} // namespace MyCommandGates
