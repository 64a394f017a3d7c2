/*
 * Gives HTTP client tests a real socket to talk to, with answers scripted by the test. The
 * constructor has the socket bound and listening before it starts the thread, so Url can be used
 * at once. The thread then takes a connection, reads the request, asks the responder for a reply,
 * sends it and closes. Its waits for input are cut into short polls so that it soon notices the
 * stop flag, which is shared between the threads as an atomic, like the request counter.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: answers every request with what `respond` returns
// (status, extra header lines, body), or, with `stream`, sends endless body bytes until the client
// hangs up. Serves one connection at a time on its own thread; stops in the destructor.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace ngtest {

class LocalHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string headers;  // "Name: value\r\n" lines
        std::string body;
        bool stream = false;  // ignore body, send bytes forever
        bool silent = false;  // accept and never answer
    };
    using Responder = std::function<Reply(const std::string& request)>;

    // The responder runs on the server's thread, so what it captures by reference must outlive the
    // server and be fit for use from another thread.
    explicit LocalHttpServer(Responder respond) : respond_(std::move(respond)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so servers in parallel tests do not collide;
        // getsockname below finds out which one it chose.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket is ready and the members declared after thread_, such as
        // stop_, are initialised.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        // The thread must have ended before the socket is closed, or Serve could still be polling
        // a descriptor that is no longer its own.
        thread_.join();
        ::close(listen_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path = "/config.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }

  private:
    // Waits at most 50 ms. A hang-up also counts as readable, and the recv that follows then
    // reports it by returning 0 or less.
    bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 50) > 0;
    }
    void Serve() {
        while (!stop_) {
            if (!Readable(listen_)) continue;
            int c = ::accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[4096];
            // Reading ends at the blank line after the headers, when the client hangs up, or after
            // 50 ms without data, so a request has to arrive without longer pauses.
            while (!stop_ && request.find("\r\n\r\n") == std::string::npos && Readable(c)) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // A POST's body follows the headers; read it whole by its Content-Length.
            const size_t headerEnd = request.find("\r\n\r\n");
            const size_t length = ContentLength(request);
            // The 4 is the length of the blank-line marker: with the marker at 100 and a body of
            // 20 bytes, reading goes on up to 124. Body bytes that came along with the headers are
            // already counted.
            while (!stop_ && headerEnd != std::string::npos && request.size() < headerEnd + 4 + length &&
                   Readable(c)) {
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // Counted before the responder runs, so a request that is never answered shows up too
            // and a test can wait for it.
            ++requests_;
            Reply r = respond_(request);
            if (r.silent) {
                // Holds the connection open, dropping whatever else arrives, until the client
                // hangs up or the server stops.
                while (!stop_ && !(Readable(c) && ::recv(c, buf, sizeof buf, 0) <= 0)) {
                }
            } else if (r.stream) {
                Send(c, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
                // No Content-Length is sent, so the client cannot know the size in advance;
                // sending ends when the client closes or the server stops.
                std::string chunk(16384, ' ');
                while (!stop_ && Send(c, chunk)) {
                }
            } else {
                // The blank line follows the extra headers directly, so each of those needs its
                // own "\r\n".
                Send(c, "HTTP/1.1 " + std::to_string(r.status) +
                            " X\r\nContent-Length: " + std::to_string(r.body.size()) +
                            "\r\nConnection: close\r\n" + r.headers + "\r\n" + r.body);
            }
            ::close(c);
        }
    }
    static size_t ContentLength(const std::string& request) {
        const std::string name = "content-length:";
        // Header names may come in any case, hence the lowering. Only the part before the blank
        // line is searched, so body text cannot pass for the header.
        std::string lower = request.substr(0, request.find("\r\n\r\n"));
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const size_t at = lower.find(name);
        return at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + name.size(), nullptr, 10);
    }
    static bool Send(int fd, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // send may take only part of the data, so the loop goes on from there. MSG_NOSIGNAL
            // turns a client's hang-up into an error result instead of a signal that would end the
            // test process.
            ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    Responder respond_;
    int listen_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
};

}  // namespace ngtest
