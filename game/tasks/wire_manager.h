#pragma once
// WireManager ("MiniTask/WiringTask"): drag each loose wire end onto the socket of its own colour.
// An end connects during the drag, the moment the finger comes within 0.2 layout units of a socket
// of its group (the sockets' parents carry the group's name, like the ends'); it then stays plugged
// in and no longer reacts. An end let go anywhere else goes back to its rest; let go on a socket of
// another colour, that socket's lamp blinks red. The sockets' order is shuffled per popup object.
// The connection count is process-wide and reset when a solved close ends, and also when a new
// board is made (a fresh board has nothing plugged in).
#include <string>
#include <vector>

#include "engine/ui/pointer_events.h"
#include "game/tasks/task_popup.h"

namespace ng::ui {
class Image;
class RectTransform;
}  // namespace ng::ui
class LineControl;
class WireManager;

// A wire end (index 0: the player drags it) or a socket (any other index: it only is found).
class WireController : public ng::Component,
                       public ng::ui::IPointerDownHandler,
                       public ng::ui::IPointerUpHandler,
                       public ng::ui::IBeginDragHandler,
                       public ng::ui::IDragHandler,
                       public ng::ui::IEndDragHandler {
  public:
    int32_t index = 0;
    LineControl* lir = nullptr;
    std::vector<ng::ui::RectTransform*> points;  // what the wire's line runs through
    ng::Vec2 startPointWire{};                   // rest (anchored position)
    ng::GameObject* lightOn = nullptr;           // shown when connected
    ng::GameObject* wireIn = nullptr;            // hidden when connected
    ng::ui::RectTransform* rectTransform = nullptr;
    ng::ui::Image* wrongLamp = nullptr;  // sockets: blinks when an end of another colour is let go on it
    WireManager* manager = nullptr;

    void OnStart() override;
    // Taken away mid-drag (the popup left or lost): a loose end goes back to its rest.
    void OnDisable() override;
    // The finger drags this end to a world point (window pixels).
    void OnMouseDrag(ng::Vec2 world);
    void OnMouseUp();
    // Plugged in: stays and no longer reacts.
    void Done();
    bool done() const { return done_; }
    // The group: the parent object's name.
    const std::string& group() const;

    void OnPointerDown(ng::ui::PointerEventData&) override {}
    void OnPointerUp(ng::ui::PointerEventData&) override { OnMouseUp(); }
    void OnBeginDrag(ng::ui::PointerEventData&) override { armed_ = false; }
    void OnDrag(ng::ui::PointerEventData& e) override;
    void OnEndDrag(ng::ui::PointerEventData&) override {}

  private:
    bool done_ = false;
    bool armed_ = false;
};

class WireManager : public SingletonUIBase<WireManager, TaskPopup> {
  public:
    static constexpr const char* kIdentifier = "MiniTask/WiringTask";
    // How near (layout units) the finger must come to a socket.
    static constexpr float kReach = 0.2f;
    static constexpr float kWrongBlinkSeconds = 0.6f;

    std::vector<WireController*> wireObj;     // the ends: one connection each
    std::vector<WireController*> listSocket;  // what an end can be found against
    static inline int32_t completeWire = 0;
    std::string lastWrongSocket;

    WireManager() { missionIngameName = MissionIngameName::Wiring; }

    void AddCompeleteWire() { ++completeWire; }
    void CheckTask();
    // The controllers (ends and sockets) within reach of a world point.
    std::vector<WireController*> Collect(ng::Vec2 world) const;
    // An end let go over a socket of another group.
    void ShowWrong(WireController* socket);

    void OnCreate() override;
    void EventEndAnimClose() override;
    static ng::GameObject* BuildTemplate(ng::Engine& e);

  protected:
    void DumpPuzzle(nlohmann::ordered_json& out) const override;
};
