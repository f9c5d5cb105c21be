/*
 * Get falls back to the built-in object whenever the installed pointer is null.
 */
#include "framework/base/CUIServices.h"

namespace {
CUIServices gNone;
CUIServices* gInstalled = nullptr;
} // namespace

CUIServices& CUIServices::Get()
{
    return gInstalled ? *gInstalled : gNone;
}

void CUIServices::Install(CUIServices* services)
{
    gInstalled = services;
}
