/*
 * Keeps the UI stack in two process-wide tables: open screens per layer, newest last, and closed
 * screens per identifier. Push takes a cached screen or instantiates its template, files it under
 * its layer and activates it, then runs Init and the pushed event; PopSelf takes it out again and
 * caches or destroys it. The operations prune dead handles first, because the scene owns the
 * screens and can destroy them while the tables live on. OnUpdate ages the top menu and routes the
 * back key.
 */
#include "game/foundation/canvas_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {
const char* kLayerNames[kUILayerCount] = {"Background", "Menu", "Popup", "AlwaysOnTop"};

ng::ui::RectTransform* FullScreenChild(ng::Engine& e, ng::GameObject& parent, const std::string& name) {
    ng::GameObject* o = e.CreateObject(name, &parent);
    auto& rt = ng::ui::EnsureRect(*o);
    rt.Stretch();
    o->transform().SetLocalScale({1, 1, 1});
    return &rt;
}
}  // namespace

std::map<std::string, CanvasManager::ScreenList>& CanvasManager::UICached() {
    static std::map<std::string, ScreenList> cache;
    return cache;
}

std::array<CanvasManager::ScreenList, kUILayerCount>& CanvasManager::OpenedUIStack() {
    static std::array<ScreenList, kUILayerCount> stack;
    return stack;
}

// A screen whose destruction is requested may still resolve through its handle, so both conditions
// count as dead. Without the second, Push could reopen a screen that is about to vanish.
void CanvasManager::Prune() {
    auto dead = [](const ng::Handle<BaseUIMenu>& h) { return !h.Get() || h->IsDestroyRequested(); };
    for (auto& list : OpenedUIStack()) std::erase_if(list, dead);
    for (auto& [id, list] : UICached()) std::erase_if(list, dead);
}

void CanvasManager::ResetForTests() {
    OpenedUIStack() = {};
    UICached().clear();
    DefaultDataPath.clear();
    EventOnMenuPushed.RemoveAllListeners();
    EventOnMenuPopped.RemoveAllListeners();
    ResetInstanceForTests();
}

CanvasManager* CanvasManager::CreateSceneCanvas(ng::Engine& engine, const std::string& name) {
    ng::GameObject* o = engine.CreateObject(name);
    o->AddComponent<ng::ui::Canvas>();
    o->AddComponent<ng::ui::CanvasScaler>();
    return o->AddComponent<CanvasManager>();
}

// A manager that instance() makes on a bare object has no canvas yet, so one is added here.
// CreateSceneCanvas adds canvas and scaler before the manager, and those are then kept.
void CanvasManager::OnCreate() {
    ng::GameObject& self = gameObject();
    _UICanvas = self.GetComponent<ng::ui::Canvas>();
    if (!_UICanvas) {
        _UICanvas = self.AddComponent<ng::ui::Canvas>();
        if (!self.GetComponent<ng::ui::CanvasScaler>()) self.AddComponent<ng::ui::CanvasScaler>();
    }
    ng::ui::EnsureRect(self);
    _UIRectTrans = FullScreenChild(engine(), self, "UI");
    _AdsRectTrans = FullScreenChild(engine(), self, "Ads");
    // Made in enum order, so the array index equals the layer value and a later sibling, such as
    // Popup after Menu, is drawn in front.
    for (int i = 0; i < kUILayerCount; ++i)
        layerHolders[static_cast<size_t>(i)] =
            FullScreenChild(engine(), _UIRectTrans->gameObject(), kLayerNames[i]);
}

BaseUIMenu* CanvasManager::Init(const std::string& dataPath, const std::string& defaultMenuIdentifier,
                                const std::vector<std::any>& initParams) {
    DefaultDataPath = dataPath;
    return Push(defaultMenuIdentifier, initParams);
}

BaseUIMenu* CanvasManager::Push(const std::string& identifier, const std::vector<std::any>& initParams) {
    Prune();
    CanvasManager* self = instance();
    if (!self) {
        ng::log::Error("CanvasManager: no engine to open \"" + identifier + "\" in");
        return nullptr;
    }
    ScreenList& cached = UICached()[identifier];
    if (cached.empty()) {
        const std::string path = DefaultDataPath + identifier;
        // The layer is known only once the screen component can be read, so a new screen starts
        // under the Menu holder and moves afterwards if it names another layer.
        ng::GameObject* root =
            self->engine().Instantiate(path, &self->LayerHolder(eUILayer::Menu)->gameObject());
        if (!root) {
            ng::log::Error("CanvasManager: cannot open \"" + identifier + "\": no template \"" + path + "\"");
            return nullptr;
        }
        auto* screen = root->GetComponent<BaseUIMenu>();
        if (!screen) {
            ng::log::Error("CanvasManager: template \"" + path + "\" is not a screen (no BaseUIMenu)");
            self->engine().Destroy(root);
            return nullptr;
        }
        if (screen->_UILayer != eUILayer::Menu)
            root->transform().SetParent(&self->LayerHolder(screen->_UILayer)->gameObject().transform(),
                                        false);
        screen->UIIdentifier = identifier;
        cached.push_back(ng::Handle<BaseUIMenu>(screen));
    }
    // A newly made screen was just put in the list, so both roads meet here. With several cached,
    // the one closed last is reused.
    BaseUIMenu* screen = cached.back().Get();
    cached.pop_back();

    // A new menu closes the popups left open over the earlier one; opening a screen of another
    // layer leaves them alone.
    if (screen->_UILayer == eUILayer::Menu && !OpenedUIStack()[static_cast<size_t>(eUILayer::Popup)].empty())
        PopAllLayer(eUILayer::Popup);

    // Init and the event's listeners may destroy the screen, so the token is taken beforehand;
    // asking the screen itself afterwards could read a dead object.
    auto token = screen->Token();
    screen->gameObject().SetActive(true);
    OpenedUIStack()[static_cast<size_t>(screen->_UILayer)].push_back(ng::Handle<BaseUIMenu>(screen));
    screen->Init(initParams);
    if (!token->alive) return nullptr;
    screen->MenuActiveTime = 0;
    screen->transform().SetAsLastSibling();
    EventOnMenuPushed.Invoke(screen);
    return token->alive ? screen : nullptr;
}

