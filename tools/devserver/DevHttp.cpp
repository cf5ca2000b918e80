#include "DevHttp.h"

#include <httplib.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "DevFaults.h"
#include "platform/native/YRGameHelper.h"

namespace devserver {

using json = nlohmann::json;

// Walks the query from one "&" to the next; a target without "?" gives an empty map. "/x?a=1&&b"
// gives a = "1" and b = "": the empty item is skipped, and an item without "=" is a key with an
// empty value.
std::map<std::string, std::string> parseQuery(const std::string& target, bool decode) {
    std::map<std::string, std::string> out;
    auto q = target.find('?');
    if (q == std::string::npos) return out;
    std::string query = target.substr(q + 1);
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string::npos) amp = query.size();
        std::string item = query.substr(pos, amp - pos);
        // For the last item amp is query.size(), so pos ends one past the size and the loop stops.
        pos = amp + 1;
        if (item.empty()) continue;
        auto eq = item.find('=');
        // Without "=", eq is npos and substr takes the whole item as the key.
        std::string key = item.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        // Decoding comes after the split, so an encoded "&" or "=" inside a value does not cut it.
        if (decode) {
            key = YRGameHelper::urlDecode(key);
            value = YRGameHelper::urlDecode(value);
        }
        // emplace leaves an existing key alone, which is what makes the first of repeated keys
        // win.
        out.emplace(key, value);
    }
    return out;
}

namespace {

// "+" for a space, %XX for every byte but letters, digits and "-._*".
std::string formEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned: isalnum needs that, and a negative c >> 4 would index
    // before the start of hex. A UTF-8 character becomes one %XX per byte, so "更" gives
    // "%E6%9B%B4".
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '*') out += char(c);
        else if (c == ' ') out += '+';
        else out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

// MD5 of a file as 32 hex digits; "" when it cannot be read.
std::string fileMd5(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    // The last read is usually short and sets the fail state, yet its bytes count: gcount() keeps
    // the loop going for them, and the read after it yields 0 and ends it.
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) EVP_DigestUpdate(ctx, buf, in.gcount());
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EVP_DigestFinal_ex(ctx, md, &len);
    EVP_MD_CTX_free(ctx);
    // sodium_bin2hex also writes a closing NUL, so 16 digest bytes need 33 characters; pop_back
    // then drops the NUL.
    std::string hex(len * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), md, len);
    hex.pop_back();
    return hex;
}

// True when version a.b.c.d `a` is newer than `b`, part by part.
bool newer(const std::string& a, const std::string& b) {
    std::stringstream sa(a), sb(b);
    std::string pa, pb;
    for (;;) {
        bool ha = static_cast<bool>(std::getline(sa, pa, '.'));
        bool hb = static_cast<bool>(std::getline(sb, pb, '.'));
        // One version has run out with all parts equal so far. `a` is newer only if it goes on
        // with a part above 0: "1.2.1" is newer than "1.2", "1.2.0" is not, and equal versions
        // give false.
        if (!ha || !hb) return ha && std::atoi(pa.c_str()) > 0;
        // Parts compare as numbers, so "0.10" is newer than "0.9", which a text comparison would
        // turn round.
        if (std::atoi(pa.c_str()) != std::atoi(pb.c_str()))
            return std::atoi(pa.c_str()) > std::atoi(pb.c_str());
    }
}

// One built-in notice. The list route sends its id and type, the content route its texts, looked
// up by that id. A row with onlyInMaintenance is listed only under --maintenance.
struct Notice {
    int id;
    int serverId;
    std::string type;  // "1" update, "2" common, "3" maintenance, "4" login
    std::string title, name, content;
    bool onlyInMaintenance;
};

// Built on the first call and shared from then on. Ids must stay unique, because the content route
// answers with the first row that matches.
const std::vector<Notice>& notices() {
    static const std::vector<Notice> n = {
        {101, 1, "2", "欢迎来到本地一服", "公告", "本地开发服务器, 祝游戏愉快!", false},
        {102, 1, "1", "版本更新", "更新", "新版本 1.0.0.1 已发布。", false},
        {103, 1, "3", "停机维护", "维护", "本地一服正在维护, 请稍后再来。", true},
        {201, 2, "3", "停机维护", "维护", "维护二服正在维护, 预计一小时后开放。", false},
        {202, 2, "2", "活动公告", "活动", "维护结束后开放新活动。", false},
    };
    return n;
}

}  // namespace

