/*
 * Remembers the account between runs, with the name in user defaults and the password in the
 * credential store. Both functions blank the plain password entry, so loadPassword finds text
 * there only if something else wrote it.
 */
#include "src/common/StoredLogin.h"

#include "platform/engine/Log.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/CredentialStore.h"
#include "src/config/UserDefaultKey.h"

namespace Key = Config::UserDefaultKey;

namespace StoredLogin {

void save(const std::string& userName, const std::optional<std::string>& password) {
    auto& ud = yr::UserDefault::getInstance();
    ud.setStringForKey(Key::Login_UserName, userName);
    ud.setStringForKey(Key::Login_Password, "");
    ud.flush();
    auto& store = yr::CredentialStore::instance();
    // An empty password counts as none and removes the stored one.
    if (password && !password->empty())
        store.save(Key::Login_Password, *password);
    else
        store.remove(Key::Login_Password);
}

std::optional<std::string> loadPassword() {
    auto& store = yr::CredentialStore::instance();
    auto& ud = yr::UserDefault::getInstance();
    // Both places are read before anything is written, because the plain value is blanked below
    // and may still be the result.
    std::string plain = ud.getStringForKey(Key::Login_Password);
    std::optional<std::string> kept = store.load(Key::Login_Password);
    if (!plain.empty()) {
        // An earlier build's plain value: never over a password the store already holds, and
        // never left in the clear.
        if (!kept && !store.save(Key::Login_Password, plain))
            yr::log("StoredLogin: the old stored password could not be moved to the credential store; it is dropped");
        ud.setStringForKey(Key::Login_Password, "");
        ud.flush();
    }
    if (kept) return kept;
    // Reached only when the store held nothing; the value is returned even if moving it failed.
    if (!plain.empty()) return plain;
    return std::nullopt;
}

}  // namespace StoredLogin
