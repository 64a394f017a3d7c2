/*
 * Keeps analytics events on disk and, given an endpoint, posts them in batches. EventLogFile
 * appends events as JSON lines and rotates by size. BatchUploader queues events in memory, writes
 * them as batch files to an outbox folder and sends those oldest first, deleting a file once the
 * server has taken it. Natively a worker thread runs this loop; on the web a timer and transfer
 * callbacks do the work. mutex_ guards the queue and is released around file and network work, so
 * functions that lock it themselves must be called without it.
 */
#include "game/services/analytics_service.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/http.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/http_fetch.h"
#include "engine/platform/web_page.h"
#endif

namespace fs = std::filesystem;

namespace Vexlo::Analytics {

// ---- EventLogFile ----

EventLogFile::EventLogFile(std::string path, size_t maxBytes, int keepOld)
    : path_(std::move(path)), maxBytes_(maxBytes), keepOld_(std::max(keepOld, 0)) {}

void EventLogFile::RotateIfNeeded(size_t incoming) {
    std::error_code ec;
    // The size is read from disk once, to count what an earlier run left, and then tracked in
    // size_; a file that is not there yet counts as 0.
    if (!sizeKnown_) {
        const auto s = fs::file_size(path_, ec);
        size_ = ec ? 0 : static_cast<size_t>(s);
        sizeKnown_ = true;
    }
    // An empty file is not rotated, so a line longer than maxBytes_ still gets written. With a
    // limit of 1048576, a size of 1048500 and a line of 100 bytes make 1048600, and the file
    // rotates first.
    if (size_ == 0 || size_ + incoming <= maxBytes_) return;
    // path.N is the oldest; each file moves one place back, the live one becomes path.1.
    if (keepOld_ == 0) {
        fs::remove(path_, ec);
    } else {
        fs::remove(path_ + "." + std::to_string(keepOld_), ec);
        // Runs from the oldest down so that each target name is already free: with keepOld_ 3,
        // path.3 is removed, then path.2 becomes path.3 and path.1 becomes path.2.
        for (int i = keepOld_ - 1; i >= 1; --i) {
            fs::rename(path_ + "." + std::to_string(i), path_ + "." + std::to_string(i + 1), ec);
        }
        fs::rename(path_, path_ + ".1", ec);
    }
    size_ = 0;
}

void EventLogFile::Append(const nlohmann::json& event) {
    // Compact output escapes line breaks inside strings, so an event stays on one line. The
    // replace handler substitutes invalid UTF-8, where the default one would throw.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    RotateIfNeeded(line.size());
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
        // fclose writes out what is still buffered, so a full disk may show only here. It stands
        // before the && so that the file is closed after a short write too.
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok) {
        size_ += line.size();
        return;
    }
    if (!reportedFailure_) {
        ng::log::Warning("analytics: cannot write the event log " + path_ + "; events are not kept");
        reportedFailure_ = true;
    }
}

// ---- BatchUploader ----

namespace {

using Clock = std::chrono::steady_clock;

// Takes only finished batches: a file still being written ends in .tmp and is passed over. A
// missing or unreadable folder gives an empty list.
std::vector<fs::path> OutboxFiles(const std::string& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());  // names start with the time they were written
    return files;
}

// Writes beside the target and renames at the end, so OutboxFiles never lists a half-written
// batch. The inner block closes the stream before the rename, and the flush brings buffered write
// errors out before the check.
bool WriteFileAtomically(const fs::path& path, const std::string& text) {
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

// The cap is tested before each chunk, so the text can pass it by up to one chunk: with a cap of
// 10000, a large file yields 16384 bytes. A file that cannot be opened gives "".
std::string ReadWholeFile(const fs::path& path, size_t cap) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char chunk[8192];
    while (in && text.size() <= cap) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    return text;
}

// The server took the batch once it answered 2xx, even when its answer was then cut off (too
// large or too slow): sending the batch again would deliver its events twice.
bool Delivered(const ng::platform::HttpResponse& r) {
    return r.ok || (r.status >= 200 && r.status < 300);
}

