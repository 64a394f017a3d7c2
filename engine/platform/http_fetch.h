#pragma once
// Asynchronous HTTP for the browser page, which cannot block on the network: the browser's fetch
// under the same limits as HttpGet and HttpPost (the body is cut off at maxBytes while it arrives, a
// transfer past timeoutSeconds fails) and the same answers (ok, status, error naming the address,
// Retry-After). "file://" addresses are read from the page's file system. `done` runs on the main
// thread after the call has returned, never inside it. The WebAssembly build only.
#include <functional>
#include <string>

#include "engine/platform/http.h"

namespace ng::platform {

using HttpDone = std::function<void(HttpResponse)>;

// Starts a GET; returns an id for CancelHttp.
int HttpGetAsync(const std::string& url, double timeoutSeconds, size_t maxBytes, HttpDone done);

// Starts a POST of `body` with the given content type (http or https only).
int HttpPostAsync(const std::string& url, const std::string& body, const std::string& contentType,
                  double timeoutSeconds, size_t maxBytes, HttpDone done);

// Stops a transfer; its `done` is never called. An unknown or finished id is ignored.
void CancelHttp(int id);

}  // namespace ng::platform
