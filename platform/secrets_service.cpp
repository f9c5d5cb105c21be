// The Secret Service backend through libsecret: one item per tracker with
// the attributes {application "mirolan", kind "tracker", address, login}.
#include "platform/secrets.h"
#include "platform/threads.h"

#if MIROLAN_HAVE_LIBSECRET
#include <libsecret/secret.h>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#endif

namespace platform::secrets {

#if MIROLAN_HAVE_LIBSECRET

namespace {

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

Error Take(GError* error)
{
    if (!error)
        return 0;
    g_error_free(error);
    return kRefused;
}

// Without a bus address glib would start a bus of its own through X11;
// a session without one simply has no Secret Service.
bool SessionBusNamed()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && address[0])
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return false;
    struct stat st;
    const std::string bus = std::string(runtime) + "/bus";
    return ::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool BusOffersService(GDBusConnection* bus)
{
    static const char kName[] = "org.freedesktop.secrets";
    GError* error = nullptr;
    GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", kName),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    if (owned) {
        gboolean has = FALSE;
        g_variant_get(owned, "(b)", &has);
        g_variant_unref(owned);
        if (has)
            return true;
    } else {
        g_clear_error(&error);
    }
    GVariant* names = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "ListActivatableNames", nullptr,
                                                  G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    if (!names) {
        g_clear_error(&error);
        return false;
    }
    bool found = false;
    GVariantIter* iter = nullptr;
    const char* name = nullptr;
    g_variant_get(names, "(as)", &iter);
    while (g_variant_iter_next(iter, "&s", &name))
        if (std::strcmp(name, kName) == 0)
            found = true;
    g_variant_iter_free(iter);
    g_variant_unref(names);
    return found;
}

class ServiceStore final : public Store {
public:
    Error Get(const Key& key, std::string& outPassword, bool& outFound) override
    {
        outFound = false;
        outPassword.clear();
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(Schema(), nullptr, &error, "application", "mirolan", "kind",
                                                    "tracker", "address", key.address.c_str(), "login",
                                                    key.login.c_str(), nullptr);
        if (error)
            return Take(error);
        if (secret) {
            outPassword = secret;
            outFound = true;
            secret_password_free(secret);
        }
        return 0;
    }

    Error Put(const Key& key, const std::string& password) override
    {
        GError* error = nullptr;
        const std::string label = "Mirolan tracker " + key.address;
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                   &error, "application", "mirolan", "kind", "tracker", "address",
                                   key.address.c_str(), "login", key.login.c_str(), nullptr);
        return Take(error);
    }

    Error Remove(const Key& key) override
    {
        GError* error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "application", "mirolan", "kind", "tracker", "address",
                                   key.address.c_str(), "login", key.login.c_str(), nullptr);
        return Take(error);
    }
};

} // namespace

std::unique_ptr<Store> OpenSecretService()
{
    if (!SessionBusNamed())
        return nullptr;
    GError* error = nullptr;
    // The bus's worker thread starts with the first connection, and leaves
    // the alarm to us as our own threads do.
    GDBusConnection* bus = nullptr;
    threads::WithAlarmBlocked([&] { bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error); });
    if (!bus) {
        g_clear_error(&error);
        return nullptr;
    }
    const bool offered = BusOffersService(bus);
    g_object_unref(bus);
    if (!offered)
        return nullptr;
    return std::make_unique<ServiceStore>();
}

#else

std::unique_ptr<Store> OpenSecretService()
{
    return nullptr;
}

#endif

} // namespace platform::secrets
