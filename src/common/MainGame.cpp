#include "src/common/MainGame.h"

#include "platform/script/ScriptHost.h"

namespace MainGame {
namespace {

std::optional<yr::ValueList> callIfDefined(const std::string& name, const yr::ValueList& args = {}) {
    auto& host = yr::ScriptHost::instance();
    if (!host.hasFunction(name)) return std::nullopt;
    return host.call(name, args);
}

}  // namespace

std::optional<Hero> getHero() {
    auto r = callIfDefined("MainGame_getHero");
    if (!r || r->empty() || (*r)[0].isNil()) return std::nullopt;
    Hero hero{(*r)[0], {}};
    if (r->size() > 1) {
        const auto& pairs = (*r)[1].asList();
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (pairs[i].isString()) hero.props[pairs[i].asString()] = pairs[i + 1];
    }
    return hero;
}

std::optional<int64_t> getVipLevel() {
    auto r = callIfDefined("MainGame_getVipLevel");
    if (!r || r->empty() || !(*r)[0].isNumber()) return std::nullopt;
    return (*r)[0].asInt();
}

std::optional<std::string> getProfessionNameById(int64_t id) {
    auto r = callIfDefined("G_getProfessionNameById", {yr::Value(static_cast<long long>(id))});
    if (!r || r->empty() || (*r)[0].isNil()) return std::nullopt;
    return (*r)[0].toString();
}

std::vector<std::pair<std::string, std::string>> getKeywordRows() {
    std::vector<std::pair<std::string, std::string>> out;
    auto r = callIfDefined("MainGame_getKeywordRows");
    if (!r || r->empty()) return out;
    for (const auto& row : (*r)[0].asList()) {
        const auto& cells = row.asList();
        if (cells.size() >= 2 && cells[0].isString() && cells[1].isString())
            out.emplace_back(cells[0].asString(), cells[1].asString());
    }
    return out;
}

}  // namespace MainGame
