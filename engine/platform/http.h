#pragma once
// A blocking HTTP GET (libcurl) for small documents, and "file://" addresses read from disk, so
// that offline runs and tests can point a service at a local file.
//
// Thread-safe: call it from worker threads, never from the main loop (it blocks for up to
// timeoutSeconds). Never throws. The response owns its body.
#include <atomic>
#include <cstddef>
#include <string>

namespace ng::platform {

constexpr long kMaxRetryAfterSeconds = 24 * 3600;

struct HttpResponse {
    bool ok = false;  // the whole body arrived and (for HTTP) the status is 2xx
    long status = 0;  // HTTP status; 200 for a file read; 0 when no response came
    std::string body;
    std::string error;            // one line when !ok, naming the address
    long retryAfterSeconds = -1;  // the server's Retry-After in seconds (at most a day), -1 when absent
};

// Fetches `url` (http, https or file). Fails, without keeping a partial body, when the body would
// exceed maxBytes (checked while receiving, so an endless stream stops at the cap), when the
// transfer takes longer than timeoutSeconds, or when *cancel becomes true (checked a few times a
// second while waiting). Redirects are followed between http and https only.
HttpResponse HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes,
                     const std::atomic<bool>* cancel = nullptr);

// POSTs `body` with the given content type to an http or https address (never a file). The answer
// is read under the same limits as HttpGet: at most maxBytes, within timeoutSeconds, stoppable
// through *cancel.
HttpResponse HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      double timeoutSeconds, size_t maxBytes, const std::atomic<bool>* cancel = nullptr);

}  // namespace ng::platform
