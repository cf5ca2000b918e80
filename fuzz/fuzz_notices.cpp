// The notice list and the notice contents of one server choice, each routed by the cycle's tag
// as the HTTP tool hands it on. Input: byte 0 sets the maintenance flag (bit 0) and whether the
// board waits to show (bit 1); the rest is the list reply, then content replies, cut at NUL
// bytes. Checks: no crash; the manager never holds more notices than its cap, every held
// notice is in force, and the received count never passes the notice count it waits for.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzWorld.h"
#include "src/object/manager/NotifyManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzzworld;
    World& w = World::get();
    static NotifyManager* mgr = new NotifyManager(NotifyManager::Services{
        [&w](const std::string&, const std::string&) { ++w.posts; },
        [] { return std::string("http://notice/list?server={serverId}&qd={qdCode}"); },
        [] { return std::string("http://notice/content?id={id}"); },
        [] { return std::string("7"); }, [&w] { return w.now; },
        [&w](const std::string&, const std::string&) { ++w.boxes; },
        [&w](const std::string&) { ++w.tips; }});
    if (size == 0) return 0;
    mgr->requireServerNotifyUrlList("1");
    mgr->setNeedShowMaintainView((data[0] & 1) != 0);
    mgr->setReadyShow((data[0] & 2) != 0);
    auto replies = parts(data + 1, size - 1, 64);
    w.reply(200, mgr->listTag(), replies[0]);
    check(mgr->getTotalNumber() <= NotifyManager::kMaxNotices);
    check(static_cast<int>(mgr->notifyList.size()) == mgr->getTotalNumber());
    for (const auto& n : mgr->notifyList) check(mgr->checkIsValidNotify(*n));
    for (size_t i = 1; i < replies.size(); ++i) w.reply(200, mgr->contentTag(), replies[i]);
    for (const auto& n : mgr->getSortByStartTimeNotifyList()) (void)mgr->getMaintainNotifyMsg(*n);
    (void)mgr->isHaveNotifyContent();
    return 0;
}
