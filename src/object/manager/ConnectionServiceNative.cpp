// The default wiring of the connection service to the native TCP service (kept apart so that
// tests give their own).
#include "platform/native/YRGameSimulator.h"
#include "src/object/manager/ConnectionService.h"

ConnectionService::ConnectionService()
    : ConnectionService(Native{
          [] { YRGameSimulator::sharedGameSimulator()->enableTcpCommService(); },
          [](const std::string& ip, int port, std::function<void(int)> fn) {
              YRGameSimulator::sharedGameSimulator()->tcpConnect(ip, port, std::move(fn));
          },
          [] { YRGameSimulator::sharedGameSimulator()->tcpDisConnect(); },
          [] { return YRGameSimulator::sharedGameSimulator()->getPrevPackTime(); },
      }) {}