// Parsing without exceptions turns broken text into a discarded value, which is not an object and
// so counts 0. The senders take 0 to mean that the batch is unusable and delete it.
size_t CountEvents(const std::string& batch) {
    const auto doc = nlohmann::json::parse(batch, nullptr, false);
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) return 0;
    return doc["events"].size();
}

}  // namespace

bool BatchUploader::IsAllowedUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

BatchUploader::BatchUploader(Options options) : options_(std::move(options)) {
    urlAllowed_ = IsAllowedUrl(options_.url);
    if (!urlAllowed_) {
        ng::log::Warning("analytics: endpoint " + options_.url +
                         " is not an http or https address; events wait in the outbox");
    }
    std::error_code ec;
    fs::create_directories(options_.outboxDir, ec);
    // Batches left by earlier runs are counted too, since they are sent like new ones.
    stats_.outboxBatches = OutboxFiles(options_.outboxDir).size();
#ifdef __EMSCRIPTEN__
    pageTimer_ = ng::platform::web::RunRepeating(options_.flushSeconds, [this] { PageTick(); });
#else
    // Started last, because the worker uses the options, the address check and the counters set
    // above.
    worker_ = std::thread([this] { Run(); });
#endif
}

BatchUploader::~BatchUploader() {
#ifdef __EMSCRIPTEN__
    // Whatever is queued waits in the outbox for the next visit; a transfer in flight is dropped.
    ng::platform::web::StopRepeating(pageTimer_);
    // The completion callback holds this object's pointer, so the transfer is cancelled before the
    // members go.
    ng::platform::CancelHttp(pageTransfer_);
    {
        std::unique_lock lock(mutex_);
        SpoolQueued(lock);
    }
    return;
#endif
    {
        std::unique_lock lock(mutex_);
        // Set under the mutex so that the worker cannot test stop_, miss the notification and then
        // go to sleep.
        stop_ = true;
        wake_.notify_all();
        // One last bounded try to deliver; whatever is left waits in the outbox for the next run.
        finishedCv_.wait_for(lock, std::chrono::duration<double>(kExitBudgetSeconds),
                             [this] { return finished_; });
    }
    // Past the time limit this cancels the transfer in flight and ends the SendWaiting loop, so
    // the join below does not wait for a slow server or a long outbox.
    abort_ = true;
    if (worker_.joinable()) worker_.join();
}

void BatchUploader::Enqueue(nlohmann::json event) {
    {
        std::lock_guard lock(mutex_);
        // A full queue gives up its oldest event for the new one, which bounds memory when
        // spooling falls behind.
        if (queue_.size() >= options_.maxQueuedEvents) {
            queue_.pop_front();
            // The count is tested before it grows, so drops 1, 1001, 2001 and so on are logged.
            if (stats_.droppedEvents++ % 1000 == 0) {
                ng::log::Warning("analytics: upload queue full, dropping the oldest events");
            }
        }
        queue_.push_back(std::move(event));
        // Less than a full batch does not wake the worker; it waits for the next timed flush.
        if (queue_.size() < options_.eventsPerBatch) return;
    }
    wake_.notify_one();
}

BatchUploader::Stats BatchUploader::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

