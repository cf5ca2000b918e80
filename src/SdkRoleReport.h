#pragma once
#include <optional>
#include <string>

#include "src/common/MainGame.h"

// What the SDK role report is made of.
struct SdkRoleReportInput {
    std::string action;  // "createRole", "enterServer" or "updateLevel"
    yr::Value serverId;
    yr::Value serverName;
    MainGame::Hero hero;
    int64_t vipLevel = 0;
    std::string professionName;
    int64_t nowSeconds = 0;  // for "updateLevel"
};

// The report as JSON text: every member a text.
std::string buildSdkRoleReport(const SdkRoleReportInput& in);

// The SDK role report of the selected server and the main game's hero, handed to the login SDK
// on the SDK path only. No selected server or no hero: nothing is built (logged). Returns the
// text built, sent or not.
std::optional<std::string> gSubmitUserData(const std::string& action);
