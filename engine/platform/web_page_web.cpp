/*
 * Connects the C++ game to the browser's event loop, timers and storage. RunFrameLoop stores two
 * callbacks in a static Loop, and the browser then calls OnFrame, which runs one frame, records
 * its time and shuts the loop down when the frame asks to stop. Timer tasks live on the heap or in
 * a static map until their callbacks fire. The exported C functions at the end let the page read
 * the recorded times and force an extra frame.
 */
#include "engine/platform/web_page.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log.h"

// web/library.js
extern "C" {
void ng_web_page_deps();  // keeps what SDL2's page code needs
char* ng_local_storage_get(const char* key);
int ng_local_storage_set(const char* key, const char* value);
void ng_page_call(const char* what, int value);
}

namespace ng::platform::web {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finish;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

bool g_firstFrameShown = false;

// How long each frame's work takes, for the page's measures (ng_web_frame_ms).
std::vector<float>& FrameTimes() {
    static std::vector<float> times;
    return times;
}

void OnFrame() {
    Loop& loop = TheLoop();
    const double began = emscripten_get_now();
    const bool more = loop.frame && loop.frame();
    // Capped at 1,048,576 entries (4 MiB of floats, nearly five hours at 60 fps); later times are
    // dropped until ng_web_frame_reset.
    if (FrameTimes().size() < (size_t{1} << 20))
        FrameTimes().push_back(static_cast<float>(emscripten_get_now() - began));
    if (!g_firstFrameShown) {
        g_firstFrameShown = true;
        ng_page_call("ngFirstFrame", 0);
    }
    if (more) return;
    emscripten_cancel_main_loop();
    // Emptied so that a later ng_web_visibility finds no frame to run.
    loop.frame = nullptr;
    // The exchange clears finish before calling it, so it cannot run twice even if it leads back
    // here.
    if (loop.finish) std::exchange(loop.finish, nullptr)();
}

}  // namespace

void RunFrameLoop(std::function<bool()> frame, std::function<void()> finish) {
    ng_web_page_deps();
    // Must be stored first, because the call below does not return.
    TheLoop() = Loop{std::move(frame), std::move(finish)};
    // 0 fps: the browser's display refresh; true: main does not go on past this call.
    emscripten_set_main_loop(OnFrame, 0, true);
}

void RunSoon(std::function<void()> task) {
    emscripten_async_call(
        [](void* p) {
            // Takes back ownership of the heap copy made below, so the task is freed once it has
            // run.
            std::unique_ptr<std::function<void()>> own(static_cast<std::function<void()>*>(p));
            (*own)();
        },
        new std::function<void()>(std::move(task)), 0);
}

namespace {
struct Repeat {
    long interval = 0;
    std::function<void()> task;
};
std::map<long, Repeat>& Repeating() {
    static std::map<long, Repeat> tasks;
    return tasks;
}
// The timer carries a key, not a pointer, so a call for an entry already erased finds nothing and
// returns.
void RunRepeated(void* key) {
    auto it = Repeating().find(static_cast<long>(reinterpret_cast<intptr_t>(key)));
    if (it == Repeating().end()) return;
    std::function<void()> task = it->second.task;  // the task may stop itself
    task();
}
}  // namespace

long RunRepeating(double seconds, std::function<void()> task) {
    static long keys = 0;
    // Ids count up from 1 and are not reused, so a stale id cannot stop a newer task.
    const long key = ++keys;
    // Seconds become milliseconds: 0.5 gives 500. The entry is in place before the first call,
    // since timers fire only after this code returns to the browser.
    Repeating()[key] = Repeat{emscripten_set_interval(RunRepeated, seconds * 1000.0,
                                                      reinterpret_cast<void*>(static_cast<intptr_t>(key))),
                              std::move(task)};
    return key;
}

void StopRepeating(long id) {
    auto it = Repeating().find(id);
    if (it == Repeating().end()) return;
    emscripten_clear_interval(it->second.interval);
    Repeating().erase(it);
}

void RunEnded(int exitCode) {
    // Requested before the page hears of the end, as whoever waits for the exit code may act on it
    // at once.
    PersistSaves();
    ng_page_call("ngRunEnded", exitCode);
}

void PersistSaves() {
    ng_page_call("ngPersistSaves", 0);
}

std::string LocalStorageGet(const std::string& key) {
    char* value = ng_local_storage_get(key.c_str());
    if (!value) return {};
    std::string out(value);
    // The text arrives in a malloc'd buffer that this side owns, so it is copied and then freed.
    std::free(value);
    return out;
}

void LocalStorageSet(const std::string& key, const std::string& value) {
    if (!ng_local_storage_set(key.c_str(), value.c_str()))
        log::Warning("local storage unavailable: " + key + " is kept for this visit only");
}

}  // namespace ng::platform::web

// The q-quantile (0..1) of the frame times since the last reset, in milliseconds; -1 with none.
extern "C" EMSCRIPTEN_KEEPALIVE double ng_web_frame_ms(double q) {
    // A copy, because nth_element reorders its input.
    std::vector<float> t = ng::platform::web::FrameTimes();
    if (t.empty()) return -1;
    // With 10 times, q 0.5 picks index 5, the sixth smallest; q 1 would give 10 and is held to 9,
    // the slowest.
    const size_t i = std::min(t.size() - 1, static_cast<size_t>(q * static_cast<double>(t.size())));
    std::nth_element(t.begin(), t.begin() + static_cast<long>(i), t.end());
    return t[i];
}

extern "C" EMSCRIPTEN_KEEPALIVE int ng_web_frame_count() {
    return static_cast<int>(ng::platform::web::FrameTimes().size());
}

extern "C" EMSCRIPTEN_KEEPALIVE void ng_web_frame_reset() {
    ng::platform::web::FrameTimes().clear();
}

// The page's tab was hidden or shown: a frame now takes the change in (hidden tabs get no frames).
extern "C" EMSCRIPTEN_KEEPALIVE void ng_web_visibility(int) {
    // The frame is empty before RunFrameLoop and after the last frame, so nothing runs then. A
    // frame run here is timed like the others and may end the loop.
    if (ng::platform::web::TheLoop().frame) ng::platform::web::OnFrame();
}
