#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/engine/Value.h"
#include "platform/native/HttpTools.h"

// The one HTTP reply callback of the system: registered here so that a request that never
// reaches the native tool still gets its failure reply. Also registers it with the tool.
void registerHttpReplyCallback(HttpTools::ReplyCallback cb);

// The only path by which an HTTP request leaves the system. Logs " HttpToolsSend tag=<tag>
// url=<url up to its first ?>" and sends through the native tool. The tag "setIosPay" is dropped
// silently. A request that cannot be sent (a URL that is not a text, no native tool) is logged
// with its tag and answered with status HttpTools::kNoReply and that tag on the next frame.
void HttpToolsSend(const yr::Value& url, int method, const std::string& tag,
                   const char* userData = nullptr, size_t length = 0);

// Where requests go; the native tool unless a test put something else in its place.
using HttpToolGetter = std::function<HttpTools*()>;
void setHttpToolGetter(HttpToolGetter getter);
