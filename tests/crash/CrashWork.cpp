// Runs one durable work of the client through its own managers, with a kill point armed:
//   crash_work <copy|download|merge|defaults> <root> <count|step|byte> <at>
// <root> holds key.pub (the package key as hex), app/ (the shipped packages), storage/ (the
// storage folder), items (download: "url md5 name" per line). "count" runs the work to its end
// and writes the steps and bytes it took to <root>/counts. Exit 0: the work finished; 1: it
// failed (the reason on stderr); killed by SIGKILL: the kill point was reached.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/CrashPoint.h"
#include "platform/engine/Director.h"
#include "platform/engine/FileUtils.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/UserDefault.h"
#include "platform/native/YRDownload.h"
#include "platform/native/YRGameConfig.h"
#include "platform/native/YRGameHelper.h"
#include "platform/native/YRPackageManager.h"
#include "src/VdxUtils.h"
#include "src/object/res/DownloadManager.h"
#include "src/object/res/PatchManager.h"
#include "src/object/res/ResManager.h"
#include "tests/crash/CrashWorkData.h"

namespace {

namespace fs = std::filesystem;

// Set once in main before a work runs; the works build their paths from it.
std::string root;

// Exit code 1 lets the caller tell a failed work from one ended by the kill signal.
[[noreturn]] void failWith(const std::string& why) {
    std::cerr << "crash_work: " << why << "\n";
    std::exit(1);
}

// A file that cannot be opened reads as an empty text.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs frames until done() holds; the workers' completions arrive through the main queue.
void pumpUntil(const std::function<bool()>& done, const char* what) {
    // The condition is tested before waiting, so one that already holds costs no frame. The limit
    // on rounds turns a completion that never arrives into a reported failure instead of a hang.
    for (int i = 0; i < 20000; ++i) {
        if (done()) return;
        yr::MainThreadQueue::instance().waitFor(5000);
        yr::Director::getInstance().advance(1.0 / 60);
    }
    failWith(std::string("gave up waiting for ") + what);
}

void firstRunCopy() {
    yr::FileUtils::getInstance().setResourceRoot(root + "/app");
    ResManager res{ResManager::Services{}};
    // The outer optional says whether the callback has come, the inner one is the outcome it
    // brought, which may be empty. An empty outcome is not a failure here; the version check below
    // still has to hold.
    std::optional<std::optional<ResManager::CopyOutcome>> got;
    res.resourceInit([&](std::optional<ResManager::CopyOutcome> out) { got = out; });
    pumpUntil([&] { return got.has_value(); }, "the copy");
    if (*got && (*got)->error != VdxUtils::CopyError::Success)
        failWith("copy ended with " + std::to_string((*got)->error));
    if (res.loadVdx() != VdxUtils::getAppResVersion())
        failWith("the base package in place is not the shipped one");
}

void download() {
    ResManager res{ResManager::Services{}};
    DownloadManager dm;
    std::istringstream items(readText(root + "/items"));
    // Fields are split at white space, so none may contain a blank; reading stops at the first
    // incomplete triple.
    for (std::string url, md5, name; items >> url >> md5 >> name;)
        res.patchUrlList.push_back({url, md5, name, true});
    bool complete = false;
    std::string error;
    res.startDownload([&](int code, int64_t whole, const std::string& text, double) {
        if (code == yr::kOnComplete) complete = true;
        if (code == yr::kOnError) error = "download error " + std::to_string(whole) + " " + text;
    });
    pumpUntil([&] { return complete || !error.empty(); }, "the download");
    if (!error.empty()) failWith(error);
    std::optional<DownloadManager::MoveResult> moved;
    dm.moveDownloadedFile([&](DownloadManager::MoveResult r) { moved = std::move(r); });
    // The result alone does not end the wait: dm must also have let go of its downloader before
    // the packages are reloaded.
    pumpUntil([&] { return moved.has_value() && !dm.downloader(); }, "the move");
    if (!moved->ok) failWith("moving the packages into place failed");
    res.reloadVdx(moved->moved);
}

void merge() {
    ResManager res{ResManager::Services{}};
    PatchManager patches;
    // Comes before the patch test, so the stored packages are loaded even when a restart finds the
    // patch already gone.
    res.loadVdx();
    // The patch is removed once merged: without it, this step has nothing left to do.
    if (!fs::exists(root + "/storage/" + crashdata::kPatchName)) return;
    bool ended = false;
    std::string error;
    patches.registerCallBack([&](int event, int code, int64_t, int64_t) {
        // Errors are only collected, as the success event alone ends the wait. They are reported
        // after the tidy-up, so that step runs in either case.
        if (event == yr::eOnError) error += "merge error " + std::to_string(code) + "; ";
        if (event == yr::eOnSuccess) ended = true;
    });
    patches.startPatch({crashdata::kPatchItem});
    pumpUntil([&] { return ended; }, "the merge");
    bool done = false;
    patches.complete([&] { done = true; });
    pumpUntil([&] { return done; }, "the tidy-up");
    if (!error.empty()) failWith(error);
}

void userDefaults() {
    auto& store = yr::UserDefault::getInstance();
    store.setStorePath(root + "/storage/" + crashdata::kDefaultsName);
    // Clears the keys of both the old and the new set first, so a restart reaches the same values
    // whichever of the two files the kill left behind.
    crashdata::putDefaults(store, crashdata::newDefaults());
    if (!store.flush()) failWith("flush failed");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) failWith("usage: crash_work <work> <root> <count|step|byte> <at>");
    std::string work = argv[1], unit = argv[3];
    root = argv[2];
    int64_t at = std::atoll(argv[4]);

    GameConfigData config;
    config.dataDir = root + "/storage";
    YRGameConfig::getInstance()->setData(config);
    yr::YRPackageManager::Instance()->setStoragePath(root + "/storage");
    // Trailing white space, such as the newline after the hex digits, is cut off before the key is
    // used. The cast is needed because isspace is undefined for negative values.
    std::string key = readText(root + "/key.pub");
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
    if (!yr::YRPackageManager::Instance()->setPublicKeyHex(key)) failWith("no package key");
    yr::ManualClock clock;
    // The director is given the address of a local, so it is taken back before main returns.
    // failWith leaves through std::exit, which does not destroy main's locals.
    yr::Director::getInstance().setClock(&clock);

    // Armed last, after the set-up and right before the work. With "count" the position is 0
    // whatever the last argument says.
    yr::crashpoint::arm(unit == "byte" ? yr::crashpoint::Unit::Byte : yr::crashpoint::Unit::Step,
                        unit == "count" ? 0 : at);
    const std::pair<const char*, void (*)()> works[] = {{"copy", firstRunCopy},
                                                        {"download", download},
                                                        {"merge", merge},
                                                        {"defaults", userDefaults}};
    bool known = false;
    for (const auto& [name, fn] : works)
        if (work == name) {
            known = true;
            fn();
        }
    if (!known) failWith("no work " + work);
    // File work may go on in the background after the callbacks have come; it has to end before
    // the counts are read.
    YRGameHelper::waitForFileWork();
    auto counts = yr::crashpoint::counts();
    std::ofstream(root + "/counts") << counts.steps << " " << counts.bytes << "\n";
    yr::Director::getInstance().setClock(nullptr);
    return 0;
}
