#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace yr {

// The platform's protected store for secrets (the remembered password). Secrets never go to user
// defaults, logs or argv. The platform store is the Secret Service (libsecret); when none is
// reachable nothing is stored and a log line says so; there is no plain-file fallback.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // false = not stored (the reason is logged, never the secret).
    virtual bool save(const std::string& key, const std::string& secret) = 0;
    // nullopt when the store has nothing under the key or cannot be reached.
    virtual std::optional<std::string> load(const std::string& key) = 0;
    // true when nothing is stored under the key afterwards.
    virtual bool remove(const std::string& key) = 0;

    // The store of the run: the Secret Service one unless a test installed another.
    static CredentialStore& instance();
    // Installs a store (tests); nullptr restores the Secret Service one.
    static void setInstance(std::unique_ptr<CredentialStore> store);
};

// The Secret Service store; items carry the schema `schemaName` and the attribute "key".
std::unique_ptr<CredentialStore> makeSecretServiceStore(
    const std::string& schemaName = "yr.login-client.Credential");

// Keeps secrets in memory only (tests of code that remembers passwords).
class MemoryCredentialStore : public CredentialStore {
public:
    bool save(const std::string& key, const std::string& secret) override;
    std::optional<std::string> load(const std::string& key) override;
    bool remove(const std::string& key) override;
    bool available = true;  // false: behaves like an unreachable store

private:
    std::map<std::string, std::string> items_;
};

}  // namespace yr
