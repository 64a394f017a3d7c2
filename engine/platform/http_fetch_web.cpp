/*
 * Runs a page's transfers without blocking and hands each answer to its callback through a table
 * of pending transfers keyed by id. Start files the callback, then either passes the request to
 * JavaScript, which answers through ng_http_done, or prepares a file answer or refusal and queues
 * it for a later turn. Both ways end in Deliver. An id missing from the table means cancelled or
 * finished, and answers for it are dropped. The table has no lock, so all of this belongs on one
 * thread.
 */
#include "engine/platform/http_fetch.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace ng::platform {
namespace {

struct Pending {
    std::string url;
    size_t maxBytes = 0;
    HttpDone done;
};

std::map<int, Pending>& Transfers() {
    static std::map<int, Pending> transfers;
    return transfers;
}

int NextId() {
    static int id = 0;
    return ++id;
}

}  // namespace
}  // namespace ng::platform

// web/library.js: the transfer in JavaScript; ng_http_done reports back.
extern "C" void ng_http_start(int id, const char* method, const char* url, const char* body, int bodyLength,
                              const char* type, double timeoutMs, double maxBytes);
extern "C" void ng_http_cancel(int id);

namespace ng::platform {
namespace {

// The callback is moved out and its entry erased before it runs, so it may start or cancel
// transfers itself, and a second answer for the same id finds nothing.
void Deliver(int id, HttpResponse r) {
    auto it = Transfers().find(id);
    if (it == Transfers().end()) return;
    HttpDone done = std::move(it->second.done);
    Transfers().erase(it);
    if (done) done(std::move(r));
}

bool IsHttp(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

int Start(const char* method, const std::string& url, const std::string* body, const std::string& type,
          double timeoutSeconds, size_t maxBytes, HttpDone done) {
    const int id = NextId();
    // The entry must exist before the request goes out, because ng_http_done looks up the id.
    Transfers()[id] = Pending{url, maxBytes, std::move(done)};
    if (!IsHttp(url)) {
        // Files (and refusals) answer on the next turn of the page, like a transfer would.
        HttpResponse r = body ? HttpResponse{} : HttpGet(url, timeoutSeconds, maxBytes);
        if (body) r.error = url + ": unsupported address (http or https only)";
        // emscripten_async_call takes a plain function and one pointer, so id and answer travel in
        // a heap box. The lambda owns the box and frees it even when the transfer was cancelled
        // meanwhile.
        auto* boxed = new std::pair<int, HttpResponse>(id, std::move(r));
        emscripten_async_call(
            [](void* p) {
                std::unique_ptr<std::pair<int, HttpResponse>> own(
                    static_cast<std::pair<int, HttpResponse>*>(p));
                Deliver(own->first, std::move(own->second));
            },
            boxed, 0);
        return id;
    }
    // A length of -1 marks a request without a body, while an empty POST body passes 0.
    ng_http_start(id, method, url.c_str(), body ? body->data() : nullptr,
                  body ? static_cast<int>(body->size()) : -1, type.c_str(),
                  timeoutSeconds > 0 ? timeoutSeconds * 1000.0 : 0.0, static_cast<double>(maxBytes));
    return id;
}

}  // namespace

int HttpGetAsync(const std::string& url, double timeoutSeconds, size_t maxBytes, HttpDone done) {
    return Start("GET", url, nullptr, {}, timeoutSeconds, maxBytes, std::move(done));
}

int HttpPostAsync(const std::string& url, const std::string& body, const std::string& contentType,
                  double timeoutSeconds, size_t maxBytes, HttpDone done) {
    return Start("POST", url, &body, contentType, timeoutSeconds, maxBytes, std::move(done));
}

void CancelHttp(int id) {
    // Erasing the entry is what silences `done`, even if an answer is already on its way.
    if (!Transfers().erase(id)) return;
    ng_http_cancel(id);
}

}  // namespace ng::platform

extern "C" EMSCRIPTEN_KEEPALIVE void ng_http_done(int id, int status, const char* bytes, int length,
                                                  const char* error, int retryAfter) {
    using namespace ng::platform;
    auto it = Transfers().find(id);
    if (it == Transfers().end()) return;
    HttpResponse r;
    r.status = status;
    r.retryAfterSeconds = retryAfter < 0 ? -1 : std::min<long>(retryAfter, kMaxRetryAfterSeconds);
    // Refers into the table entry, so it may be used only until Deliver erases that entry.
    const std::string& url = it->second.url;
    const std::string why = error ? error : "";
    // "larger" is a fixed word for passing the cap, reworded here to match HttpGet's message;
    // other words are shown as they come, with the status reset to 0.
    if (why == "larger") {
        r.error = url + ": larger than " + std::to_string(it->second.maxBytes) + " bytes";
    } else if (!why.empty()) {
        r.error = url + ": " + why;
        r.status = 0;
    } else if (status < 200 || status >= 300) {
        r.error = url + ": HTTP status " + std::to_string(status);
        r.body.assign(bytes, static_cast<size_t>(length));  // an error page may explain; ok stays false
    } else {
        r.ok = true;
        r.body.assign(bytes, static_cast<size_t>(length));
    }
    Deliver(id, std::move(r));
}
