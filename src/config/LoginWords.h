#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "src/config/TextTable.h"

namespace Config {

// The login's UI texts by id (format texts 353, 1042, 10519-10524 go through formatText).
extern TextTable LoginWords;
// A text of the table by id, as a copy ("" for an id without one).
inline std::string word(int id) { return LoginWords[id]; }

// Texts of ours where the login has none of its own (ids from 90001 on, never the game's).
inline constexpr int kWordServerSilent = 90001;  // a game server that accepts and never answers
inline constexpr int kWordServerMaintenance = 90002;     // a server in maintenance without a notice
inline constexpr int kWordUpdateNotInstalled = 90003;    // a downloaded package could not be moved
inline constexpr int kWordUpdatePackageDamaged = 90004;  // a moved package does not mount
inline constexpr int kWordUpdateNotApplied = 90005;      // a patch merge failed
inline constexpr int kWordUpdateNoProgress = 90006;  // the update left the versions as they were
inline constexpr int kWordSdkLoginFailed = 90007;    // the SDK login ended without a login

// The ids of those texts of ours, ascending.
const std::vector<int>& ownWordIds();

// Every id the text table holds once the neutral texts are loaded, ascending.
const std::vector<int>& loginWordIds();

// Adds the neutral texts of ours (JSON {"texts": {"id": "text"}}) for ids that have no text of
// their own; ids outside loginWordIds() are refused. Returns "" when every id has its text, else
// what is wrong (also logged).
std::string loadNeutralTexts(std::string_view json);

}  // namespace Config
