#include "platform/native/YRPriorityNotificationCenter.h"

#include <algorithm>

YRPriorityNotificationCenter* YRPriorityNotificationCenter::sharedPriorityNotificationCenter() {
    static YRPriorityNotificationCenter center;
    return &center;
}

YRPriorityNotificationCenter::ObserverHandle YRPriorityNotificationCenter::addObserver(
    int messageId, Observer fn) {
    ObserverHandle h = next_++;
    observers_[messageId].push_back({h, std::make_shared<Observer>(std::move(fn))});
    return h;
}

void YRPriorityNotificationCenter::removeObserver(ObserverHandle fn, int messageId) {
    auto it = observers_.find(messageId);
    if (it == observers_.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [fn](const Binding& b) { return b.handle == fn; }),
               list.end());
    if (list.empty()) observers_.erase(it);
}

size_t YRPriorityNotificationCenter::postMessage(iBinaryReader& reader, bool* overran) {
    if (overran) *overran = false;
    auto it = observers_.find(reader.messageId());
    if (it == observers_.end()) return 0;
    // A snapshot: observers may add or remove bindings while they run. One removed before its
    // turn is not called; one added now waits for the next message.
    std::vector<Binding> snapshot = it->second;
    size_t called = 0;
    for (const Binding& b : snapshot) {
        auto cur = observers_.find(reader.messageId());
        if (cur == observers_.end()) break;
        bool bound = std::any_of(cur->second.begin(), cur->second.end(),
                                 [&](const Binding& x) { return x.handle == b.handle; });
        if (!bound || !*b.fn) continue;
        reader.rewind();
        (*b.fn)(reader);
        if (overran && reader.failed()) *overran = true;
        ++called;
    }
    return called;
}

size_t YRPriorityNotificationCenter::observerCount(int messageId) const {
    auto it = observers_.find(messageId);
    return it == observers_.end() ? 0 : it->second.size();
}

void YRPriorityNotificationCenter::removeAllObservers() { observers_.clear(); }