// Called with the lock held; writes every queued event into outbox batches (unlocking for the IO).
void BatchUploader::SpoolQueued(std::unique_lock<std::mutex>& lock) {
    // 120 queued events at 50 a batch become files of 50, 50 and 20. Events that arrive while the
    // lock is released for a write are picked up by the outer loop.
    while (!queue_.empty()) {
        nlohmann::json events = nlohmann::json::array();
        while (!queue_.empty() && events.size() < options_.eventsPerBatch) {
            events.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        char stamp[32];
        // The zero-padded fixed width makes name order equal time order: 999 becomes
        // 000000000000999 and sorts before 000000000001000.
        std::snprintf(stamp, sizeof stamp, "%015lld", static_cast<long long>(now));
        const std::string id =
            std::string(stamp) + "-" + options_.session + "-" + std::to_string(++batchSeq_);
        // The id is stored inside the batch as well, so a batch that is sent again after a failure
        // carries the same id.
        const nlohmann::json batch = {{"batch", id}, {"events", std::move(events)}};
        const std::string text = batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        lock.unlock();
        const bool written = WriteFileAtomically(fs::path(options_.outboxDir) / (id + ".json"), text);
        if (!written) ng::log::Warning("analytics: cannot write batch " + id + " to " + options_.outboxDir);
        lock.lock();
        if (written) ++stats_.outboxBatches;
    }
    // EnforceCap locks mutex_ itself, which would deadlock if it were still held here. The caller
    // gets the lock back afterwards.
    lock.unlock();
    EnforceCap();
    lock.lock();
}

void BatchUploader::EnforceCap() {
    std::vector<fs::path> files = OutboxFiles(options_.outboxDir);
    std::vector<uintmax_t> sizes;
    uintmax_t total = 0;
    std::error_code ec;
    for (const auto& f : files) {
        const auto s = fs::file_size(f, ec);
        sizes.push_back(ec ? 0 : s);
        total += sizes.back();
    }
    size_t i = 0;
    // Drops from the oldest until the rest fits, but keeps the newest file even if it alone is
    // over the cap. With a 4 MB cap, files of 3, 1 and 1 MB lose only the first.
    while (total > options_.outboxMaxBytes && i + 1 < files.size()) {
        const size_t events = CountEvents(ReadWholeFile(files[i], options_.outboxMaxBytes));
        fs::remove(files[i], ec);
        total -= sizes[i];
        ng::log::Warning("analytics: outbox over " + std::to_string(options_.outboxMaxBytes) +
                         " bytes, dropped the oldest batch " + files[i].stem().string() + " (" +
                         std::to_string(events) + " events)");
        std::lock_guard lock(mutex_);
        ++stats_.droppedBatches;
        // The counter is unsigned, so the test keeps it from wrapping below zero.
        if (stats_.outboxBatches) --stats_.outboxBatches;
        ++i;
    }
}

// Sends the oldest waiting batch; true when the outbox is empty or the batch was taken.
bool BatchUploader::SendOldest() {
    const std::vector<fs::path> files = OutboxFiles(options_.outboxDir);
    if (files.empty()) return true;
    const fs::path& file = files.front();
    const std::string text = ReadWholeFile(file, options_.outboxMaxBytes);
    const size_t events = CountEvents(text);
    std::error_code ec;
    if (events == 0) {
        // A damaged batch (cut short by a crash, say) can never be sent; keep the rest flowing.
        ng::log::Warning("analytics: dropping unreadable batch " + file.string());
        fs::remove(file, ec);
        return true;
    }
    // Runs without the mutex, so Enqueue does not wait on the network; setting abort_ cancels the
    // transfer.
    const ng::platform::HttpResponse r = ng::platform::HttpPost(
        options_.url, text, "application/json", options_.timeoutSeconds, options_.maxAnswerBytes, &abort_);
    if (!Delivered(r)) {
        std::lock_guard lock(mutex_);
        if (stats_.failedAttempts++ % 20 == 0)
            ng::log::Info("analytics: upload failed, will retry: " + r.error);
        return false;
    }
    // Removed only after delivery: a game that ends during the transfer leaves the file for the
    // next run.
    fs::remove(file, ec);
    std::lock_guard lock(mutex_);
    ++stats_.sentBatches;
    stats_.sentEvents += events;
    if (stats_.outboxBatches) --stats_.outboxBatches;
    return true;
}

// Sends waiting batches while the server takes them; false at the first failure.
bool BatchUploader::SendWaiting() {
    // The limit of 64 lets Run get back to spooling new events during a long backlog. Reaching it
    // still returns true, and Run then comes back at once if batches are left.
    for (int n = 0; n < 64 && !abort_; ++n) {
        if (OutboxFiles(options_.outboxDir).empty()) return true;
        if (!SendOldest()) return false;
    }
    return true;
}

#ifdef __EMSCRIPTEN__
void BatchUploader::PageTick() {
    {
        std::unique_lock lock(mutex_);
        SpoolQueued(lock);
    }
    // A nonzero pageTransfer_ means that a transfer is in flight; starting another would send the
    // same oldest file twice.
    if (urlAllowed_ && pageTransfer_ == 0 && Clock::now() >= pageNextAttempt_) PageSendOldest();
}

void BatchUploader::PageSendOldest() {
    const std::vector<fs::path> files = OutboxFiles(options_.outboxDir);
    if (files.empty()) return;
    const fs::path file = files.front();
    const std::string text = ReadWholeFile(file, options_.outboxMaxBytes);
    const size_t events = CountEvents(text);
    std::error_code ec;
    if (events == 0) {
        ng::log::Warning("analytics: dropping unreadable batch " + file.string());
        fs::remove(file, ec);
        ng::platform::web::RunSoon([this] { PageSendOldest(); });
        return;
    }
    // Returns before the answer is in, so the callback keeps its own copies of the path and the
    // event count.
    pageTransfer_ = ng::platform::HttpPostAsync(
        options_.url, text, "application/json", options_.timeoutSeconds, options_.maxAnswerBytes,
        [this, file, events](ng::platform::HttpResponse r) {
            // Cleared first, because PageSendOldest at the end of this callback may store the
            // handle of the next transfer here.
            pageTransfer_ = 0;
            if (!Delivered(r)) {
                if (stats_.failedAttempts++ % 20 == 0)
                    ng::log::Info("analytics: upload failed, will retry: " + r.error);
                pageBackoff_ = pageBackoff_ <= 0 ? options_.firstBackoffSeconds
                                                 : std::min(pageBackoff_ * 2, options_.maxBackoffSeconds);
                // PageTick compares this time at each tick, so a retry starts at the first tick
                // after the back-off ends.
                pageNextAttempt_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(pageBackoff_));
                return;
            }
            std::error_code removed;
            fs::remove(file, removed);
            ++stats_.sentBatches;
            stats_.sentEvents += events;
            if (stats_.outboxBatches) --stats_.outboxBatches;
            pageBackoff_ = 0;
            PageSendOldest();  // the server takes them: the next at once
        });
}
#endif

