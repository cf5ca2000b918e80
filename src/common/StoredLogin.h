#pragma once
#include <optional>
#include <string>

// The remembered account: its name under "Login_UserName" in user defaults, its password only in
// the platform's credential store under the key "Login_Password". The user-default entry
// "Login_Password" is only ever written as "".
namespace StoredLogin {

// Writes "Login_UserName" = userName and "Login_Password" = "", then flushes the store. A given
// password is kept in the credential store; without one the stored password is removed.
void save(const std::string& userName, const std::optional<std::string>& password);

// The remembered password: the credential store's; else a plain value an earlier build left in
// user defaults, which is then moved into the empty credential store. The plain value is blanked
// in every case (also when the credential store cannot take it), so no password stays in the
// clear and none overwrites the store's.
std::optional<std::string> loadPassword();

}  // namespace StoredLogin
