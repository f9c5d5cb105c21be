// The Secret Service backend through libsecret: one item per tracker with
// the attributes {application "mirolan", kind "tracker", address, login}.
// libsecret (and glib under it) is opened with dlopen once a session bus is
// there, so a start maps none of it, and a host without it keeps the file store.
#include "platform/secrets.h"
#include "platform/threads.h"

#if MIROLAN_HAVE_LIBSECRET
#include <libsecret/secret.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#endif

namespace platform::secrets {

#if MIROLAN_HAVE_LIBSECRET

namespace {

// The one list of library functions used here. It is expanded twice, once to declare the pointers
// in Library and once to look them up, so a new call through Library needs its name added here.
// g_variant_type_checked_ is the function behind glib's G_VARIANT_TYPE macro, which would
// otherwise call it directly.
#define MIROLAN_SECRET_FUNCTIONS(X)                                                                                   \
    X(g_bus_get_sync)                                                                                                \
    X(g_clear_error)                                                                                                 \
    X(g_dbus_connection_call_sync)                                                                                   \
    X(g_error_free)                                                                                                  \
    X(g_object_unref)                                                                                                \
    X(g_variant_get)                                                                                                 \
    X(g_variant_iter_free)                                                                                           \
    X(g_variant_iter_next)                                                                                           \
    X(g_variant_new)                                                                                                 \
    X(g_variant_type_checked_)                                                                                       \
    X(g_variant_unref)                                                                                               \
    X(secret_password_clear_sync)                                                                                    \
    X(secret_password_free)                                                                                          \
    X(secret_password_lookup_sync)                                                                                   \
    X(secret_password_store_sync)

// Each member has the name and exact type of the function it stands for, so calls are checked
// against the headers. decltype does not evaluate its operand, so no link to the library arises
// from it.
struct Library {
#define MIROLAN_SECRET_POINTER(name) decltype(&::name) name = nullptr;
    MIROLAN_SECRET_FUNCTIONS(MIROLAN_SECRET_POINTER)
#undef MIROLAN_SECRET_POINTER
};

// libsecret's ABI has kept its major version; glib's symbols are found
// through it. Null when it is not installed. Kept open for the process.
const Library* OpenLibrary()
{
    // The lambda runs once, on the first call, even with several threads. A null result is
    // remembered too: a library installed later is noticed at the next start of the program.
    static const Library* opened = [] () -> const Library* {
        void* handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        static Library lib;
// One missing symbol gives up the whole library, so whoever holds a non-null Library may call
// every pointer without testing it.
#define MIROLAN_SECRET_BIND(name)                                                                                      \
    lib.name = reinterpret_cast<decltype(lib.name)>(dlsym(handle, #name));                                             \
    if (!lib.name)                                                                                                     \
        return nullptr;
        MIROLAN_SECRET_FUNCTIONS(MIROLAN_SECRET_BIND)
#undef MIROLAN_SECRET_BIND
        return &lib;
    }();
    return opened;
}

// DONT_MATCH_NAME makes look-ups compare the attributes alone and not the schema's name. The names
// here must agree with the ones passed in Get, Put and Remove; the entry with a null name ends the
// list.
const SecretSchema* Schema()
{
    static const SecretSchema schema = {
        "org.mirolan.Tracker",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"address", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"login", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

// Turns a GError into the store's result and frees it, so the caller must not use the pointer
// afterwards. The library's own error codes are not errno values, hence the single kRefused; null
// means success.
Error Take(const Library& mLib, GError* error)
{
    if (!error)
        return 0;
    mLib.g_error_free(error);
    return kRefused;
}

// Without a bus address glib would start a bus of its own through X11;
// a session without one simply has no Secret Service.
bool SessionBusNamed()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && address[0])
        return true;
    // The second place to look is the socket at the usual spot: with
    // XDG_RUNTIME_DIR=/run/user/1000 that is /run/user/1000/bus. A relative directory is not
    // accepted, and the path must be a socket, not just exist.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return false;
    struct stat st;
    const std::string bus = std::string(runtime) + "/bus";
    return ::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Asks the bus two questions: does the service run now, and if not, could the bus start it on
// demand. Neither call starts it. Each waits at most 2000 ms, so a bus that does not answer costs
// about four seconds.
bool BusOffersService(const Library& mLib, GDBusConnection* bus)
{
    static const char kName[] = "org.freedesktop.secrets";
    GError* error = nullptr;
    GVariant* owned = mLib.g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", mLib.g_variant_new("(s)", kName),
                                                  mLib.g_variant_type_checked_("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    if (owned) {
        gboolean has = FALSE;
        mLib.g_variant_get(owned, "(b)", &has);
        mLib.g_variant_unref(owned);
        if (has)
            return true;
    } else {
        // Besides freeing the error this sets it back to null, which glib requires before the same
        // variable is passed to the second call. A failed first question is not final.
        mLib.g_clear_error(&error);
    }
    GVariant* names = mLib.g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "ListActivatableNames", nullptr,
                                                  mLib.g_variant_type_checked_("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    if (!names) {
        mLib.g_clear_error(&error);
        return false;
    }
    bool found = false;
    GVariantIter* iter = nullptr;
    // "&s" lends a pointer into names instead of copying the string, so name is not freed, and
    // names may be released only after the loop.
    const char* name = nullptr;
    mLib.g_variant_get(names, "(as)", &iter);
    while (mLib.g_variant_iter_next(iter, "&s", &name))
        if (std::strcmp(name, kName) == 0)
            found = true;
    mLib.g_variant_iter_free(iter);
    mLib.g_variant_unref(names);
    return found;
}

class ServiceStore final : public Store {
public:
    explicit ServiceStore(const Library& lib) : mLib(lib) {}

    Error Get(const Key& key, std::string& outPassword, bool& outFound) override
    {
        outFound = false;
        outPassword.clear();
        GError* error = nullptr;
        // Null alone does not tell a missing password from a failure; error does, so it is tested
        // first. The attributes are name and value pairs, and the closing nullptr ends the
        // variable argument list.
        gchar* secret = mLib.secret_password_lookup_sync(Schema(), nullptr, &error, "application", "mirolan", "kind",
                                                    "tracker", "address", key.address.c_str(), "login",
                                                    key.login.c_str(), nullptr);
        if (error)
            return Take(mLib, error);
        if (secret) {
            // The copy must come before secret_password_free, which wipes the memory as it frees
            // it.
            outPassword = secret;
            outFound = true;
            mLib.secret_password_free(secret);
        }
        return 0;
    }

    Error Put(const Key& key, const std::string& password) override
    {
        GError* error = nullptr;
        // The label is what a keyring manager shows the user; look-ups go by the attributes and
        // never by it.
        const std::string label = "Mirolan tracker " + key.address;
        // Storing under attributes that already exist updates that item, so a changed password
        // needs no Remove first. The outcome is read from error, not from the returned flag.
        mLib.secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                   &error, "application", "mirolan", "kind", "tracker", "address",
                                   key.address.c_str(), "login", key.login.c_str(), nullptr);
        return Take(mLib, error);
    }

    Error Remove(const Key& key) override
    {
        GError* error = nullptr;
        // The call returns false without an error when nothing matched. Only error is looked at,
        // so removing an absent key answers 0.
        mLib.secret_password_clear_sync(Schema(), nullptr, &error, "application", "mirolan", "kind", "tracker", "address",
                                   key.address.c_str(), "login", key.login.c_str(), nullptr);
        return Take(mLib, error);
    }

private:
    const Library& mLib;
};

} // namespace

// The steps run from cheap to costly: environment, library, connection, then the question to the
// bus. The first that fails answers null, and the library is not loaded when no bus is named.
std::unique_ptr<Store> OpenSecretService()
{
    if (!SessionBusNamed())
        return nullptr;
    const Library* lib = OpenLibrary();
    if (!lib)
        return nullptr;
    const Library& mLib = *lib;
    GError* error = nullptr;
    // The bus's worker thread starts with the first connection, and leaves
    // the alarm to us as our own threads do.
    GDBusConnection* bus = nullptr;
    threads::WithAlarmBlocked([&] { bus = mLib.g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error); });
    if (!bus) {
        mLib.g_clear_error(&error);
        return nullptr;
    }
    const bool offered = BusOffersService(mLib, bus);
    // This drops only our reference to the shared connection, needed no longer once the question
    // is answered.
    mLib.g_object_unref(bus);
    if (!offered)
        return nullptr;
    // The store keeps a reference to the Library, which is a static and so outlives it.
    return std::make_unique<ServiceStore>(mLib);
}

#else

std::unique_ptr<Store> OpenSecretService()
{
    return nullptr;
}

#endif

} // namespace platform::secrets
