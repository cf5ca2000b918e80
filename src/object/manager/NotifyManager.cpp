/*
 * Fetches the notices of a chosen server in two steps and shows them. requireServerNotifyUrlList
 * posts the list request, handleNotifyUrlList keeps the entries in force and asks for their
 * contents, and handleNotifyContents fills in the texts by id. A maintenance notice opens its box
 * as soon as its content arrives, while the notice board waits until haveReceive equals
 * tatleNotify and readyShow is set. Replies come back through HttpHandler routes whose tags carry
 * the cycle number, so choosing another server cuts off the former one's replies.
 */
#include "src/object/manager/NotifyManager.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/native/HttpTools.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRLabel.h"
#include "src/HttpToolsSend.h"
#include "src/LoginGameDef.h"
#include "src/LoginWorld.h"
#include "src/actionEvent/HttpHandler.h"
#include "src/config/ConfigMgr.h"
#include "src/config/LoginWords.h"
#include "src/object/manager/LoginUi.h"
#include "src/object/manager/ServerMgr.h"
#include "src/ui/MessageBox.h"
#include "src/ui/login/NotifyView.h"

namespace {
using json = nlohmann::json;
using yr::Value;

// A JSON value as given: lists and objects keep their members.
Value jsonValue(const json& j) {
    if (j.is_string()) return Value(j.get<std::string>());
    // nlohmann counts unsigned values as integers too, so this test has to come before the next
    // one: read as int64_t, a value above INT64_MAX would turn negative. 9223372036854775808
    // becomes a double instead.
    if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX))
        return Value(j.get<double>());
    if (j.is_number_integer()) return Value(static_cast<long long>(j.get<int64_t>()));
    if (j.is_number()) return Value(j.get<double>());
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_array()) {
        Value::List list;
        list.reserve(j.size());
        for (const auto& m : j) list.push_back(jsonValue(m));
        return Value(std::move(list));
    }
    if (j.is_object()) {
        Value::Table table;
        for (const auto& [k, m] : j.items()) table.insert_or_assign(k, jsonValue(m));
        return Value(std::move(table));
    }
    // JSON null ends here as nil, so a member given as null reads the same as a missing one.
    return Value();
}
// A text for a player: a missing value is "", never "nil".
std::string shown(const Value& v) {
    return v.isNil() ? std::string() : v.toString();
}
Value member(const json& o, const char* k) {
    // The contains test must come first, because operator[] on a const json requires the key to
    // exist.
    return o.contains(k) ? jsonValue(o[k]) : Value();
}
// Reads a number, or the number a text begins with, so that 3 and "3" compare equal as an id or a
// type. Nil, other kinds and texts that stod refuses give -1, which getNotifyById takes as no id.
double numeric(const Value& v) {
    if (v.isNumber()) return v.asReal();
    if (v.isString()) {
        try {
            return std::stod(v.asString());
        } catch (...) {
        }
    }
    return -1;
}
// The search resumes behind the inserted text, so a replacement that contains the placeholder is
// not expanded again. The placeholder must not be empty: an empty one is found at every position
// and the loop would not end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Copies well-formed UTF-8 sequences and puts U+FFFD in place of each byte that starts none. After
// a bad byte the scan moves on by one byte only, so a valid character right behind it survives.
std::string validUtf8(const std::string& in) {
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = in[i];
        // The high bits of the lead byte give the sequence length: 0xE2 >> 4 is 14, so three
        // bytes. A stray continuation byte such as 0x80 matches no pattern and gets 0.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= in.size();
        for (size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
        if (ok && n > 1) {
            // The mask strips the length bits of the lead byte, and each further byte adds six
            // bits. E2 82 AC gives 0x02, then 0x82, then 0x20AC.
            uint32_t cp = c & (0x7F >> n);
            for (size_t k = 1; k < n; ++k) cp = cp << 6 | (in[i + k] & 0x3F);
            // The smallest code point that needs n bytes. C0 80 decodes to 0, below 0x80, and is
            // refused as an overlong form; surrogates and values above 0x10FFFF are refused as
            // well.
            static const uint32_t minOf[] = {0, 0, 0x80, 0x800, 0x10000};
            ok = cp >= minOf[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (ok) {
            out.append(in, i, n);
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}
}  // namespace

// The server manager is looked up anew in each service call, since LoginWorld::Instance can be
// null at one time and set at another. Without it the two URLs are "", which makes the request
// methods post nothing.
NotifyManager::NotifyManager() {
    auto servers = [] {
        return LoginWorld::Instance ? LoginWorld::Instance->getServerMgr() : nullptr;
    };
    services_.post = [](const std::string& url, const std::string& tag) {
        HttpToolsSend(Value(url), kTypePost, tag);
    };
    services_.noticeListUrl = [servers] {
        auto* s = servers();
        return s && s->getNoticeListUrl().isString() ? s->getNoticeListUrl().asString()
                                                     : std::string();
    };
    services_.noticeUrl = [servers] {
        auto* s = servers();
        return s && s->getNoticeUrl().isString() ? s->getNoticeUrl().asString() : std::string();
    };
    services_.qdCode = [servers] {
        auto* s = servers();
        // A nil or empty group id falls through to the channel code.
        if (s && !s->getGroupId().isNil() &&
            !(s->getGroupId().isString() && s->getGroupId().asString().empty()))
            return s->getGroupId().toString();
        return YRGameConfig::getInstance()->getQDCode1Text();
    };
    services_.nowSeconds = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
    services_.maintainBox = [](const std::string& title, const std::string& text) {
        auto box = showMsgBox(text);
        if (!box) return;
        box->setSize({385, 564});
        box->layout();
        box->setFormTitle(yr::YRLabel::create(title, "Arial", static_cast<float>(FSIZE("Size4")),
                                              FCOLOR("ColorYellow2")),
                          TitleAlign::Center);
    };
    services_.maintainTip = [](const std::string& text) { LoginUi::current().tip(text); };
    // The callbacks are installed only when a server manager exists at this moment; one that
    // appears later is not connected here.
    if (auto* s = servers()) {
        s->services().requireServerNotifyUrlList = [this](const std::string& id) {
            requireServerNotifyUrlList(id);
        };
        s->services().setNeedShowMaintainView = [this](bool f) { setNeedShowMaintainView(f); };
    }
    route(true);
}

NotifyManager::NotifyManager(Services s) : services_(std::move(s)) {
    route(true);
}

NotifyManager::~NotifyManager() {
    // The route handlers hold this, so they must be gone before the object is.
    route(false);
    notifyList.clear();
}

// Cycle 0 uses the plain tag, and later cycles append their number, for example "#2" after the
// second server choice. Both tags change with cycle_, so route(false) has to run while the old
// number still stands.
std::string NotifyManager::listTag() const {
    return cycle_ == 0 ? std::string(eHttpReqTag::Notify)
                       : std::string(eHttpReqTag::Notify) + "#" + std::to_string(cycle_);
}
std::string NotifyManager::contentTag() const {
    return cycle_ == 0 ? std::string(eHttpReqTag::NotifyContent)
                       : std::string(eHttpReqTag::NotifyContent) + "#" + std::to_string(cycle_);
}

// The current cycle's tags route here; an earlier cycle's tags route nowhere (dropped).
void NotifyManager::route(bool on) {
    if (on) {
        HttpHandler::setRoute(listTag(), [this](int st, const std::string&, const std::string& b) {
            handleNotifyUrlList(st, b);
        });
        HttpHandler::setRoute(contentTag(),
                              [this](int st, const std::string&, const std::string& b) {
                                  handleNotifyContents(st, b);
                              });
    } else {
        HttpHandler::setRoute(listTag(), nullptr);
        HttpHandler::setRoute(contentTag(), nullptr);
    }
}

// Starts a new cycle for the chosen server. The counters are not reset here but when the list
// reply arrives.
void NotifyManager::requireServerNotifyUrlList(const std::string& serverId) {
    notifyList.clear();
    isFirstLogin = true;
    isFirstShow = true;
    // The order matters: the old tags are released before cycle_ changes, since afterwards listTag
    // and contentTag no longer name them and the old routes would stay in place.
    route(false);
    ++cycle_;
    route(true);
    std::string tmpl = services_.noticeListUrl();
    // With no list URL nothing is pending, so a following setNeedShowMaintainView(true) shows the
    // tip at once instead of waiting for a reply that cannot come.
    listPending_ = false;
    if (tmpl.empty()) return;
    // Set before the post, so that a reply handled during the call would still find the flag set
    // and clear it.
    listPending_ = true;
    std::string url = replaceAll(replaceAll(tmpl, "{serverId}", YRGameHelper::urlEncode(serverId)),
                                 "{qdCode}", YRGameHelper::urlEncode(services_.qdCode()));
    services_.post(url, listTag());
}

// Both bounds are exclusive and compared in seconds without rounding. A notice from 1500 to 5000
// ms is in force at seconds 2, 3 and 4. A time that is not a number makes the notice invalid.
bool NotifyManager::checkIsValidNotify(const NotifyObj& n) const {
    if (!n.beginTime.isNumber() || !n.endTime.isNumber()) return false;
    double now = static_cast<double>(services_.nowSeconds());
    return n.beginTime.asReal() / 1000.0 < now && now < n.endTime.asReal() / 1000.0;
}

void NotifyManager::setNeedShowMaintainView(bool f) {
    showMaintain = f;
    // While the list is pending the tip is left to handleNotifyUrlList, because only the reply
    // tells whether a maintenance notice exists.
    if (f && !listPending_) tipMaintenanceWithoutNotice();
}

void NotifyManager::tipMaintenanceWithoutNotice() {
    if (!showMaintain || !services_.maintainTip) return;
    // A held maintenance notice silences this tip, as its content reply leads to
    // showMaintainNotifyView, which opens the box or gives the tip itself.
    for (const auto& n : notifyList)
        if (numeric(n->getType()) == 3) return;
    services_.maintainTip(std::string(Config::LoginWords[Config::kWordServerMaintenance]));
}

// A failed reply also ends the wait, so the maintenance tip appears even when no list could be
// had. The counters start at 0 here because takeNotifyList counts up from them.
void NotifyManager::handleNotifyUrlList(int status, const std::string& body) {
    tatleNotify = 0;
    haveReceive = 0;
    listPending_ = false;
    if (status == 200) takeNotifyList(body);
    tipMaintenanceWithoutNotice();
}

void NotifyManager::takeNotifyList(const std::string& body) {
    // With exceptions turned off, a malformed body yields a discarded value instead of a throw.
    // Looping over an object visits its member values, so a list keyed by name works like an
    // array.
    auto j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !(j.is_array() || j.is_object())) return;
    int dropped = 0;
    for (const auto& e : j) {
        if (!e.is_object()) continue;
        NotifyObj probe;
        probe.setStartTime(member(e, "beginTime"));
        probe.setEndTime(member(e, "endTime"));
        // Validity is tested before the cap, so expired notices use up no places and do not count
        // as dropped. With 53 accepted entries, 50 are kept and 3 are reported.
        if (!checkIsValidNotify(probe)) continue;
        Value type = member(e, "noticeType");
        if (type == Value(NotifyType::MainTainNotify) && !getNeedShowMaintainView()) continue;
        if (tatleNotify >= kMaxNotices) {
            ++dropped;
            continue;
        }
        auto n = std::make_shared<NotifyObj>(probe);
        n->setId(member(e, "id"));
        n->setType(type);
        // The notice must be in the list before its content is requested, since
        // requireNofifyContentById finds it there by id.
        notifyList.push_back(n);
        ++tatleNotify;
        requireNofifyContentById(n->getId());
    }
    if (dropped)
        yr::log("NotifyManager: " + std::to_string(dropped) + " notices over the cap of " +
                std::to_string(kMaxNotices) + " dropped");
}

void NotifyManager::requireNofifyContentById(const Value& id) {
    auto n = getNotifyById(id);
    if (!n || !checkIsValidNotify(*n)) return;
    std::string tmpl = services_.noticeUrl();
    if (tmpl.empty()) return;
    services_.post(replaceAll(tmpl, "{id}", YRGameHelper::urlEncode(id.toString())), contentTag());
}

// Fills the notice the reply names, and opens the board once the last awaited reply is in.
void NotifyManager::handleNotifyContents(int status, const std::string& body) {
    if (status != 200) return;
    // Counted before the body is looked at, so a 200 reply with an unusable body or an unknown id
    // does not hold back the board.
    ++haveReceive;
    auto j = json::parse(body, nullptr, false);
    if (j.is_object()) {
        if (auto n = getNotifyById(member(j, "id"))) {
            // Only strings are decoded. A missing member stays nil, which the setters ignore, so
            // an earlier text is kept.
            auto text = [&](const char* k) {
                Value v = member(j, k);
                return v.isString() ? Value(unescape(v.asString())) : v;
            };
            n->setNotifyTitle(text("noticeTitle"));
            n->setNotifyName(text("noticeName"));
            n->setNotifyContent(text("content"));
            if (n->getType() == Value(NotifyType::UpdateNotify))
                n->setNotifyVersion(member(j, "version"));
            if (numeric(n->getType()) == 3) showMaintainNotifyView(*n);
        }
    }
    // With three notices taken, the third counted reply passes this test. The list is trimmed
    // first, so needShow judges only what the board would show.
    if (readyShow && haveReceive == tatleNotify) {
        removeValidNotifys();
        if (needShow()) {
            showNotifyViewInLogin();
            readyShow = false;
            isFirstLogin = false;
        }
    }
}

void NotifyManager::showNotifyViewInLogin() {
    if (!UIManager::Instance) {
        yr::log("NotifyManager: no UI manager to show the notice board on");
        return;
    }
    auto board = NotifyView::create(*this);
    board->setSwallowAllTouch(true);
    LoginBaseUI::keepAliveByRoot(board);  // until its close button
    UIManager::Instance->showDialog(board->getRootNode(), 1);
}

// shown turns a missing title, name or content into an empty text, so the labels from LoginWords
// stand alone in that case.
std::string NotifyManager::getMaintainNotifyMsg(const NotifyObj& n) const {
    const auto& w = Config::LoginWords;
    return std::string(w[15002]) + shown(n.title) + "\n" + std::string(w[15003]) + shown(n.name) +
           "\n" + std::string(w[15004]) + "\n" + shown(n.content);
}

void NotifyManager::showMaintainNotifyView(const NotifyObj& n) {
    // A maintenance notice without a name opens no box; the player is told by the tip instead.
    if (n.name.isNil()) {
        if (showMaintain && services_.maintainTip)
            services_.maintainTip(std::string(Config::LoginWords[Config::kWordServerMaintenance]));
        return;
    }
    services_.maintainBox(std::string(Config::LoginWords[15005]), getMaintainNotifyMsg(n));
}

// Ids match by number, so 7 finds "7". A negative or non-numeric id finds nothing, and among
// duplicates the first in list order wins.
NotifyManager::NotifyPtr NotifyManager::getNotifyById(const Value& id) const {
    double want = numeric(id);
    if (id.isNil() || want < 0) return nullptr;
    for (const auto& n : notifyList)
        if (numeric(n->getId()) == want) return n;
    return nullptr;
}

// Sorts a copy of the pointers, leaving notifyList in reply order; notices with equal begin times
// keep that order. takeNotifyList admits only numeric begin times, which asReal relies on here.
std::vector<NotifyManager::NotifyPtr> NotifyManager::getSortByStartTimeNotifyList() const {
    auto out = notifyList;
    std::stable_sort(out.begin(), out.end(), [](const NotifyPtr& a, const NotifyPtr& b) {
        return a->beginTime.asReal() < b->beginTime.asReal();
    });
    return out;
}

bool NotifyManager::isHaveNotifyContent() const {
    return std::any_of(notifyList.begin(), notifyList.end(),
                       [](const NotifyPtr& n) { return !n->name.isNil(); });
}

// Drops notices whose name never arrived, and update notices except one. The first update notice
// stays only if an app or bag update is flagged on the first show; keeping it clears all three
// flags, so further ones are dropped.
void NotifyManager::removeValidNotifys() {
    std::vector<NotifyPtr> kept;
    for (auto& n : notifyList) {
        if (n->name.isNil()) continue;
        if (numeric(n->notifyType) == 1) {
            if (isFirstShow && (appUpdate || bagUpdate)) {
                isFirstShow = appUpdate = bagUpdate = false;
                kept.push_back(n);
            }
            continue;
        }
        kept.push_back(n);
    }
    notifyList = std::move(kept);
}

// Answers true once per server choice and uses up the right to show by clearing both flags. A
// false answer changes nothing.
bool NotifyManager::needShow() {
    if (!isHaveNotifyContent() || !isFirstLogin) return false;
    isFirstLogin = false;
    readyShow = false;
    return true;
}

std::string NotifyManager::unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            // Both digits must lie inside the text, so "%41" becomes "A" while "%4" at the end and
            // "%zz" stay as they are.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    // Checked only after decoding, because one character may be spread over several escapes, such
    // as %E2%82%AC.
    return validUtf8(out);
}
