#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// Error codes of the game server (the signed form that G2C_Result carries).
namespace code {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kIdentityVerified = 1;
inline constexpr int32_t kIllegalData = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t kSignMismatch = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t kExpired = static_cast<int32_t>(0x80000002u);
inline constexpr int32_t kBadParameter = static_cast<int32_t>(0x80000003u);
inline constexpr int32_t kNameTooShort = static_cast<int32_t>(0x80000004u);
inline constexpr int32_t kNameTooLong = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t kNameTaken = static_cast<int32_t>(0x80000006u);
inline constexpr int32_t kRoleNotFound = static_cast<int32_t>(0x80000008u);
inline constexpr int32_t kBadProfession = static_cast<int32_t>(0x80000009u);
inline constexpr int32_t kTooManyRoles = static_cast<int32_t>(0x8000000Au);
inline constexpr int32_t kIllegalName = static_cast<int32_t>(0x8000000Cu);
}  // namespace code

struct Role {
    std::string id;
    std::string name;
    int profession = 1;  // 1 warrior, 2 mage, 3 taoist
    int gender = 1;      // 1 male, 2 female
    int level = 1;
    int64_t createdMs = 0;
};

struct Account {
    std::string identityId;
    std::vector<Role> roles;
};

// Checks a role name: 2-4 CJK characters or 4-8 Latin letters and digits (a CJK character
// counts twice). Gives kOk or the refusal code.
int32_t checkRoleName(const std::string& name);

// Accounts and their roles, kept in a JSON state file that every change rewrites atomically.
// Thread-safe.
class RoleStore {
public:
    // "" = memory only. Loads the file when it exists; gives an error line when it is damaged.
    std::optional<std::string> open(const std::string& path);

    // The account's identity id, made on first use.
    std::string identityOf(const std::string& account);
    std::vector<Role> roles(const std::string& account);
    // kOk and the new role, or the refusal code.
    int32_t create(const std::string& account, int profession, int gender, const std::string& name,
                   int64_t nowMs, Role* out);
    // kOk, or kRoleNotFound when the account holds no such role.
    int32_t remove(const std::string& account, const std::string& roleId);
    std::optional<Role> find(const std::string& account, const std::string& roleId);

private:
    Account& accountLocked(const std::string& account);
    void saveLocked();

    std::mutex mu_;
    std::string path_;
    std::map<std::string, Account> accounts_;
    int64_t nextIdentity_ = 10001;
    int64_t nextRole_ = 100001;
};

}  // namespace devserver
