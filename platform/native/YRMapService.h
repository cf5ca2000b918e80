#pragma once
#include <memory>

// The native game map that receives the game scene's touches (map coordinates: origin top
// left). The main game installs its map; until then a map that ignores every touch.
class YRMap {
public:
    virtual ~YRMap() = default;
    virtual void injectTouchBegin(float /*x*/, float /*y*/) {}
    virtual void injectTouchEnd(float /*x*/, float /*y*/) {}
};

class YRMapService {
public:
    static YRMapService* instance();
    // Never null.
    YRMap* getShareMap() { return map_ ? map_.get() : &none_; }
    // nullptr restores the map that ignores touches.
    void setShareMap(std::shared_ptr<YRMap> map) { map_ = std::move(map); }

private:
    YRMapService() = default;
    std::shared_ptr<YRMap> map_;
    YRMap none_;
};
