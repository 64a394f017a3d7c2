/*
 * Turns the remote list text into games and brings their pictures from a queue back to the main
 * thread. OnUpdate waits for remote configuration and hands the text to LoadList, which fills the
 * game lists and queues pictures through Download. Worker, or PumpPageJobs in the page build,
 * turns entries of jobs_ into entries of done_; a later OnUpdate swaps these out and TakeDone
 * records the files. In the threaded build mutex_ guards jobs_, done_, pending_ and stop_, while
 * the game lists stay on the main thread and take no lock.
 */
#include "game/services/moregame_manager.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/http_fetch.h"
#endif

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/key_value_store.h"
#include "game/data/firebase_remote.h"
#include "game/services/picture_download.h"
#include "game/services/tracking_manager.h"

namespace {

// The type test comes before get, so a mismatch cannot throw: "Feature": 1 is a number, not a
// boolean, and leaves Feature false. A T other than bool is read as a string.
template <class T>
void Take(const nlohmann::json& o, const char* key, T& out) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->get<bool>();
    } else {
        if (it->is_string()) out = it->get<std::string>();
    }
}

// Desktop has no app store to ask, so no promoted game counts as installed.
bool IsAppInstalled(const std::string&) {
    return false;
}

bool IsHttp(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Hashing the address gives a plain number as the name, so no character of the address reaches the
// path. The ending suits JPEG sources too, because StorePicture writes PNG.
std::string FileFor(const std::string& url) {
    return ng::platform::DataFolder() + "/moregame/" + std::to_string(std::hash<std::string>{}(url)) + ".png";
}

}  // namespace

bool ParseMoregameInfors(const std::string& json, MoregameInfors& out, std::string& error) {
    // With exceptions switched off, bad text gives a discarded value, which is not an object and
    // fails the next test. There contains must run before the [] lookup, since [] on a const
    // document needs the key to exist.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object() || !doc.contains("Moregames") || !doc["Moregames"].is_array()) {
        error = "not a list of promoted games ({\"Moregames\": [...]})";
        return false;
    }
    // Filled aside and moved into out at the end, so a refused text leaves out untouched.
    MoregameInfors parsed;
    for (const auto& g : doc["Moregames"]) {
        if (!g.is_object()) continue;
        MoregameInfor m;
        Take(g, "GameName", m.GameName);
        Take(g, "IconLink", m.IconLink);
        Take(g, "GameLink", m.GameLink);
        Take(g, "FullLink", m.FullLink);
        Take(g, "FullPortraitLink", m.FullPortraitLink);
        Take(g, "AdjustLink", m.AdjustLink);
        Take(g, "Portrait", m.Portrait);
        Take(g, "Feature", m.Feature);
        parsed.Moregames.push_back(std::move(m));
    }
    out = std::move(parsed);
    return true;
}

// Leaves out icon, which is the result of a download and not part of the list.
std::string MoregameInforsToJson(const MoregameInfors& infors) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& m : infors.Moregames) {
        list.push_back({{"GameName", m.GameName},
                        {"IconLink", m.IconLink},
                        {"GameLink", m.GameLink},
                        {"FullLink", m.FullLink},
                        {"FullPortraitLink", m.FullPortraitLink},
                        {"AdjustLink", m.AdjustLink},
                        {"Portrait", m.Portrait},
                        {"Feature", m.Feature}});
    }
    return nlohmann::json{{"Moregames", list}}.dump();
}

