#pragma once
#include <memory>
#include <utility>

// Base of the UI objects that call out to code which may hide, release or replace them (a box
// closed by its own button, a menu hidden by its own item). callOut keeps the object alive
// across the call and tells afterwards whether anyone but the callouts in progress still holds
// it; only then may the caller touch the object again. An object that a callout disowned is
// destroyed when the outermost callout on it has returned.
class CalloutTarget : public std::enable_shared_from_this<CalloutTarget> {
  public:
    CalloutTarget(const CalloutTarget&) = delete;
    CalloutTarget& operator=(const CalloutTarget&) = delete;

    // Holds the object for as long as it lives. An object not owned through a shared pointer
    // cannot be held; it is then only watched through its alive token.
    class KeepAlive {
      public:
        explicit KeepAlive(CalloutTarget& target);
        ~KeepAlive();
        KeepAlive(const KeepAlive&) = delete;
        KeepAlive& operator=(const KeepAlive&) = delete;
        // Someone besides the holds in progress still owns the object.
        bool stillOwned() const;

      private:
        CalloutTarget& target_;
        std::shared_ptr<CalloutTarget> keep_;
        std::weak_ptr<bool> alive_;
    };

    // Runs fn with the object held; true when the object is still owned afterwards. On false
    // the object may be gone as soon as callOut returns: the caller returns without touching it.
    template <class F>
    bool callOut(F&& fn) {
        KeepAlive hold(*this);
        std::forward<F>(fn)();
        return hold.stillOwned();
    }

  protected:
    CalloutTarget() = default;
    ~CalloutTarget() = default;
    // Expires as the object is destroyed (for callbacks held by nodes).
    std::weak_ptr<bool> aliveToken() const { return alive_; }
    // Called first by a destructor: callbacks fired while the object comes apart see it dead.
    void expireAliveToken() { alive_.reset(); }

  private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    long holds_ = 0;  // KeepAlives holding the object now
};
