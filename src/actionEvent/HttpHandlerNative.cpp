// The default registration of the HTTP reply dispatcher with the native HTTP tool.
#include "platform/native/HttpTools.h"
#include "src/actionEvent/HttpHandler.h"

HttpHandler::HttpHandler()
    : HttpHandler([](std::function<void(int, const std::string&, const std::string&)> cb) {
          if (HttpTools* tools = HttpTools::getInstance()) tools->setReplyCallback(std::move(cb));
      }) {}