// Gives false only for a live screen missing from a layer that has others open. Null, a dying
// screen and an empty layer count as already closed and give true.
bool CanvasManager::PopSelf(BaseUIMenu* screen, bool destroy) {
    Prune();
    if (!screen || !screen->IsAlive() || screen->IsDestroyRequested()) return true;
    ScreenList& open = OpenedUIStack()[static_cast<size_t>(screen->_UILayer)];
    if (open.empty()) return true;
    auto it = std::find_if(open.begin(), open.end(), [&](const auto& h) { return h.Get() == screen; });
    if (it == open.end()) return false;
    open.erase(it);
    if (destroy) {
        screen->engine().Destroy(&screen->gameObject());
    } else {
        screen->gameObject().SetActive(false);
        UICached()[screen->UIIdentifier].push_back(ng::Handle<BaseUIMenu>(screen));
    }
    // Raised after the tables are updated, so a listener that pushes the same identifier can get
    // this screen back from the cache.
    EventOnMenuPopped.Invoke(screen);
    return true;
}

// Searches from Background upward, oldest first, and closes one match per call. It goes straight
// to PopSelf, so a screen's own Pop override does not run, unlike in PopTop.
bool CanvasManager::Pop(const std::string& identifier) {
    Prune();
    for (auto& layer : OpenedUIStack())
        for (auto& h : layer)
            if (BaseUIMenu* s = h.Get(); s && s->UIIdentifier == identifier) return PopSelf(s, false);
    return false;
}

void CanvasManager::PopTop(eUILayer layer) {
    Prune();
    auto& open = OpenedUIStack()[static_cast<size_t>(layer)];
    if (!open.empty())
        if (BaseUIMenu* s = open.back().Get()) s->Pop();
}

void CanvasManager::PopAllLayer(eUILayer layer) {
    Prune();
    // Each Pop can change the open list, so the walk runs over a copy, newest first, and skips
    // handles that went empty on the way.
    const ScreenList copy = OpenedUIStack()[static_cast<size_t>(layer)];
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (BaseUIMenu* s = it->Get()) s->Pop();
}

// Background and AlwaysOnTop screens stay open. Clearing the cache drops handles without
// destroying objects, so the next Push of an identifier instantiates its template anew.
void CanvasManager::ClearAllUI() {
    PopAllLayer(eUILayer::Popup);
    PopAllLayer(eUILayer::Menu);
    UICached().clear();
}

BaseUIMenu* CanvasManager::GetCurrentMenuByLayer(eUILayer layer) {
    Prune();
    auto& open = OpenedUIStack()[static_cast<size_t>(layer)];
    return open.empty() ? nullptr : open.back().Get();
}

// Asking for Popup looks at Popup, then Menu, then Background, and leaves AlwaysOnTop out.
BaseUIMenu* CanvasManager::GetCurrentMenu(eUILayer topLayer) {
    for (int l = static_cast<int>(topLayer); l >= 0; --l)
        if (BaseUIMenu* s = GetCurrentMenuByLayer(static_cast<eUILayer>(l))) return s;
    return nullptr;
}

std::vector<BaseUIMenu*> CanvasManager::OpenScreens(eUILayer layer) {
    Prune();
    std::vector<BaseUIMenu*> out;
    for (auto& h : OpenedUIStack()[static_cast<size_t>(layer)])
        if (BaseUIMenu* s = h.Get()) out.push_back(s);
    return out;
}

size_t CanvasManager::CachedCount(const std::string& identifier) {
    Prune();
    auto it = UICached().find(identifier);
    return it == UICached().end() ? 0 : it->second.size();
}

void CanvasManager::OnUpdate() {
    const ng::Time& t = engine().time();
    if (BaseUIMenu* top = GetCurrentMenuByLayer(eUILayer::Menu)) top->MenuActiveTime += t.unscaledDeltaTime;

    auto* input = engine().GetSystem<ng::InputSystem>();
    // Held, or pressed and let go within this frame (a quick tap of the device's back key).
    if (!input || !input->hasFocus() || !(input->GetKey("Escape") || input->GetKeyDown("Escape"))) return;
    const auto now = static_cast<float>(t.unscaledTime);
    // The field holds the end of the wait, not the last press: a press at 10.00 stores 10.15, and
    // frames up to that time are ignored.
    if (now <= mLastBackeyTime) return;
    mLastBackeyTime = now + kBackKeyRepeat;
    if (BaseUIMenu* top = GetCurrentMenu(eUILayer::AlwaysOnTop)) top->HandleSafeChoice();
}
