/*
 * Runs a matching board on which one component class plays two parts: the draggable wire ends and
 * the sockets they are tested against. A drag moves the end and asks the manager's Collect what
 * lies near the finger; a hit in the same group snaps the end in place, raises the static count,
 * marks the end done and lets CheckTask close the popup when the count reaches the number of ends.
 * A release without a connection sends the end home and may blink a wrong socket's lamp. Groups
 * are compared by the name of the parent row, so matching does not depend on the order in which
 * the sockets stand.
 */
#include "game/tasks/wire_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/tasks/line_control.h"
#include "game/tasks/task_controls.h"
#include "game/tasks/task_decorations.h"
#include "game/tasks/task_layout.h"

using namespace tasklayout;

namespace {

struct WireColour {
    const char* name;
    ng::Color color;
};
// The name does double duty: it names both rows of a colour, which makes it the group, and it
// completes the sprite paths of plug, end and socket. Two entries with the same name would accept
// each other's wires.
const WireColour kWires[] = {{"red", ng::Color::Hex(0xff6b6b)},
                             {"blue", ng::Color::Hex(0x5ab0ff)},
                             {"yellow", ng::Color::Hex(0xffc93c)},
                             {"pink", ng::Color::Hex(0xff8fc1)}};

// Rows 0 to 3 stand at y 150, 50, -50 and -150. DumpPuzzle turns y back into a row number with the
// same two values.
constexpr float kTopRow = 150, kRowStep = 100;

// The world point in the anchored space of a rectangle's parent (the parent's pivot at its centre).
bool InParent(const ng::ui::RectTransform& r, ng::Vec2 world, ng::Vec2& out) {
    ng::ui::RectTransform* parent = r.parentRect();
    // On false the output may not hold a usable point, so callers move nothing in that case.
    return parent && parent->WorldToLocal(world, out);
}

// Distance from a world point to a rectangle, in the rectangle's own units (0 inside).
float DistanceTo(const ng::ui::RectTransform& r, ng::Vec2 world) {
    ng::Vec2 p;
    // A point that cannot be mapped counts as infinitely far, so Collect never takes it as within
    // reach.
    if (!r.WorldToLocal(world, p)) return INFINITY;
    const ng::ui::Rect box = r.rect();
    // On each axis at most one outer term is positive, and the 0 wins when the point lies between
    // the edges. For a box from -52 to 52, a point at x 60 gives max(-112, 0, 8) = 8.
    const float dx = std::max({box.x - p.x, 0.0f, p.x - (box.x + box.width)});
    const float dy = std::max({box.y - p.y, 0.0f, p.y - (box.y + box.height)});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// --- the ends -------------------------------------------------------------------------------------

const std::string& WireController::group() const {
    // The function returns a reference, so the parentless case needs a string that outlives the
    // call.
    static const std::string none;
    const ng::GameObject* parent = gameObject().parent();
    return parent ? parent->name() : none;
}

void WireController::OnStart() {
    // Sockets are built without a line and skip this.
    if (lir) lir->SetUpLine(points);
}

void WireController::OnDisable() {
    armed_ = false;
    // A connected end keeps its place, and the index test leaves sockets alone, whose
    // startPointWire is never set.
    if (!done_ && index == 0 && rectTransform) rectTransform->SetAnchoredPosition(startPointWire);
}

void WireController::OnDrag(ng::ui::PointerEventData& e) {
    if (!armed_) {
        armed_ = true;  // the first movement arms the drag
        return;
    }
    OnMouseDrag(e.position);
}

void WireController::OnMouseDrag(ng::Vec2 world) {
    // Sockets receive pointer events through the same class, and the index test keeps them still.
    // Connected ends and a closing board are refused too, so nothing can be counted after the
    // board is solved.
    if (done_ || index != 0 || !rectTransform || !manager || manager->closing()) return;
    ng::Vec2 at;
    // The end's position is set to the finger's point itself; no grab offset is kept.
    if (InParent(*rectTransform, world, at)) rectTransform->SetAnchoredPosition(at);
    for (WireController* other : manager->Collect(world)) {
        // The dragged end is usually among the results, as it has just been moved under the
        // finger. Objects of other groups are passed over here, so crossing a wrong socket during
        // the drag has no effect.
        if (other == this || other->group() != group() || !other->rectTransform) continue;
        ng::Vec2 onto;
        // The socket sits under a different row, so its centre goes through world space into this
        // end's parent before it can serve as an anchored position.
        if (InParent(*rectTransform, other->rectTransform->WorldCenter(), onto))
            rectTransform->SetAnchoredPosition(onto);
        // The count must rise before CheckTask reads it, and done_ must be set before the board
        // can close, because OnDisable sends an end that is not done back to its rest.
        manager->AddCompeleteWire();
        Done();
        manager->CheckTask();
        return;
    }
}

// Runs on every pointer release, also after a tap without a drag. The test uses the end's own
// centre, not the finger; other loose ends are ignored, and only the first wrong socket found
// blinks. A connected end leaves at the guard, so it is not sent home.
void WireController::OnMouseUp() {
    armed_ = false;
    if (done_ || index != 0 || !rectTransform || !manager || manager->closing()) return;
    for (WireController* other : manager->Collect(rectTransform->WorldCenter()))
        if (other != this && other->index != 0 && other->group() != group()) {
            manager->ShowWrong(other);
            break;
        }
    rectTransform->SetAnchoredPosition(startPointWire);
}

void WireController::Done() {
    done_ = true;
    // The lamp stands beside the socket, but the end holds the pointer to it, so this one call
    // updates both sides.
    if (lightOn) lightOn->SetActive(true);
    if (wireIn) wireIn->SetActive(false);
}

// --- the board ------------------------------------------------------------------------------------

void WireManager::OnCreate() {
    TaskPopup::OnCreate();
    completeWire = 0;  // a fresh board: nothing is plugged in yet
}

std::vector<WireController*> WireManager::Collect(ng::Vec2 world) const {
    std::vector<WireController*> out;
    auto look = [&](WireController* c) {
        if (!c || !c->rectTransform || !c->gameObject().activeInHierarchy()) return;
        // The reach is in layout units; the rectangle's own units may be scaled on screen.
        if (DistanceTo(*c->rectTransform, world) <= kReach * TaskDragItem::kUnit) out.push_back(c);
    };
    // Ends come before sockets in the result. Both callers stop at the first entry that suits
    // them, so this order settles which one wins when several are in reach.
    for (WireController* c : wireObj) look(c);
    for (WireController* c : listSocket) look(c);
    return out;
}

void WireManager::CheckTask() {
    // The target is the number of ends, not a constant, so a board with more wires needs no change
    // here.
    if (completeWire >= static_cast<int32_t>(wireObj.size())) Close();
}

void WireManager::ShowWrong(WireController* socket) {
    // Recorded before the lamp is looked at, so the dump names the socket even if it has no lamp.
    lastWrongSocket = socket->gameObject().name();
    ng::ui::Image* lamp = socket->wrongLamp;
    if (!lamp) return;
    lamp->gameObject().SetActive(true);
    lamp->color = ng::Color::White();
    // A blink from an earlier release may still be running; two at once would both write the
    // lamp's alpha.
    taskfx::Kill(lamp);
    // The value falls from 1 to 0 over 0.6 seconds, and doubling it makes the fraction run through
    // its range twice. At 0.9 the fraction is 0.8, so the lamp is bright; at 0.6 it is 0.2, so it
    // is dim; at 0.45 it is 0.9 and bright again.
    ng::tween::Value(engine(), 1, 0, kWrongBlinkSeconds,
                     [lamp](float a) {
                         // Two blinks, then off.
                         lamp->color.a = std::fmod(a * 2, 1.0f) > 0.35f ? 1.0f : 0.25f;
                     })
        .SetEase(ng::Ease::Linear)
        .SetTarget(lamp, lamp->Token())
        .OnComplete([lamp] { lamp->gameObject().SetActive(false); });
}

void WireManager::EventEndAnimClose() {
    completeWire = 0;
    TaskPopup::EventEndAnimClose();
}

void WireManager::DumpPuzzle(nlohmann::ordered_json& out) const {
    nlohmann::ordered_json wires = nlohmann::ordered_json::array();
    for (const WireController* end : wireObj) {
        std::string socket;
        // Looked up by group because the numbers in the names pair up at build time only through
        // the colour, not through where a socket stands.
        for (const WireController* s : listSocket)
            if (s->group() == end->group()) socket = s->gameObject().name();
        const ng::Vec2 at = end->rectTransform ? end->rectTransform->anchoredPosition() : ng::Vec2{};
        wires.push_back({{"end", end->gameObject().name()},
                         {"group", end->group()},
                         {"socket", socket},
                         {"connected", end->done()},
                         {"x", at.x},
                         {"y", at.y}});
    }
    out["wires"] = wires;  // drag wires.<i>.end onto wires.<i>.socket
    // Where the sockets stand, top row 0 (end i stands in row i): a straight drag along a row passes
    // no other socket.
    nlohmann::ordered_json sockets = nlohmann::ordered_json::array();
    for (const WireController* s : listSocket) {
        const ng::GameObject* row = s->gameObject().parent();
        const auto* r = row ? row->GetComponent<ng::ui::RectTransform>() : nullptr;
        // The height is taken from the row, since the socket's own position inside its row is the
        // same for all of them. A row at y 50 gives (150 - 50) / 100 = 1; rounding absorbs small
        // float errors.
        const float y = r ? r->anchoredPosition().y : 0;
        sockets.push_back({{"name", s->gameObject().name()},
                           {"group", s->group()},
                           {"row", static_cast<int>(std::lround((kTopRow - y) / kRowStep))}});
    }
    out["sockets"] = sockets;
    out["completeWire"] = completeWire;
    out["wireCount"] = wireObj.size();
    out["lastWrongSocket"] = lastWrongSocket;
}

ng::GameObject* WireManager::BuildTemplate(ng::Engine& e) {
    Frame f = BuildFrame(e, "WiringTask", "CONNECT THE WIRES", {980, 660});
    ng::ui::Image* board =
        hud::Picture(e, f.body, "board", "tasks/ui/wire_board", {kCentre, kCentre, {0, -30}, {840, 420}});
    board->preserveAspect = false;
    ng::GameObject* area = &board->gameObject();
    ng::GameObject* lines = hud::Stretched(e, area, "lines");
    ng::GameObject* ends = hud::Node(e, area, "ends", {kCentre, kCentre, {0, 0}, {840, 420}});
    ng::GameObject* sockets = hud::Node(e, area, "sockets", {kCentre, kCentre, {0, 0}, {840, 420}});
    auto* p = f.root->AddComponent<WireManager>();
    // Each pass builds one colour completely: a row on the left, its line, a row on the right and
    // the two controllers. Both rows are centred and as wide as the board, so the x offsets on
    // either side are measured from the same middle.
    for (int i = 0; i < 4; ++i) {
        const WireColour& w = kWires[i];
        const std::string n = std::to_string(i), colour = w.name;
        const float y = kTopRow - kRowStep * static_cast<float>(i);
        // The end's side: the fixed plug, where the wire leaves it, and the loose end at rest.
        ng::GameObject* left = hud::Node(e, ends, colour, {kCentre, kCentre, {0, y}, {840, 100}});
        hud::Picture(e, left, "plug" + n, "tasks/ui/wire_plug_" + colour,
                     {kCentre, kCentre, {-336, 0}, {102, 80}});
        ng::GameObject* from = hud::Node(e, left, "wireStart" + n, {kCentre, kCentre, {-300, 0}, {10, 10}});
        // Used both to place the end and as its startPointWire, so that going back to rest is the
        // place where it was built.
        const ng::Vec2 rest{-222, 0};
        ng::GameObject* endObj = hud::Node(e, left, "wire" + n, {kCentre, kCentre, rest, {104, kMinTouch}});
        auto* img = endObj->AddComponent<ng::ui::Image>();
        img->sprite = "tasks/ui/wire_end_" + colour;
        img->preserveAspect = true;
        ng::GameObject* tail = hud::Node(e, endObj, "tail", {kCentre, kCentre, {-36, 0}, {10, 10}});
        ng::ui::Image* tip =
            hud::Picture(e, endObj, "wireIn", "tasks/ui/wire_tip", {kCentre, kCentre, {66, 0}, {40, 50}});
        ng::GameObject* lineObj = hud::Stretched(e, lines, "line" + n);
        auto* line = lineObj->AddComponent<LineControl>();
        line->color = w.color;
        auto* end = endObj->AddComponent<WireController>();
        end->index = 0;
        end->lir = line;
        // The line runs from the fixed point at the plug to the tail, which is a child of the end
        // and so travels with it.
        end->points = {from->GetComponent<ng::ui::RectTransform>(),
                       tail->GetComponent<ng::ui::RectTransform>()};
        end->startPointWire = rest;
        end->rectTransform = endObj->GetComponent<ng::ui::RectTransform>();
        end->wireIn = &tip->gameObject();
        end->manager = p;
        // The socket's side (shuffled): the socket, the spot an end plugs into, and its lamp.
        ng::GameObject* right = hud::Node(e, sockets, colour, {kCentre, kCentre, {0, y}, {840, 100}});
        ng::GameObject* spot =
            hud::Node(e, right, "socket" + n, {kCentre, kCentre, {192, 0}, {104, kMinTouch}});
        hud::Picture(e, right, "socketImage" + n, "tasks/ui/wire_socket_" + colour,
                     {kCentre, kCentre, {245, 0}, {110, 96}});
        hud::Picture(e, right, "lamp" + n, "tasks/ui/wire_lamp_off", {kCentre, kCentre, {352, 0}, {64, 64}});
        ng::ui::Image* on = hud::Picture(e, right, "lightOn" + n, "tasks/ui/wire_lamp_on",
                                         {kCentre, kCentre, {352, 0}, {64, 64}});
        // The off, on and wrong lamps share one spot, so the last two start hidden and showing one
        // is a matter of activating it.
        on->gameObject().SetActive(false);
        ng::ui::Image* wrong = hud::Picture(e, right, "lampWrong" + n, "tasks/ui/wire_lamp_wrong",
                                            {kCentre, kCentre, {352, 0}, {64, 64}});
        wrong->gameObject().SetActive(false);
        end->lightOn = &on->gameObject();
        // A socket gets no line, tip or lightOn, which is why the controller tests those pointers
        // before use.
        auto* socket = spot->AddComponent<WireController>();
        socket->index = 1;
        socket->rectTransform = spot->GetComponent<ng::ui::RectTransform>();
        socket->wrongLamp = wrong;
        socket->manager = p;
        p->wireObj.push_back(end);
        p->listSocket.push_back(socket);
    }
    // The shuffle sits on the sockets' container only, so the ends keep the order of kWires.
    sockets->AddComponent<RandomChild>();
    DeviceText(e, f.body, "infoText", "DRAG EACH WIRE TO THE SOCKET OF ITS COLOUR", 28,
               {{0.5f, 0}, kCentre, {0, 50}, {860, 44}});
    Attach(p, f, nullptr);
    return f.root;
}
