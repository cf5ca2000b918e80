#pragma once
#include <functional>
#include <string>

// The system's entry: what the native host runs once when the client starts.
namespace Entry {

// Registration points for start-up steps whose owners build them elsewhere. A hook that is not
// set skips its step (with a log line where the step matters).
struct Hooks {
    // Script runtime: switch the just-in-time compiler off; tune the collector (pause, step
    // multiplier, percent); seed its random generator; its version text.
    std::function<void()> switchJitOff;
    std::function<void(int pause, int stepMul)> tuneCollector;
    std::function<void(unsigned seed)> seedRandom;
    std::function<std::string()> runtimeVersion;
    // Package version rules and the native package manager.
    std::function<bool()> needReadAppResources;
    std::function<bool()> needCopy;
    std::function<void()> loadVdx;
    std::function<void()> releaseLoadPackage;
    // init step 3: a new UIManager (stores itself in Instance), then its initAll.
    std::function<void()> createUIManager;
    // init step 6: PatchManager, DownloadManager, ResManager, in this order.
    std::function<void()> createPackageManagers;
    // main step 10: requestServerList of the login manager.
    std::function<void()> requestServerList;
};
// The hooks start-up uses (the script runtime's are set by default).
Hooks& hooks();
Hooks defaultHooks();

// Loading the entry: errors leaving engine callbacks go to __G__TRACKBACK__; the login texts (neutral ones from texts/login_words_neutral.json through
// the file search paths), _DEBUG_EXTEND = false, the nil-child guard, then main() under the
// protected call whose handler is __G__TRACKBACK__. False when start-up raised an error.
bool run();
// Errors that leave engine callbacks and the frame loop's passes go to __G__TRACKBACK__.
void installErrorHandler();

// The start-up order, step by step (run() calls main, main calls init).
void main();
void init();

// Tests: forget every object start-up made (event system, managers, scenes, login world).
void resetForTests();

}  // namespace Entry