DevHttp::DevHttp(DevState& state) : state_(state), server_(std::make_unique<httplib::Server>()) {
    // One request per connection: a stop never waits for an idle keep-alive client.
    server_->set_keep_alive_max_count(1);
    // The handlers capture `this` and read state_ when a request comes in, so the DevState must
    // outlive this object.
    routes();
}

// Defined here because the header only declares httplib::Server, and unique_ptr needs the complete
// type to delete it.
DevHttp::~DevHttp() = default;

// The two httplib calls report differently: bind_to_any_port gives the port or -1, bind_to_port
// only true or false, which is mapped to the same form.
int DevHttp::bind(int port, std::string& error) {
    int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                          : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) error = "login-devserver: cannot listen on 127.0.0.1:" + std::to_string(port);
    return bound;
}

// Needs a successful bind() before it, since it accepts on the socket bound there.
void DevHttp::serve() { server_->listen_after_bind(); }

void DevHttp::stop() { server_->stop(); }

void DevHttp::routes() {
    const Options& o = state_.options;
    // A function rather than a string: routes() runs in the constructor, before bind() can settle
    // a port of 0, so httpPort has to be read at request time.
    auto base = [this] { return "http://127.0.0.1:" + std::to_string(state_.httpPort); };

    // Every JSON endpoint goes through here: faults first, then the reply.
    auto reply = [this](const std::string& endpoint, httplib::Response& res,
                        const std::function<json()>& make) {
        const Options& o = state_.options;
        // The sleep holds up only the thread that handles this request.
        if (o.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
        if (cannedBody(state_, endpoint, res)) return;
        // faultApplies stands last so that it is asked only for an endpoint that has a fault set.
        // Its single answer serves all three faults, so one request is not counted three times
        // towards --fault-times.
        bool faulted = (o.httpStatus.count(endpoint) || o.malformed.count(endpoint) ||
                        o.hang.count(endpoint)) &&
                       state_.faultApplies(endpoint);
        // A hang does not end the request: after the wait it goes on to the status fault, the
        // broken JSON or the normal reply.
        if (faulted && o.hang.count(endpoint))
            std::this_thread::sleep_for(std::chrono::milliseconds(o.hangMs));
        // Returning before make() means a status fault also skips what make() would change, such
        // as recording a statistic or granting a sign.
        if (auto it = o.httpStatus.find(endpoint); faulted && it != o.httpStatus.end()) {
            res.status = it->second;
            return;
        }
        std::string body = make().dump();
        // Half of the text plus "{," can never parse: "[]" becomes "[{,". make() has already run
        // here, so its effects stay.
        if (faulted && o.malformed.count(endpoint)) body = body.substr(0, body.size() / 2) + "{,";
        res.set_content(body, "application/json; charset=utf-8");
    };

    server_->Get("/loginSetting", [this, reply, base](const httplib::Request&, httplib::Response& res) {
        reply("loginSetting", res, [this, base] {
            const Options& o = state_.options;
            // Without --files the prefix stays empty and both MD5s are "". With it the packages
            // are hashed again on each request, so a replaced file shows its new MD5 without a
            // restart.
            std::string files = o.filesDir.empty() ? "" : o.filesDir + "/";
            json md5s = {{"baseMD5", files.empty() ? "" : fileMd5(files + "base.vdx")},
                         {"extendMD5", files.empty() ? "" : fileMd5(files + "extend.vdx")}};
            std::string packageVersion = o.packageVersion.empty() ? o.resVersion : o.packageVersion;
            json list = json::array();
            for (auto& s : state_.servers()) {
                // All entries share one game port, so the servers differ only in id, name, state,
                // orders and the two marks. With --refuse game they all point at the port that
                // refuses connections.
                list.push_back({{"id", s.id},
                                {"name", s.name},
                                {"ip", "127.0.0.1"},
                                {"port", o.refuse.count("game") ? state_.refusingPort
                                                                : state_.tcpPort},
                                {"state", s.state},
                                {"orders", s.orders},
                                {"sign", s.isNew ? 2 : 1},
                                {"isRecommend", s.recommended ? 1 : 0},
                                {"clientVer", o.clientVersion},
                                {"clientMiniVer", o.clientMiniVersion},
                                {"iosVer", o.clientVersion},
                                {"iosMiniVer", o.clientMiniVersion},
                                {"startTime", "2026-01-01 10:00:00"},
                                {"servicesUrl", base() + "/statistics"},
                                {"currentResourceVer", o.resVersion},
                                {"currentMainVer", o.mainVersion},
                                {"clientUpdateUrl",
                                 base() + "/files/client-{gameKey}-{platform}-{qdKey}-{version}.{suffix}"},
                                {"iosUpdateUrl", base() + "/files/client-{gameKey}-{qdKey}-{version}.ipa"}});
            }
            return json{
                {"serversList", list},
                {"resVer",
                 {{"baseUrl", base() + "/files/base.vdx"},
                  {"extendUrl", base() + "/files/extend.vdx"},
                  {"version", packageVersion},
                  {"pvr", md5s},
                  {"pvrtc4", md5s}}},
                // The client puts "<serverId>/" before the first brace.
                {"resourceCheckUrl", base() + "/resourceCheck/{resourceVer}/{format}"},
                {"rechargeChannelUrl", ""},
                {"gameNoticeUrl", base() + "/notice/content?id={id}"},
                {"gameNoticeListUrl", base() + "/notice/list?serverId={serverId}&qdCode={qdCode}"},
                {"servicesUrl", base() + "/statistics"},
                {"sdkVersion", 1},
                {"iosSdkVersion", 1},
                {"groupId", 1}};
        });
    });

    // Serves GET and POST alike: the parameters are read from the request target, never from a
    // POST body.
    auto bridge = [this, reply](const httplib::Request& req, httplib::Response& res) {
        reply("bridge", res, [this, &req] {
            const Options& o = state_.options;
            // Counted under its own name "bridgeCode", apart from the "bridge" faults in reply. It
            // answers before the parameters are looked at, so even a faulty request gets this
            // code.
            if (o.bridgeCode && state_.faultApplies("bridgeCode")) {
                json r = {{"code", *o.bridgeCode}};
                if (!o.bridgeMsg.empty()) r["msg"] = o.bridgeMsg;
                return r;
            }
            auto q = parseQuery(req.target, true);
            auto get = [&](const char* k) { return q.count(k) ? q[k] : std::string(); };
            std::string uid = get("uid"), sign = get("sign");
            int serverId = std::atoi(get("serverId").c_str());
            // serverId is tested as text, because atoi gives 0 both for a missing value and for
            // one that is not a number.
            if (uid.empty() || sign.empty() || get("serverId").empty())
                return json{{"code", 1}, {"msg", "认证参数缺失"}};
            if (get("gameKey") != o.gameKey) return json{{"code", 2}, {"msg", "游戏标识错误"}};
            // The sizes must be equal before sodium_memcmp, which reads sign.size() bytes from
            // both sides. The account sign holds for any uid; an SDK token is checked against the
            // uid it came with.
            bool accountSign = sign.size() == o.accountSign.size() &&
                               sodium_memcmp(sign.data(), o.accountSign.data(), sign.size()) == 0;
            if (!accountSign && !state_.sdkTokenValid(uid, sign))
                return json{{"code", 3}, {"msg", "账号验证失败"}};
            if (!state_.server(serverId)) return json{{"code", 4}, {"msg", "服务器不存在"}};
            std::string identity = state_.roles.identityOf(uid);
            // Taken once, so that the sign is granted for the same tstamp the reply carries. The
            // grant gets the uid as decoded, while the reply's name fields hold it encoded.
            int64_t tstamp = nowMillis();
            std::string encoded = YRGameHelper::urlEncode(uid);
            return json{{"code", 0},
                        {"serverId", serverId},
                        {"identityId", identity},
                        {"identityName", encoded},
                        {"userName", encoded},
                        {"tstamp", tstamp},
                        {"sign", state_.grant(uid, identity, tstamp)},
                        {"userId", "u" + identity}};
        });
    };
    server_->Post("/bridge/auth", bridge);
    server_->Get("/bridge/auth", bridge);

    auto noticeList = [this, reply](const httplib::Request& req, httplib::Response& res) {
        reply("noticeList", res, [this, &req] {
            auto q = parseQuery(req.target, true);
            // A missing serverId reads as "" and so as 0, which matches no row: the reply is an
            // empty array.
            int serverId = std::atoi(q["serverId"].c_str());
            // The validity window is set around the present, from an hour ago to a day ahead, so a
            // listed notice is current whenever it is asked for.
            int64_t now = nowMillis();
            json list = json::array();
            for (auto& n : notices()) {
                if (n.serverId != serverId) continue;
                if (n.onlyInMaintenance && !state_.options.maintenance) continue;
                list.push_back({{"id", n.id},
                                {"beginTime", now - 3600 * 1000},
                                {"endTime", now + 24 * 3600 * 1000},
                                {"noticeType", n.type}});
            }
            return list;
        });
    };
    server_->Post("/notice/list", noticeList);
    server_->Get("/notice/list", noticeList);

    auto noticeContent = [this, reply](const httplib::Request& req, httplib::Response& res) {
        reply("noticeContent", res, [this, &req] {
            auto q = parseQuery(req.target, true);
            int id = std::atoi(q["id"].c_str());
            for (auto& n : notices()) {
                if (n.id != id) continue;
                json r = {{"id", n.id},
                          {"noticeTitle", formEncode(n.title)},
                          {"noticeName", formEncode(n.name)},
                          {"content", formEncode(n.content)}};
                // Only an update notice names a version. stripNotice runs after this line so that
                // it can take out this key too.
                if (n.type == "1") r["version"] = "1.0.0.1";
                stripNotice(state_.options, r);
                return r;
            }
            // An unknown id gives an empty object with status 200, not an error.
            return json::object();
        });
    };
    server_->Post("/notice/content", noticeContent);
    server_->Get("/notice/content", noticeContent);

    // Statistics values are neither encoded nor decoded: they are kept as sent.
    auto statistics = [this, reply](const httplib::Request& req, httplib::Response& res) {
        reply("statistics", res, [this, &req] {
            auto q = parseQuery(req.target, false);
            json params = json::object();
            for (auto& [k, v] : q)
                if (k != "action") params[k] = v;
            // The action is kept beside the parameters, not among them; a request without one is
            // recorded with "".
            state_.recordStatistic({{"method", req.method},
                                    {"action", q.count("action") ? q["action"] : ""},
                                    {"params", params}});
            // The install statistic's reply is read as a notice list: an empty one.
            return json::array();
        });
    };
    server_->Post("/statistics", statistics);
    server_->Get("/statistics", statistics);
    // The two records routes do not go through reply, so delays and faults leave them alone and
    // what was recorded can still be read during a fault run.
    server_->Get("/statistics/records", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(state_.statistics().dump(), "application/json; charset=utf-8");
    });
    server_->Get("/clientInfo/records", [this](const httplib::Request&, httplib::Response& res) {
        // The texts are the client's bytes: any that are not UTF-8 show as U+FFFD.
        res.set_content(state_.clientInfos().dump(-1, ' ', false, json::error_handler_t::replace),
                        "application/json; charset=utf-8");
    });

    server_->Get("/sdk/login", [this, reply](const httplib::Request& req, httplib::Response& res) {
        reply("sdk", res, [this, &req] {
            const Options& o = state_.options;
            auto q = parseQuery(req.target, true);
            std::string account = q["account"];
            if (account.empty()) return json{{"code", 1}, {"msg", "账号为空"}};
            if (q["gameKey"] != o.gameKey) return json{{"code", 2}, {"msg", "游戏标识错误"}};
            std::string enc = YRGameHelper::urlEncode(account);
            // Built as a query string with the names the bridge reads: uid, sign and gameKey. The
            // serverId is not in it and has to be added by the client. The token is made for the
            // plain account, which is what the bridge has again after decoding uid.
            std::string auth = "uid=" + enc + "&userName=" + enc +
                               "&sign=" + state_.sdkToken(account) + "&tstamp=0&gameKey=" +
                               YRGameHelper::urlEncode(o.gameKey);
            return json{{"code", 0}, {"authData", auth}, {"sdkUserName", account}};
        });
    });

    // Update list: /resourceCheck/<serverId>/<from version or miniVerUpdate>/<format>.
    server_->Get(R"(/resourceCheck/(\d+)/([^/]+)/([^/]+))",
                 [this, reply, base](const httplib::Request& req, httplib::Response& res) {
        const Options& o = state_.options;
        // Only the version part selects entries; the server id and the format are matched but do
        // not change the list.
        std::string from = req.matches[2];
        json entries = json::array();
        if (!o.updateListPath.empty()) {
            // Read on each request, so edits to the list count at once. Parsing runs without
            // exceptions: a missing or broken file gives a value that is no array, and the list
            // stays empty.
            std::ifstream in(o.updateListPath, std::ios::binary);
            json all = json::parse(in, nullptr, false);
            if (all.is_array())
                for (auto& e : all)
                    if (e.is_object() && e.value("version", "").size() > 0 &&
                        (from == "miniVerUpdate" || newer(e.value("version", ""), from)))
                        entries.push_back(e);
        }
        // From the lowest version there is always a list (maybe empty): the whole packages come
        // with it.
        if (entries.empty() && from != "miniVerUpdate" && !o.httpStatus.count("updateList") &&
            !o.malformed.count("updateList")) {
            // This answer goes round reply, so the delay has to be applied here as well. The
            // condition above leaves status and malformed faults to reply.
            if (o.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.delayMs));
            res.set_content("null", "application/json");  // no update list
            return;
        }
        reply("updateList", res, [&] {
            return json{{"resUrlPath", base() + "/files/patch_[resVer]_[format]"},
                        {"resUpdate", entries}};
        });
    });

    // Decided once, at construction: without --files there is no /files/ route, and such requests
    // get httplib's own 404.
    if (!o.filesDir.empty()) filesRoute();
}

