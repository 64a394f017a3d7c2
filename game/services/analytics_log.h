#pragma once
// The one place the ads facade and the result screens report to analytics and attribution: every
// call goes to the analytics front (TrackingManager) when it runs, and is an info log line
// ("analytics: <name> k=v ...") otherwise. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

using AnalyticsPairs = std::initializer_list<std::pair<std::string, std::string>>;

// General list (defined with the analytics front).
void LogAnalyticsEvent(const std::string& name, AnalyticsPairs params = {});
// Attribution list only.
void LogAttributionEvent(const std::string& name);

// A currency earn ("coin" or "diamond") with where it came from ("victory", "reward_ads").
void ReportCurrencyEarn(const std::string& currency, int64_t amount, const std::string& placement);
