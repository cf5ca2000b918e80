#include "src/common/ExitService.h"

#include <cstdlib>

#include "platform/engine/Log.h"

namespace {
std::function<void(int)>& sink() {
    static std::function<void(int)> fn = [](int status) { std::exit(status); };
    return fn;
}
}  // namespace

namespace ExitService {
void exitApp(int status) {
    yr::log("exit " + std::to_string(status));
    if (sink()) sink()(status);
}
std::function<void(int)> setSink(std::function<void(int)> s) {
    auto old = std::move(sink());
    sink() = std::move(s);
    return old;
}
}  // namespace ExitService
