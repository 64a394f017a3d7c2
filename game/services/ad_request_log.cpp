/*
 * Keeps a bounded in-memory list of ad requests: Begin appends a record and returns its id, and
 * Finish uses that id to replace the result.
 */
#include "game/services/ad_request_log.h"

namespace {
std::deque<AdRequestRecord>& Records() {
    static std::deque<AdRequestRecord> records;
    return records;
}
uint64_t& NextId() {
    static uint64_t next = 1;
    return next;
}
}  // namespace

uint64_t AdRequestLog::Begin(const std::string& kind, const std::string& placement,
                             const std::string& result) {
    auto& r = Records();
    // Ids keep counting after Clear, so an old id cannot match a newer record.
    r.push_back({NextId()++, kind, placement, result});
    while (r.size() > kKept) r.pop_front();
    return r.back().id;
}

void AdRequestLog::Finish(uint64_t id, const std::string& result) {
    for (AdRequestRecord& rec : Records())
        if (rec.id == id) rec.result = result;
}

const std::deque<AdRequestRecord>& AdRequestLog::Last() {
    return Records();
}

void AdRequestLog::Clear() {
    Records().clear();
}