MoregameManager::~MoregameManager() {
    {
        // stop_ changes under the mutex so that Worker cannot test it, miss the notification and
        // then sleep for good.
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    abort_ = true;  // a download in flight stops at once: quitting never waits for the network
    wake_.notify_all();
#ifdef __EMSCRIPTEN__
    ng::platform::CancelHttp(pageJob_);
#endif
    // Destroying a std::thread that is still joinable ends the program. A duplicate instance and
    // the page build never start one, hence the test.
    if (worker_.joinable()) worker_.join();
    if (Instance == this) Instance = nullptr;
}

void MoregameManager::OnCreate() {
    // Must be read before the write below; from the next run on, the stored 1 gives false.
    openFirstTime = ng::platform::KeyValueStore::GetInt(kFirstOpenKey, 0) == 0;
    ng::platform::KeyValueStore::SetInt(kFirstOpenKey, 1);
    if (Instance && Instance != this) {
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    IsMoregameLoaded = false;
#ifndef __EMSCRIPTEN__
    worker_ = std::thread([this] { Worker(); });
#endif
}

void MoregameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MoregameManager::OnUpdate() {
    if (!listLoaded_) {
        // The list is read once, after remote configuration has arrived.
        FirebaseRemote* remote = FirebaseRemote::Exists() ? FirebaseRemote::Instance() : nullptr;
        if (remote && remote->IsFirebaseGetDataCompleted()) {
            std::string text = remote->GetRemoteString(kRemoteKey);
            std::erase(text, '\r');
            ng::log::Debug(std::string("FirebaseRemote - key ") + kRemoteKey + "\n" + text);
            if (text.empty()) text = MoregameInforsToJson(AndroidMoregameInfors);
            LoadList(text);
        }
    }
#ifdef __EMSCRIPTEN__
    PumpPageJobs();
#endif
    std::vector<Done> finished;
    {
        // Only the swap happens under the lock: TakeDone takes the same non-recursive mutex and
        // would deadlock if called with it held.
        std::lock_guard lock(mutex_);
        finished.swap(done_);
    }
    for (const Done& d : finished) TakeDone(d);
}

void MoregameManager::LoadList(const std::string& json) {
    // Set before parsing, so a refused text is not read again on each frame.
    listLoaded_ = true;
    std::string error;
    MoregameInfors parsed;
    if (!ParseMoregameInfors(json, parsed, error)) {
        ng::log::Warning(std::string("MoregameManager: ") + kRemoteKey + " is " + error +
                         "; no promoted games");
        parsed = AndroidMoregameInfors;
    }
    moregameInfors = parsed;
    _moregameCanUse.clear();
    for (const auto& game : moregameInfors.Moregames) {
        if (IsAppInstalled(PackageId(game))) continue;
        _moregameCanUse.push_back(game);
        Download(game.IconLink);
    }
    if (_moregameCanUse.empty()) _moregameCanUse = moregameInfors.Moregames;
    featureItem = {};
    bool haveFeature = false;
    // The first game marked Feature wins; without one, the first that has a FullLink. With
    // neither, featureItem stays blank and no full-screen picture is queued.
    for (const auto& g : moregameInfors.Moregames) {
        if (g.Feature) {
            featureItem = g;
            haveFeature = true;
            break;
        }
    }
    if (!haveFeature) {
        for (const auto& g : moregameInfors.Moregames) {
            if (!g.FullLink.empty()) {
                featureItem = g;
                haveFeature = true;
                break;
            }
        }
    }
    // A shuffle of its own: the game's seeded generator must not move with the promoted list.
    std::mt19937 shuffle(static_cast<unsigned>(std::hash<std::string>{}(json)));
    std::shuffle(_moregameCanUse.begin(), _moregameCanUse.end(), shuffle);
    IsMoregameLoaded = true;
    // The list and its order are final here, but the pictures may still be on their way.
    if (OnMoregameLoaded) OnMoregameLoaded();
    if (haveFeature)
        Download(featureItem.Portrait && !featureItem.FullPortraitLink.empty() ? featureItem.FullPortraitLink
                                                                               : featureItem.FullLink);
}

std::string MoregameManager::PackageId(const MoregameInfor& game) const {
    // With the prefix "P/", "P/abc" gives "abc" and a bare "abc" passes unchanged. GamePageAddress
    // puts the prefix back, so both forms lead to "P/abc".
    if (!storePagePrefix.empty() && game.GameLink.rfind(storePagePrefix, 0) == 0)
        return game.GameLink.substr(storePagePrefix.size());
    return game.GameLink;
}

void MoregameManager::Download(const std::string& url) {
    if (url.empty() || MoregameLoaded.count(url)) return;
    if (!IsHttp(url)) {
        ng::log::Warning("MoregameManager: skipping picture " + url + " (only http and https are fetched)");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({url, FileFor(url)});
        // Goes down in TakeDone, for failures too, so pendingDownloads reaches 0 only when the
        // results have been taken up on the main thread, not merely fetched.
        ++pending_;
    }
    wake_.notify_one();
}

void MoregameManager::Worker() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Released for the slow transfer so the main thread can queue and collect meanwhile. The
        // job was moved out of the queue first, so changes to jobs_ cannot touch it.
        lock.unlock();
        const std::string error = DownloadPicture(job.url, job.file, PictureLimits{}, &abort_);
        lock.lock();
        done_.push_back({job.url, job.file, error});
    }
}

