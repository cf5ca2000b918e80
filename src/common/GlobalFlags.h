#pragma once
#include <string>

// Process-wide build flags, set by start-up; the main game scripts see the same values.
namespace Flags {

inline bool isSdkLogin = true;
inline bool _NEED_LOG = false;
inline bool _DEBUG_MODE = false;
inline bool _DEBUG_EXTEND = false;
// Never set: every level counts as having its packages.
inline bool _DEMBUG_NO_EXTEND = false;
// Desktop download test values, set only by debug_download().
inline bool _d_download = false;
inline std::string _d_curVer;
inline std::string _d_hotVer;
inline int _d_mainVer = 0;

// The developer switch for testing downloads on the desktop; start-up never calls it.
inline void debug_download() {
    _d_download = true;
    _d_curVer = "0.1.0.0";
    _d_hotVer = "0.1.1.0";
    _d_mainVer = 1;
    _DEBUG_EXTEND = true;
}

// Back to the values the entry module starts with (a new run in tests).
inline void resetAll() {
    isSdkLogin = true;
    _NEED_LOG = _DEBUG_MODE = _DEBUG_EXTEND = _DEMBUG_NO_EXTEND = _d_download = false;
    _d_curVer.clear();
    _d_hotVer.clear();
    _d_mainVer = 0;
}

}  // namespace Flags
