#pragma once

// The notices of the login (the notice list of the chosen server and its texts).
class NotifyManager {
public:
    // Set while a resource update runs for the server being entered.
    void setBagUpdate(bool flag) { bagUpdate_ = flag; }
    bool isBagUpdate() const { return bagUpdate_; }

private:
    bool bagUpdate_ = false;
};
