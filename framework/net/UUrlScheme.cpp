#include "framework/net/UUrlScheme.h"

#include "platform/desktop.h"
#include "platform/desktop_scheme.h"
#include "platform/files.h"

namespace {

const char kDesktopId[] = "mirolan.desktop";

// A scheme is letters, digits, '+', '-' and '.', beginning with a letter.
bool SchemeText(CPstr scheme, std::string& out)
{
    if (!scheme || scheme[0] == 0)
        return false;
    out.assign(reinterpret_cast<const char*>(scheme + 1), scheme[0]);
    for (std::size_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

std::string Program(const std::string& programPath)
{
    return programPath.empty() ? platform::files::ProgramPath() : programPath;
}

} // namespace

bool UUrlScheme::IsSchemeRegistered(CPstr scheme, const std::string& programPath)
{
    std::string name;
    if (!SchemeText(scheme, name))
        return false;
    std::string type = platform::desktop::SchemeMimeType(name);
    const std::string chosen = platform::desktop::DefaultApplication(type);
    return platform::desktop::IsHandlerRegistered(Program(programPath), type) && !chosen.empty();
}

bool UUrlScheme::RegisterScheme(CPstr scheme, const std::string& programPath)
{
    std::string name;
    if (!SchemeText(scheme, name))
        return false;
    std::string type = platform::desktop::SchemeMimeType(name);
    // The entry is kept current; the default is set only where the user has
    // none, so a choice of another program stays.
    return platform::desktop::RegisterHandler(Program(programPath), type)
        && platform::desktop::SetDefaultApplicationIfNone(type, kDesktopId);
}

bool UUrlScheme::IsBrowserSchemeRegistered(CPstr, const char*)
{
    return true;
}

bool UUrlScheme::RegisterBrowserScheme(CPstr, const char*)
{
    return true;
}

bool UUrlScheme::RegisterURLScheme(CPstr scheme, const std::string& programPath)
{
    bool ok = true;
    if (!IsSchemeRegistered(scheme, programPath) && !RegisterScheme(scheme, programPath))
        ok = false;
    if (!IsBrowserSchemeRegistered(scheme, kProgID) && !RegisterBrowserScheme(scheme, kProgID))
        ok = false;
    return ok;
}
