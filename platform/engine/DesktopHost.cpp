/*
 * Runs the engine on a desktop, in an SDL window or offscreen. runDesktopHost picks a renderer,
 * wires the frame loop to events, signals and the main-thread queue, calls entry, loops until a
 * quit is requested and then takes everything down in order. Timers on the director's scheduler
 * serve the optional screenshot and timed quit, and the screenshot's outcome decides the return
 * value.
 */
#include "platform/engine/DesktopHost.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <memory>

#include "platform/engine/Director.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/StartupGate.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/WindowRenderer.h"

namespace yr {
namespace {

// Set only while runDesktopHost has a live loop, so the signal handler can reach it.
FrameLoop* g_loop = nullptr;

extern "C" void onQuitSignal(int) {
    if (g_loop) g_loop->requestQuit();
}

// Window events: mouse to touch 0 (design coordinates, y up), keys to the text input.
void pumpWindowEvents(FrameLoop& loop, bool& pressed) {
    SDL_Event e;
    Size win = Director::getInstance().getWinSize();
    // SDL counts y downwards from the top: in a window 640 high, mouse y 100 becomes 540.
    auto point = [&](int x, int y) { return Vec2(float(x), win.height - float(y)); };
    auto& touches = Director::getInstance().touchDispatcher();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                loop.requestQuit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // pressed pairs the phases: a second press is ignored, and moves or a release
                // count only after a press, so the dispatcher gets complete touches.
                if (e.button.button == SDL_BUTTON_LEFT && !pressed) {
                    pressed = true;
                    touches.touchBegan(0, point(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (pressed) touches.touchMoved(0, point(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pressed) {
                    pressed = false;
                    touches.touchEnded(0, point(e.button.x, e.button.y));
                }
                break;
            case SDL_TEXTINPUT:
                // The hooks may be empty while nothing takes text, so each is tested before its
                // call.
                if (hostTextInput().text) hostTextInput().text(e.text.text);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_BACKSPACE && hostTextInput().backspace)
                    hostTextInput().backspace();
                if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                    hostTextInput().enter)
                    hostTextInput().enter();
                break;
            case SDL_WINDOWEVENT:
                // The window's content may be lost when it was covered, so a new frame is asked
                // for even if the scene did not change.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Director::getInstance().markDirty();
                break;
            default:
                break;
        }
    }
}

}  // namespace

HostTextInput& hostTextInput() {
    static HostTextInput t;
    return t;
}

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

int runDesktopHost(const HostOptions& options, const std::function<void()>& entry,
                   const std::function<void()>& shutdown) {
    Director& director = Director::getInstance();
    Size win = director.getWinSize();
    const int w = int(win.width), h = int(win.height);
    ShaderCache::getInstance();  // the grey program is there from the start

    // A missing display forces offscreen drawing even if a window was wanted; a window that fails
    // to open ends up there too. Only when the offscreen renderer also fails does the function
    // return 1.
    bool headless = options.headless || !displayAvailable();
    std::unique_ptr<SdlRenderer> renderer;
    bool videoUp = false;
    if (!headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            videoUp = true;
            renderer = WindowRenderer::create("login-client", w, h);
        } else {
            log(std::string("window: no video: ") + SDL_GetError());
        }
        if (!renderer) {
            log("window: cannot open one, drawing offscreen instead");
            headless = true;
        }
    }
    if (!renderer) renderer = OffscreenRenderer::create(w, h);
    if (!renderer) {
        log("[ERROR] login-client: no renderer could be made");
        return 1;
    }
    log(std::string("login-client: ") + (headless ? "headless (offscreen)" : "window") + " " +
        std::to_string(w) + "x" + std::to_string(h));

    FrameLoop loop(renderer.get(), 60);
    g_loop = &loop;
    std::signal(SIGINT, onQuitSignal);
    std::signal(SIGTERM, onQuitSignal);
    bool pressed = false;
    // Offscreen there are no window events to pump, so a run ends by signal, timer or a quit
    // requested elsewhere.
    if (!headless) {
        loop.setEventPump([&] { pumpWindowEvents(loop, pressed); });
        loop.setIdleCapMicros(16'000);  // window events are noticed within a frame
        SDL_StartTextInput();
    }
    director.setRenderer(renderer.get());
    // What can wait for the first frame starts once it is shown and the loop goes on.
    StartupGate::close();
    loop.setWaiter([&loop](int64_t us) {
        // Tested on every wait, so the gate opens at the first wait after a frame was drawn.
        if (loop.framesDrawn() > 0) StartupGate::open();
        MainThreadQueue::instance().waitFor(us);
    });

    // Renderer, loop and waiter are in place by now, so entry may build scenes and schedule work;
    // nothing is drawn until loop.run.
    entry();

    bool shotFailed = false, shotTaken = false;
    Scheduler& sched = director.scheduler();
    if (!options.screenshotPath.empty()) {
        sched.scheduleOnce(
            [&] {
                // The order matters: request the picture, mark the frame dirty so that it is
                // drawn, then look at the result in a closure that runs after the draw.
                renderer->requestScreenshot(options.screenshotPath);
                director.markDirty();  // this pass draws the frame and writes it
                // Checked after the draw, on the next pass.
                MainThreadQueue::instance().post([&] {
                    shotTaken = true;
                    if (renderer->lastScreenshotOk()) {
                        log("login-client: screenshot written: " + options.screenshotPath);
                    } else {
                        shotFailed = true;
                    }
                });
            },
            float(options.screenshotAfter));
    }
    // Zero asks for a quit as soon as the timer can fire; a negative value means no timed quit.
    if (options.quitAfter >= 0)
        sched.scheduleOnce([&] { loop.requestQuit(); }, float(options.quitAfter));

    loop.run();
    // A screenshot due in the same pass as the quit is still reported.
    MainThreadQueue::instance().drain();
    if (shutdown) shutdown();

    // Cleared before the default signal actions return, so a signal in between finds no loop and
    // does nothing.
    g_loop = nullptr;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // The director lets go of its scene and renderer pointer before the renderer is destroyed, and
    // SDL video stops last because a window renderer depends on it.
    director.reset();
    director.setRenderer(nullptr);
    renderer.reset();
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // shotTaken stays false if the loop ended before the check ran, for example with
    // screenshotAfter 5 and quitAfter 2; that counts as a failure as well.
    if (!options.screenshotPath.empty() && !shotTaken) {
        log("[ERROR] login-client: quit before the screenshot was due: " +
            options.screenshotPath);
        return 1;
    }
    if (shotFailed) {
        log("[ERROR] login-client: screenshot not written: " + options.screenshotPath);
        return 1;
    }
    return 0;
}

}  // namespace yr