#ifdef __EMSCRIPTEN__
void MoregameManager::PumpPageJobs() {
    // pageJob_ is nonzero while a transfer runs; the callback clears it, and a later OnUpdate
    // starts the next job.
    if (pageJob_ != 0 || jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    const PictureLimits limits;
    pageJob_ = ng::platform::HttpGetAsync(
        job.url, limits.timeoutSeconds, limits.maxBytes, [this, job, limits](ng::platform::HttpResponse r) {
            pageJob_ = 0;
            std::string error = r.ok ? StorePicture(r.body, job.file, limits) : r.error;
            if (r.ok && !error.empty()) error = job.url + ": " + error;
            std::lock_guard lock(mutex_);
            done_.push_back({job.url, job.file, error});
        });
}
#endif

void MoregameManager::TakeDone(const Done& d) {
    {
        std::lock_guard lock(mutex_);
        --pending_;
    }
    if (!d.error.empty()) {
        // A picture that cannot be had leaves its game without an icon (or the full screen unavailable).
        ng::log::Warning("MoregameManager: picture skipped: " + d.error);
        return;
    }
    MoregameLoaded[d.url] = d.file;
    // Both lists hold copies of the games, so each is updated, and the loops do not stop at a
    // match because games may share an icon address.
    for (auto& g : _moregameCanUse)
        if (g.IconLink == d.url) g.icon = d.file;
    for (auto& g : moregameInfors.Moregames)
        if (g.IconLink == d.url) g.icon = d.file;
    if (d.url == featureItem.FullLink || d.url == featureItem.FullPortraitLink) {
        featureImage = d.file;
        ng::log::Info("Moregame full loaded");
    }
}

int MoregameManager::pendingDownloads() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

// Looks the address up instead of reading game.icon, so a copy taken before the icon loaded still
// finds its file.
std::string MoregameManager::GetTextureWithMoreGameInfor(const MoregameInfor& game) const {
    auto it = MoregameLoaded.find(game.IconLink);
    return it == MoregameLoaded.end() ? std::string() : it->second;
}

std::string MoregameManager::GamePageAddress(const MoregameInfor& game) const {
    if (!game.AdjustLink.empty()) return game.AdjustLink;
    return storePagePrefix + PackageId(game);
}

namespace {
void Open(const std::string& address) {
    if (MoregameManager::openAddress) {
        MoregameManager::openAddress(address);
        return;
    }
    // Only web addresses leave the game: a list from the network must not start other programs.
    if (!IsHttp(address)) {
        ng::log::Warning("MoregameManager: not opening " + address + " (not an http or https address)");
        return;
    }
    if (SDL_OpenURL(address.c_str()) != 0) ng::log::Info("MoregameManager: cannot open " + address);
}
}  // namespace

void MoregameManager::OnClickFull(const MoregameInfor& game) {
    Open(GamePageAddress(game));
    TrackGameEvent("Moregame_Click", {{"GameName", game.GameName}});
}

void MoregameManager::OnClickItem(const MoregameInfor& game) {
    Open(GamePageAddress(game));
    TrackGameEvent("Moregame_Icon_Click", {{"GameName", game.GameName}});
}

void MoregameManager::ShowMoregameFull(std::function<void(bool)> callBack, bool forceFirstTime) {
    // This return does not call callBack; a missing picture, below, answers false.
    if ((FullMoregameShowed || openFirstTime) && !forceFirstTime) return;
    if (featureImage.empty()) {
        if (callBack) callBack(false);
        return;
    }
    MoreGameFullManager* view = MoreGameFullManager::Build(engine(), Canvas());
    view->Show(featureItem, featureImage, std::move(callBack));
    // Set only once the view is up, so a call made before the picture arrived does not use up the
    // run's one showing.
    FullMoregameShowed = true;
    TrackGameEvent("Moregame_Impression", {{"GameName", featureItem.GameName}});
}
