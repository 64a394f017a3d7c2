#pragma once
// Cross-promotion of the maker's other games. MoregameManager reads the list of promoted games
// from remote configuration ("moregameInfor"), downloads their pictures on a worker thread (through
// picture_download.h: http(s) only, size and time caps, checked before decoding) into
// <data>/moregame/, and offers:
//  - the full-screen promotion of the feature game, at most once a run and never on the device's
//    first run unless forced (MoreGameFullManager, on the manager's own canvas, so it outlives the
//    scene change that follows the splash);
//  - the strip of icons (MoregameScrollController) that a screen places in its layout.
// The bundled default list is empty, so nothing shows until remote configuration names real games.
// Process-wide (one per run); main thread only but for its download worker.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ng::ui {
class Button;
class Image;
class ScrollRect;
}  // namespace ng::ui

struct MoregameInfor {
    std::string GameName;
    std::string IconLink;
    std::string GameLink;
    std::string FullLink;
    std::string FullPortraitLink;
    std::string AdjustLink;
    bool Portrait = false;
    bool Feature = false;
    std::string icon;  // the loaded icon's file; empty until it has loaded
};

struct MoregameInfors {
    std::vector<MoregameInfor> Moregames;
};

// Reads {"Moregames": [{...}, ...]}; members of the wrong type keep their defaults. False (and why)
// when the text is not such a document.
bool ParseMoregameInfors(const std::string& json, MoregameInfors& out, std::string& error);
std::string MoregameInforsToJson(const MoregameInfors& infors);

class MoregameManager : public ng::Component {
  public:
    static constexpr const char* kRemoteKey = "moregameInfor";
    static constexpr const char* kFirstOpenKey = "FirstOpenMoreGame";
    static constexpr int kSortingOrder = 950;  // above the screens, under the house ads' cards

    static inline MoregameManager* Instance = nullptr;
    static inline bool IsMoregameLoaded = false;
    static inline std::function<void()> OnMoregameLoaded;

    std::vector<MoregameInfor> _moregameCanUse;
    std::map<std::string, std::string> MoregameLoaded;  // picture address -> file
    MoregameInfor featureItem;
    std::string featureImage;  // the feature game's full-screen picture file
    MoregameInfors moregameInfors;
    MoregameInfors AndroidMoregameInfors;  // the bundled defaults: none
    MoregameInfors IosMoregameInfors;
    bool FullMoregameShowed = false;
    bool openFirstTime = false;
    // The store page address prefix; a game's package id is its GameLink without it.
    std::string storePagePrefix;

    ~MoregameManager() override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void ShowMoregameFull(std::function<void(bool)> callBack, bool forceFirstTime);
    // The loaded icon's file, or empty.
    std::string GetTextureWithMoreGameInfor(const MoregameInfor& game) const;
    // A press on the full screen's download button or on a strip slot: opens the game's page.
    void OnClickFull(const MoregameInfor& game);
    void OnClickItem(const MoregameInfor& game);
    // The address a game's page opens at (its tracking link when it has one).
    std::string GamePageAddress(const MoregameInfor& game) const;
    // Where opened addresses go (tests); by default the platform opens http(s) addresses.
    static inline std::function<void(const std::string&)> openAddress;

    // Loads the list from a JSON text (the remote value) and starts the downloads.
    void LoadList(const std::string& json);
    int pendingDownloads() const;

  private:
    struct Job {
        std::string url;
        std::string file;
    };
    struct Done {
        std::string url;
        std::string file;
        std::string error;
    };
    void Download(const std::string& url);
    void Worker();
    void TakeDone(const Done& d);
    std::string PackageId(const MoregameInfor& game) const;
    ng::GameObject* Canvas();

    bool listLoaded_ = false;
    int remoteHook_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    int pending_ = 0;
    bool stop_ = false;
    std::atomic<bool> abort_{false};
    std::thread worker_;
#ifdef __EMSCRIPTEN__
    void PumpPageJobs();  // the page has no threads: one browser transfer at a time
    int pageJob_ = 0;
#endif
    ng::GameObject* canvas_ = nullptr;
};

// The full-screen promotion: the feature game's picture (landscape or portrait by the screen's
// shape), a download button, and a close button that shows after 3 s. Closing calls back with true.
class MoreGameFullManager : public ng::Component {
  public:
    MoregameInfor Infor;
    ng::ui::Image* ImgLandscape = nullptr;
    ng::ui::Image* ImgPortrait = nullptr;
    ng::GameObject* landscapeContent = nullptr;
    ng::GameObject* portraitContent = nullptr;
    ng::ui::Button* closeBtn = nullptr;
    ng::ui::Button* downloadBtn = nullptr;
    std::function<void(bool)> moreGameCallBack;

    void Show(const MoregameInfor& infor, const std::string& picture, std::function<void(bool)> callBack);
    void Close();

    static MoreGameFullManager* Build(ng::Engine& engine, ng::GameObject* parent);

  private:
    ng::Routine ShowCloseLater();
};

// A strip of promoted games' icons, in list order, for the games whose icon has loaded: a row that
// scrolls sideways, or a column that scrolls up and down from its top.
class MoregameScrollController : public ng::Component {
  public:
    enum class Axis { Row, Column };
    Axis axis = Axis::Row;
    ng::ui::ScrollRect* scrollRect = nullptr;
    ng::GameObject* contentRect = nullptr;
    std::vector<MoregameInfor> moregameInfos;
    std::vector<ng::GameObject*> listMoregameScrollSlotControl;

    // Fills the strip when `enabled` (the remote game record's ShowMoregameVictory); the number of slots.
    int Fill(bool enabled);

    // A strip of `size` canvas units centred in its parent; empty until filled.
    static MoregameScrollController* Build(ng::Engine& engine, ng::GameObject* parent, ng::Vec2 size,
                                           Axis axis = Axis::Row);
};
