#include "platform/native/CredentialStore.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/engine/SharedLibrary.h"

namespace yr {

namespace {

// The Secret Service client (with GLib and its D-Bus stack) is loaded on the first use of the
// store, not at start-up.
struct SecretApi {
    decltype(&secret_password_store_sync) store = nullptr;
    decltype(&secret_password_lookup_sync) lookup = nullptr;
    decltype(&secret_password_clear_sync) clear = nullptr;
    decltype(&secret_password_free) free = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
};

// The loaded client, or null (logged once) when it is missing. Never closed: GLib keeps
// threads of its own once used.
const SecretApi* secretApi() {
    static auto* lib = new SharedLibrary;
    static SecretApi api;
    static const bool loaded = [] {
        if (lib->open("libsecret-1.so.0") &&
            lib->bind(api.store, "secret_password_store_sync", api.lookup,
                      "secret_password_lookup_sync", api.clear, "secret_password_clear_sync",
                      api.free, "secret_password_free", api.errorFree, "g_error_free"))
            return true;
        log("credential store: no Secret Service client (" + lib->error() + ")");
        return false;
    }();
    return loaded ? &api : nullptr;
}

// GLib would try to autolaunch a bus when none is set; a desktop without one has no store.
bool sessionBusConfigured() {
    const char* addr = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (addr && *addr) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0;
}

class SecretServiceStore : public CredentialStore {
  public:
    explicit SecretServiceStore(std::string name) : name_(std::move(name)) {
        schema_ = SecretSchema{};
        schema_.name = name_.c_str();
        schema_.flags = SECRET_SCHEMA_NONE;
        schema_.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        schema_.attributes[1] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    }

    bool save(const std::string& key, const std::string& secret) override {
        const SecretApi* api = reachable("save");
        if (!api) return false;
        GError* error = nullptr;
        std::string label = "login-client " + key;
        gboolean ok = api->store(&schema_, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                 nullptr, &error, "key", key.c_str(), nullptr);
        if (!ok) {
            report(*api, "not stored", key, error);
            return false;
        }
        return true;
    }

    std::optional<std::string> load(const std::string& key) override {
        const SecretApi* api = reachable("load");
        if (!api) return std::nullopt;
        GError* error = nullptr;
        gchar* value = api->lookup(&schema_, nullptr, &error, "key", key.c_str(), nullptr);
        if (error) {
            report(*api, "not read", key, error);
            return std::nullopt;
        }
        if (!value) return std::nullopt;
        std::string out(value);
        api->free(value);
        return out;
    }

    bool remove(const std::string& key) override {
        const SecretApi* api = reachable("remove");
        if (!api) return false;
        GError* error = nullptr;
        api->clear(&schema_, nullptr, &error, "key", key.c_str(), nullptr);
        if (error) {
            report(*api, "not removed", key, error);
            return false;
        }
        return true;
    }

  private:
    // The client when the store can be reached, else null (logged).
    static const SecretApi* reachable(const char* op) {
        if (!sessionBusConfigured()) {
            log(std::string("credential store: no Secret Service reachable (no session bus), ") +
                op + ": not stored");
            return nullptr;
        }
        const SecretApi* api = secretApi();
        if (!api) log(std::string("credential store: ") + op + ": not stored");
        return api;
    }

    static void report(const SecretApi& api, const char* what, const std::string& key,
                       GError* error) {
        log(std::string("credential store: ") + key + " " + what + ": " +
            (error && error->message ? error->message : "unknown error"));
        if (error) api.errorFree(error);
    }

    std::string name_;
    SecretSchema schema_;
};

std::mutex instanceMu;
std::unique_ptr<CredentialStore> installed;

}  // namespace

std::unique_ptr<CredentialStore> makeSecretServiceStore(const std::string& schemaName) {
    return std::make_unique<SecretServiceStore>(schemaName);
}

CredentialStore& CredentialStore::instance() {
    std::lock_guard<std::mutex> lock(instanceMu);
    if (!installed) installed = makeSecretServiceStore();
    return *installed;
}

void CredentialStore::setInstance(std::unique_ptr<CredentialStore> store) {
    std::lock_guard<std::mutex> lock(instanceMu);
    installed = std::move(store);
}

bool MemoryCredentialStore::save(const std::string& key, const std::string& secret) {
    if (!available) {
        log("credential store: " + key + " not stored: store unavailable");
        return false;
    }
    items_[key] = secret;
    return true;
}

std::optional<std::string> MemoryCredentialStore::load(const std::string& key) {
    auto it = items_.find(key);
    if (!available || it == items_.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::remove(const std::string& key) {
    if (!available) return false;
    items_.erase(key);
    return true;
}

}  // namespace yr
