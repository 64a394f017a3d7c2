/*
 * Routes attribution events and currency earnings to TrackingManager once it is initialised, and
 * otherwise falls back to a log line or a general event.
 */
#include "game/services/analytics_log.h"

#include "engine/core/log.h"
#include "game/services/tracking_manager.h"

using Vexlo::Analytics::TrackingManager;

namespace {
// Exists is asked first, so Instance is not reached without a manager.
TrackingManager* Front() {
    return TrackingManager::Exists() && TrackingManager::Instance()->IsInited() ? TrackingManager::Instance()
                                                                                : nullptr;
}
}  // namespace

void LogAttributionEvent(const std::string& name) {
    if (TrackingManager* t = Front()) {
        t->TrackLimitedEvent(name);
        return;
    }
    ng::log::Info("attribution: " + name);
}

void ReportCurrencyEarn(const std::string& currency, int64_t amount, const std::string& placement) {
    if (TrackingManager* t = Front()) {
        if (currency == "coin") t->TrackCoinEarn(static_cast<int>(amount), placement);
        if (currency == "diamond") t->TrackDiamondEarn(static_cast<int>(amount), placement);
        return;
    }
    // The event name is built from the currency: 5 "coin" from "victory" gives coin_earn with
    // value=5 and placement=victory.
    LogAnalyticsEvent(currency + "_earn", {{"value", std::to_string(amount)}, {"placement", placement}});
}
