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
    for (auto& b : it->second)
        if (b.handle == fn && b.fn) {
            b.fn.reset();  // a tombstone until no message is being delivered
            dirty_ = true;
        }
    compact();
}

void YRPriorityNotificationCenter::compact() {
    if (depth_ > 0 || !dirty_) return;
    dirty_ = false;
    for (auto it = observers_.begin(); it != observers_.end();) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [](const Binding& b) { return !b.fn; }),
                   list.end());
        it = list.empty() ? observers_.erase(it) : std::next(it);
    }
}

size_t YRPriorityNotificationCenter::postMessage(iBinaryReader& reader, bool* overran) {
    if (overran) *overran = false;
    auto it = observers_.find(reader.messageId());
    if (it == observers_.end()) return 0;
    // Observers may add or remove bindings while they run: nothing is erased while a message is
    // being delivered (removed ones become empty and are skipped), and ones added now wait for
    // the next message.
    ++depth_;
    auto& list = it->second;
    const size_t n = list.size();
    size_t called = 0;
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Observer> fn = list[i].fn;  // kept alive if it removes itself
        if (!fn || !*fn) continue;
        reader.rewind();
        (*fn)(reader);
        if (overran && reader.failed()) *overran = true;
        ++called;
    }
    --depth_;
    compact();
    return called;
}

size_t YRPriorityNotificationCenter::observerCount(int messageId) const {
    auto it = observers_.find(messageId);
    if (it == observers_.end()) return 0;
    return size_t(std::count_if(it->second.begin(), it->second.end(),
                                [](const Binding& b) { return b.fn != nullptr; }));
}

void YRPriorityNotificationCenter::removeAllObservers() {
    for (auto& [id, list] : observers_)
        for (auto& b : list) b.fn.reset();
    dirty_ = true;
    compact();
}
