#include "engine/platform/http.h"

#include "engine/platform/files.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace ng::platform {
namespace {

constexpr const char* kFileScheme = "file://";

#ifndef __EMSCRIPTEN__
// Workers may make their first requests together: call_once holds the others back until the setup
// has finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
#endif

// Turns %XX into the byte it names, so "a%20b" becomes "a b". A percent sign without two hex
// digits after it, as in "50%", is copied as it stands, and so is a plus sign.
std::string PercentDecode(const std::string& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && std::isxdigit(static_cast<unsigned char>(in[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
            out += static_cast<char>(std::strtol(in.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

HttpResponse ReadFileUrl(const std::string& url, size_t maxBytes) {
    HttpResponse r;
    std::string path = url.substr(std::char_traits<char>::length(kFileScheme));
    // Cuts 9 characters, "localhost" without its slash, so "localhost/tmp/a" becomes the absolute
    // path "/tmp/a".
    if (path.rfind("localhost/", 0) == 0) path = path.substr(9);
    path = PercentDecode(path);
    // Regular files only, opened without blocking (a fifo would hold the worker, and with it the
    // exit, forever) and read no further than one byte past the cap.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadAllBytes(path, bytes, &error, maxBytes)) {
        r.error = url + ": " + error;
        return r;
    }
    r.ok = true;
    r.status = 200;
    r.body.assign(bytes.begin(), bytes.end());
    return r;
}

#ifdef __EMSCRIPTEN__
// A page cannot block on the network: its transfers go through HttpGetAsync (http_fetch.h).
HttpResponse Perform(const std::string& url, const std::string*, const std::string&, double, size_t,
                     const std::atomic<bool>*) {
    HttpResponse r;
    r.error = url + ": a page fetches only asynchronously";
    return r;
}
#else
// What the callbacks share with Perform. libcurl runs them inside curl_easy_perform, on the same
// thread, so only `cancel`, which another thread may set, has to be atomic.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    long retryAfter = -1;
    const std::atomic<bool>* cancel = nullptr;
};

// Checks the cap before appending, so the body never passes maxBytes: with a cap of 100 and 90
// bytes held, a chunk of 10 is kept and one of 11 stops the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// libcurl passes one header line per call without a terminating null, hence the copy.
// "Retry-After: 120" gives 120; the date form starts with no number, so strtol consumes nothing
// and retryAfter stays -1. Any return value other than n would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    const std::string name = "retry-after:";
    if (line.size() > name.size()) {
        std::string head = line.substr(0, name.size());
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == name) {
            char* end = nullptr;
            const long v = std::strtol(line.c_str() + name.size(), &end, 10);
            // A server may ask for any wait; no caller needs more than a day, and a clamp keeps the
            // time arithmetic that follows far from overflowing.
            if (end != line.c_str() + name.size() && v >= 0)
                t->retryAfter = std::min(v, kMaxRetryAfterSeconds);
        }
    }
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (t->cancel && t->cancel->load()) ? 1 : 0;
}

// One transfer over http or https; a GET when postBody is null.
HttpResponse Perform(const std::string& url, const std::string* postBody, const std::string& contentType,
                     double timeoutSeconds, size_t maxBytes, const std::atomic<bool>* cancel) {
    HttpResponse r;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        r.error = url + ": unsupported address (http, https or file only)";
        return r;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = url + ": cannot start the HTTP client";
        return r;
    }
    Transfer t;
    t.maxBytes = maxBytes;
    t.cancel = cancel;
    // 2.5 seconds become 2500 ms; zero or less becomes 0, which libcurl takes as no overall time
    // limit.
    const long timeoutMs = timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds * 1000.0) : 0;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required off the main thread
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // libcurl calls OnProgress only while NOPROGRESS is 0; without this line *cancel would go
    // unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_slist* headers = nullptr;
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so the body must outlive curl_easy_perform.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        headers = curl_slist_append(headers, ("Content-Type: " + contentType).c_str());
        headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    const CURLcode code = curl_easy_perform(curl);
    // Must come before the cleanup, which frees the handle that holds the status.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    r.retryAfterSeconds = t.retryAfter;

    // tooLarge is tested first because stopping in OnBody also yields a libcurl error code, and
    // the message would otherwise speak of a failed write. This branch and the next two drop the
    // body received so far.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = url + ": larger than " + std::to_string(maxBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        r.error = url + ": cancelled";
    } else if (code != CURLE_OK) {
        r.error = url + ": " + curl_easy_strerror(code);
    } else if (r.status < 200 || r.status >= 300) {
        r.error = url + ": HTTP status " + std::to_string(r.status);
        r.body = std::move(t.body);  // an error page may explain; ok stays false
        return r;
    } else {
        r.ok = true;
        r.body = std::move(t.body);
    }
    return r;
}

#endif

}  // namespace

HttpResponse HttpGet(const std::string& url, double timeoutSeconds, size_t maxBytes,
                     const std::atomic<bool>* cancel) {
    if (url.rfind(kFileScheme, 0) == 0) return ReadFileUrl(url, maxBytes);
    return Perform(url, nullptr, {}, timeoutSeconds, maxBytes, cancel);
}

HttpResponse HttpPost(const std::string& url, const std::string& body, const std::string& contentType,
                      double timeoutSeconds, size_t maxBytes, const std::atomic<bool>* cancel) {
    return Perform(url, &body, contentType, timeoutSeconds, maxBytes, cancel);
}

}  // namespace ng::platform
