/*
 * Hands HTTP requests to the tool in use and answers those it cannot hand over. The tool's replies
 * and the failure replies made here both end in one stored callback. Registration hooks up just
 * the tool current at that moment, so a replacement getter must be set first.
 */
#include "src/HttpToolsSend.h"

#include "platform/engine/Director.h"
#include "platform/engine/Log.h"
#include "src/common/GameError.h"

namespace {

HttpTools::ReplyCallback& replyCallback() {
    static HttpTools::ReplyCallback cb;
    return cb;
}

HttpToolGetter& toolGetter() {
    static HttpToolGetter g;
    return g;
}

HttpTools* currentTool() { return toolGetter() ? toolGetter()() : HttpTools::getInstance(); }

// The tag is captured by value because the job outlives this call. The stored callback is looked
// up when the job runs, so a caller never gets its failure reply inside HttpToolsSend.
void deliverFailureNextFrame(const std::string& tag) {
    yr::Director::getInstance().scheduler().scheduleOnce(
        [tag] {
            if (auto& cb = replyCallback()) protectedCall([&] { cb(HttpTools::kNoReply, tag, ""); });
        },
        0);
}

}  // namespace

void registerHttpReplyCallback(HttpTools::ReplyCallback cb) {
    replyCallback() = cb;
    if (HttpTools* tool = currentTool()) {
        tool->setReplyCallback([](int status, const std::string& tag, const std::string& body) {
            if (auto& f = replyCallback()) protectedCall([&] { f(status, tag, body); });
        });
    }
}

void setHttpToolGetter(HttpToolGetter getter) { toolGetter() = std::move(getter); }

void HttpToolsSend(const yr::Value& url, int method, const std::string& tag, const char* userData,
                   size_t length) {
    if (tag == "setIosPay") return;
    HttpTools* tool = url.isString() ? currentTool() : nullptr;
    if (!tool) {
        yr::log(" HttpToolsSend tag=" + tag + (url.isString() ? " dropped: no HTTP tool"
                                                              : " dropped: url is not a text"));
        deliverFailureNextFrame(tag);
        return;
    }
    const std::string& u = url.asString();
    // The query stays out of the log: "a/b?x=1" is logged as "a/b". Without a '?' the whole URL is
    // logged.
    yr::log(" HttpToolsSend tag=" + tag + " url=" + u.substr(0, u.find('?')));
    tool->send(u, method, tag, userData, length);
}
