#pragma once
// The last ad requests the facade handled, newest last, for the dump and for tests: the kind
// ("banner", "interstitial", "rewarded", "app_open", "review"), the placement's name and the
// result. A request still waiting for its back end reads "pending" until the answer arrives.
// Process-wide, main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

struct AdRequestRecord {
    uint64_t id = 0;
    std::string kind;
    std::string placement;
    std::string result;
};

class AdRequestLog {
  public:
    static constexpr size_t kKept = 16;
    static constexpr const char* kPending = "pending";

    // Adds a request and returns its id (for Finish).
    static uint64_t Begin(const std::string& kind, const std::string& placement,
                          const std::string& result = kPending);
    // Sets the result of a request still kept; an id already dropped is ignored.
    static void Finish(uint64_t id, const std::string& result);
    static const std::deque<AdRequestRecord>& Last();
    static void Clear();
};
