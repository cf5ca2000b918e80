#include "platform/native/CredentialStore.h"

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

#include "platform/engine/Log.h"

namespace yr {

namespace {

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
        if (!reachable("save")) return false;
        GError* error = nullptr;
        std::string label = "login-client " + key;
        gboolean ok = secret_password_store_sync(&schema_, SECRET_COLLECTION_DEFAULT,
                                                 label.c_str(), secret.c_str(), nullptr, &error,
                                                 "key", key.c_str(), nullptr);
        if (!ok) {
            report("not stored", key, error);
            return false;
        }
        return true;
    }

    std::optional<std::string> load(const std::string& key) override {
        if (!reachable("load")) return std::nullopt;
        GError* error = nullptr;
        gchar* value =
            secret_password_lookup_sync(&schema_, nullptr, &error, "key", key.c_str(), nullptr);
        if (error) {
            report("not read", key, error);
            return std::nullopt;
        }
        if (!value) return std::nullopt;
        std::string out(value);
        secret_password_free(value);
        return out;
    }

    bool remove(const std::string& key) override {
        if (!reachable("remove")) return false;
        GError* error = nullptr;
        secret_password_clear_sync(&schema_, nullptr, &error, "key", key.c_str(), nullptr);
        if (error) {
            report("not removed", key, error);
            return false;
        }
        return true;
    }

private:
    bool reachable(const char* op) {
        if (sessionBusConfigured()) return true;
        log(std::string("credential store: no Secret Service reachable (no session bus), ") + op +
            ": not stored");
        return false;
    }

    static void report(const char* what, const std::string& key, GError* error) {
        log(std::string("credential store: ") + key + " " + what + ": " +
            (error && error->message ? error->message : "unknown error"));
        if (error) g_error_free(error);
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
