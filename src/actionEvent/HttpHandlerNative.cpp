// The default registration of the HTTP reply dispatcher with the native HTTP tool.
#include "platform/native/HttpTools.h"
#include "src/HttpToolsSend.h"
#include "src/actionEvent/HttpHandler.h"

HttpHandler::HttpHandler()
    : HttpHandler([](std::function<void(int, const std::string&, const std::string&)> cb) {
          // Also keeps the callback for requests that never reach the tool (their failure reply).
          registerHttpReplyCallback(std::move(cb));
      }) {}