void BatchUploader::Run() {
    const auto flushEvery =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.flushSeconds));
    double backoff = 0.0;
    Clock::time_point nextAttempt = Clock::now();
    Clock::time_point nextFlush = Clock::now() + flushEvery;
    std::unique_lock lock(mutex_);
    while (true) {
        // With a refused address nextAttempt never moves on from the start time; counting it here
        // would make the wait return at once and the loop spin.
        const auto deadline = urlAllowed_ ? std::min(nextFlush, nextAttempt) : nextFlush;
        // The wait releases the mutex. The condition is also tested before sleeping, so a batch
        // that filled up during a send is handled without delay.
        wake_.wait_until(lock, deadline,
                         [&] { return stop_.load() || queue_.size() >= options_.eventsPerBatch; });
        if (stop_ || queue_.size() >= options_.eventsPerBatch || Clock::now() >= nextFlush) {
            SpoolQueued(lock);
            nextFlush = Clock::now() + flushEvery;
        }
        if (stop_) {
            // A server that is failing is not tried again on the way out.
            if (urlAllowed_ && backoff <= 0) {
                lock.unlock();
                // The lock is released because SendOldest takes it for the counters. The result
                // does not matter here: what is not sent stays in the outbox.
                SendWaiting();
                lock.lock();
            }
            break;
        }
        if (!urlAllowed_ || Clock::now() < nextAttempt) continue;
        lock.unlock();
        const bool ok = SendWaiting();
        lock.lock();
        if (!ok) {
            // With the default settings failures in a row wait 1, 2, 4, 8, 16 and 32 seconds, then
            // 60, as 64 is over the maximum.
            backoff = backoff <= 0 ? options_.firstBackoffSeconds
                                   : std::min(backoff * 2, options_.maxBackoffSeconds);
            nextAttempt = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(backoff));
        } else {
            backoff = 0;
            // With an empty outbox the next try waits for the flush time; with batches left it
            // follows at once.
            nextAttempt = OutboxFiles(options_.outboxDir).empty() ? nextFlush : Clock::now();
        }
    }
    // The lock is held again here, as the destructor reads finished_ under it.
    finished_ = true;
    finishedCv_.notify_all();
}

}  // namespace Vexlo::Analytics