// /files/<name>: GET (and HEAD, through the GET route) of one plain file name of --files, with
// its Content-Length; the faults answer a status, change a byte or hold the rate down.
void DevHttp::filesRoute() {
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        const Options& o = state_.options;
        // The route's pattern lets no slash through, so the name cannot lead into a subfolder;
        // ".." is refused below, even inside a longer name.
        std::string name = req.matches[1];
        std::string path = o.filesDir + "/" + name;
        int fd =
            name.find("..") != std::string::npos ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // A folder can be opened for reading too, hence the test for a regular file. The
        // descriptor has no owner yet and must be closed by hand on this path.
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd >= 0) ::close(fd);
            res.status = 404;
            return;
        }
        // The bytes are read as they are sent (a HEAD reads none), so a large file costs no
        // memory and no time before its first byte.
        auto file = std::shared_ptr<int>(new int(fd), [](int* f) {
            ::close(*f);
            delete f;
        });
        bool faulted = (o.httpStatus.count("files") || o.corruptFiles || o.filesRate > 0 ||
                        o.cutFiles) &&
                       state_.faultApplies("files");
        if (auto it = o.httpStatus.find("files"); faulted && it != o.httpStatus.end()) {
            // Leaving here drops the only handle, which closes the descriptor.
            res.status = it->second;
            return;
        }
        size_t size = static_cast<size_t>(st.st_size);
        bool corrupt = faulted && o.corruptFiles && size > 0;
        int64_t rate = faulted ? o.filesRate : 0;
        // Without the cut fault cutAt equals the size, so the limit below never bites early.
        size_t cutAt = faulted && o.cutFiles ? size / 2 : size;
        // The provider is called after this handler has returned. Its copy of the shared handle
        // keeps the descriptor open until the provider itself is destroyed.
        res.set_content_provider(
            size, "application/octet-stream",
            [file, size, corrupt, rate, cutAt](size_t offset, size_t length,
                                               httplib::DataSink& sink) {
                // The full size has already been announced, so stopping at half leaves the client
                // short: of 10 bytes it gets the first 5.
                if (offset >= cutAt) return false;  // the connection closes mid-body
                length = std::min(length, cutAt - offset);
                size_t n = std::min<size_t>(length, 1 << 20);
                if (rate > 0) {
                    // Sends about a tenth of a second's worth at a time, after waiting as long as
                    // it should take. At 50000 bytes a second that is 5000 bytes every 100 ms; at
                    // 5 it is one byte every 200 ms.
                    n = std::min<size_t>(n, static_cast<size_t>(std::max<int64_t>(1, rate / 10)));
                    std::this_thread::sleep_for(std::chrono::milliseconds(
                        std::max<int64_t>(1, static_cast<int64_t>(n) * 1000 / rate)));
                }
                std::string chunk(n, '\0');
                ssize_t got = ::pread(*file, chunk.data(), n, static_cast<off_t>(offset));
                // Nothing left to read although bytes are due, as when the file shrank after
                // fstat: the promised length cannot be met, so the transfer is given up.
                if (got <= 0) return false;
                // A short read is fine: httplib calls again from the offset reached.
                chunk.resize(static_cast<size_t>(got));
                // The changed byte is placed by its position in the whole file, so it is the same
                // one however the chunks fall. In a 10-byte file it is byte 5, which is chunk[1]
                // when the chunk starts at 4. XOR with a nonzero value is sure to change it.
                size_t middle = size / 2;
                if (corrupt && middle >= offset && middle < offset + chunk.size())
                    chunk[middle - offset] ^= 0x5a;
                return sink.write(chunk.data(), chunk.size());
            });
    };
    server_->Get(R"(/files/([A-Za-z0-9._-]+))", serve);
}

}  // namespace devserver
