#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/native/BinaryStream.h"

// Delivers each incoming game message to the observers bound to its message id, on the main
// thread, one message at a time, in arrival order (YRGameSimulator feeds it).
class YRPriorityNotificationCenter {
public:
    using Observer = std::function<void(iBinaryReader&)>;
    // Names one binding; removeObserver takes it in place of the function (functions cannot be
    // compared in C++).
    using ObserverHandle = uint64_t;

    static YRPriorityNotificationCenter* sharedPriorityNotificationCenter();

    // From now on fn is called once for every incoming message with this id, with a reader at the
    // start of the body. Observers of one id are called in the order they were added.
    ObserverHandle addObserver(int messageId, Observer fn);
    // The function comes first here, the reverse of addObserver. Safe inside an observer.
    void removeObserver(ObserverHandle fn, int messageId);

    // Calls every observer of the reader's message id; each one gets the reader rewound to the
    // start of the body. Returns how many were called; *overran is set when one of them read
    // past the end of the body.
    size_t postMessage(iBinaryReader& reader, bool* overran = nullptr);

    size_t observerCount(int messageId) const;
    // Tests: forget every binding.
    void removeAllObservers();

private:
    struct Binding {
        ObserverHandle handle;
        std::shared_ptr<Observer> fn;
    };
    void compact();
    std::unordered_map<int, std::vector<Binding>> observers_;
    ObserverHandle next_ = 1;
    int depth_ = 0;      // messages being delivered (observers may post nested ones)
    bool dirty_ = false;  // removed bindings wait to be erased
};
