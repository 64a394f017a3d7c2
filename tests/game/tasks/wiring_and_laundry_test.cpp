// The wiring board and the washing machine, played through the pointer path a finger takes: wires
// connect during the drag and only to their own colour; the laundry runs in its one order.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/event_dispatcher.h"
#include "game/foundation/global_ui_info.h"
#include "game/tasks/task_fixture.h"
#include "game/tasks/task_screens.h"
#include "game/tasks/washing_machine_manager.h"
#include "game/tasks/wire_manager.h"

namespace {

// Plays two task popups by injecting pointer events at window positions, so the presses go through
// the same hit testing as a finger's. Find looks up an object by name, At turns its centre into
// window pixels, and Drag, Lift and Tap send the events with a frame after each one. The popups
// must therefore be open and laid out before a position is read. Part of the progress sits in
// static members of the managers, so the tests also check when opening a popup resets it and when
// it is kept.
struct MachineTaskTest : tasktest::TaskFixture {
    // Calls HudFixture::SetUp and passes over TaskFixture::SetUp, which would start the night
    // before the window has its size. StartNight must run once only, as each call registers
    // another completion listener.
    void SetUp() override {
        HudFixture::SetUp();
        input->SetWindowSize(1280, 720);
        StartNight();
    }
    // A missing object is reported but still returned as null, because a fatal assertion cannot be
    // used in a function that returns a value.
    ng::GameObject* Find(TaskPopup* p, const std::string& name) {
        ng::GameObject* o = FindDeep(p->gameObject(), name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // Window pixels (y down) of an object's centre.
    ng::Vec2 At(ng::GameObject* o) const {
        // World y grows upwards and window y downwards, so y is flipped against the screen height:
        // in a height of 720, a centre at 500 becomes 220. The object must sit under a canvas.
        const ng::Vec2 w = o->GetComponent<ng::ui::RectTransform>()->WorldCenter();
        auto* canvas = o->GetComponentInParent<ng::ui::Canvas>();
        return {w.x, canvas->rootCanvas()->screenSize().y - w.y};
    }
    // A finger pressed on one object, pulled in steps onto another. Lifted unless told not to.
    void Drag(ng::GameObject* from, ng::GameObject* to, bool lift = true) {
        // Both points are read before the press, since the dragged object moves away from its
        // starting place.
        const ng::Vec2 a = At(from), b = At(to);
        input->InjectPointer(0, ng::PointerPhase::Down, a);
        Frame();
        // Twelve moves with a frame each let the target react along the way, as connecting during
        // a drag needs. The last has a fraction of 1 and lands exactly on the goal.
        for (int i = 1; i <= 12; ++i) {
            input->InjectPointer(0, ng::PointerPhase::Move, ng::Vec2::Lerp(a, b, static_cast<float>(i) / 12));
            Frame();
        }
        // With lift false the finger stays down, and the caller has to call Lift before the next
        // press.
        if (lift) Lift(b);
    }
    void Lift(ng::Vec2 at) {
        input->InjectPointer(0, ng::PointerPhase::Up, at);
        Frame();
    }
    // The position is read again for the release, so an object that shifts when pressed is still
    // hit.
    void Tap(ng::GameObject* o) {
        input->InjectPointer(0, ng::PointerPhase::Down, At(o));
        Frame();
        input->InjectPointer(0, ng::PointerPhase::Up, At(o));
        Frame();
    }
};

// --- wiring ---------------------------------------------------------------------------------------

TEST_F(MachineTaskTest, EachWireConnectsDuringTheDragToItsOwnSocketAndTheLastOneCloses) {
    WireManager::completeWire = 3;  // left over from an earlier night: a fresh board starts from none
    auto* board = OpenTask<WireManager>(GlobalUIInfo::WiringTask);
    EXPECT_EQ(WireManager::completeWire, 0);
    const nlohmann::ordered_json task = DumpOpenTask();
    // Fatal, because the loop below indexes four entries.
    ASSERT_EQ(task["wires"].size(), 4u);
    EXPECT_FALSE(task["handShown"]);
    for (size_t i = 0; i < 4; ++i) {
        const auto& wire = task["wires"][i];
        WireController* end = board->wireObj[i];
        // Keeps the finger down so that the connection can be seen before any release.
        Drag(Find(board, wire["end"]), Find(board, wire["socket"]), false);
        EXPECT_TRUE(end->done()) << "connected before the finger lifts";
        EXPECT_TRUE(end->lightOn->activeSelf());
        EXPECT_FALSE(end->wireIn->activeSelf());
        // Letting go of a connected wire must not trigger the return that a loose one makes.
        Lift(At(Find(board, wire["socket"])));
        EXPECT_NE(end->rectTransform->anchoredPosition(), end->startPointWire) << "stays plugged in";
        // The fourth wire is left out: it starts the close, and the count is back at none once
        // that is over.
        if (i < 3) {
            EXPECT_EQ(WireManager::completeWire, static_cast<int32_t>(i + 1));
        }
    }
    EXPECT_TRUE(board->closing());
    Run(0.5);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::Wiring});
    EXPECT_EQ(WireManager::completeWire, 0);
    EXPECT_EQ(Played("CompleteTask"), 1u);
}

TEST_F(MachineTaskTest, AWireLetGoOnAnotherColourGoesBackAndThatSocketBlinks) {
    auto* board = OpenTask<WireManager>(GlobalUIInfo::WiringTask);
    // A socket of another colour in an end's own row: the straight drag passes no other socket.
    const nlohmann::ordered_json task = DumpOpenTask();
    // 4 is one past the last index and stands for not found; it also keeps the loop going until
    // the first match.
    size_t wire = 4, wrong = 4;
    for (size_t s = 0; s < 4 && wire == 4; ++s) {
        const int row = task["sockets"][s]["row"];
        // For example, if socket 0 lies in row 2 and its group differs from that of wire 2, the
        // pair is wire 2 and socket 0.
        if (task["sockets"][s]["group"] != task["wires"][static_cast<size_t>(row)]["group"]) {
            wire = static_cast<size_t>(row);
            wrong = s;
        }
    }
    ASSERT_LT(wire, 4u) << "the sockets were not shuffled on this seed";
    // The two names only tell the ends apart; the real colours depend on the shuffle.
    WireController* red = board->wireObj[wire];
    WireController* blue = board->listSocket[wrong];
    Drag(&red->gameObject(), &blue->gameObject());
    EXPECT_FALSE(red->done());
    EXPECT_EQ(red->rectTransform->anchoredPosition(), red->startPointWire);
    EXPECT_EQ(board->lastWrongSocket, blue->gameObject().name());
    EXPECT_TRUE(blue->wrongLamp->gameObject().activeSelf());
    // Slightly longer than the blink, so the lamp must have gone out by itself.
    Run(WireManager::kWrongBlinkSeconds + 0.1);
    EXPECT_FALSE(blue->wrongLamp->gameObject().activeSelf());
    // A socket does not drag; the board is as it was.
    WireController* socket = board->listSocket[wrong];
    // A copy of the resting place, to compare with after the attempt to drag the socket.
    const ng::Vec2 rest = socket->rectTransform->anchoredPosition();
    Drag(&socket->gameObject(), &red->gameObject());
    EXPECT_EQ(socket->rectTransform->anchoredPosition(), rest);
    EXPECT_EQ(WireManager::completeWire, 0);
    Run(0.5);
    EXPECT_TRUE(done->got.empty());
    EXPECT_FALSE(board->closing());
}

// --- washing machine --------------------------------------------------------------------------------

TEST_F(MachineTaskTest, TheLaundryRunsInItsOrderAndOnlyThenStarts) {
    auto* wash = OpenTask<WashingMachineManager>(GlobalUIInfo::WashingMachinePopup);
    EXPECT_TRUE(WashingMachineManager::clothesActive);
    EXPECT_EQ(wash->notifyText->text, "Open the door washing machine");
    EXPECT_FALSE(DumpOpenTask()["handShown"]);
    Tap(Find(wash, "buttonManager1"));  // open
    EXPECT_TRUE(wash->openOrClose);
    EXPECT_TRUE(wash->zoneObject->activeSelf());
    EXPECT_EQ(wash->notifyText->text, "Put clothes in the washing machine");
    // The drop zone becomes active only with the open door, so this step cannot come before the
    // tap above.
    Drag(Find(wash, "clothesRct"), wash->zoneObject);
    EXPECT_FALSE(WashingMachineManager::clothesActive);
    EXPECT_FALSE(wash->clothesRct->gameObject().activeSelf());
    Tap(Find(wash, "buttonManager0"));  // close
    EXPECT_FALSE(wash->openOrClose);
    EXPECT_EQ(wash->notifyText->text, "Select water level");
    // Closing the door on the clothes marks its step as done, which is why the next tap cannot
    // open it again.
    EXPECT_TRUE(wash->listButtonOff[2]);
    Tap(Find(wash, "buttonManager1"));  // the door no longer moves
    EXPECT_FALSE(wash->openOrClose);
    Tap(Find(wash, "waterBtn"));
    EXPECT_EQ(wash->waterLevelText->text, "1200ML");
    EXPECT_EQ(wash->notifyText->text, "Choose time");
    Tap(Find(wash, "timerBtn"));
    EXPECT_EQ(wash->timeSetText->text, "05:00");
    EXPECT_EQ(wash->notifyText->text, "Choose Start and Complete Task!!");
    // All settings are made, yet nothing counts until the start button is pressed.
    EXPECT_TRUE(done->got.empty());
    Tap(Find(wash, "startBtn"));
    Run(0.5);
    EXPECT_EQ(done->got, std::vector<MissionIngameName>{MissionIngameName::WashingMachine});
}

TEST_F(MachineTaskTest, LaundryPressesOutOfOrderDoNothing) {
    auto* wash = OpenTask<WashingMachineManager>(GlobalUIInfo::WashingMachinePopup);
    // Clothes onto the closed door: the drum is shut, they go back to the basket.
    Drag(Find(wash, "clothesRct"), Find(wash, "buttonManager1"));
    // Gives the clothes time to travel back, since the position is then compared exactly.
    Run(0.3);
    EXPECT_TRUE(WashingMachineManager::clothesActive);
    EXPECT_EQ(wash->clothesRct->anchoredPosition(), wash->clothesRest);
    // Tried from the last step back to the first, all before the door has been opened; the labels
    // must keep their zero values.
    for (const char* control : {"startBtn", "timerBtn", "waterBtn"}) Tap(Find(wash, control));
    EXPECT_EQ(wash->waterLevelText->text, "0ML");
    EXPECT_EQ(wash->timeSetText->text, "00:00");
    Tap(Find(wash, "buttonManager1"));  // open
    // Closing is allowed while the drum is empty but does not count as a step, so the water button
    // stays refused.
    Tap(Find(wash, "buttonManager0"));  // closed again, still empty
    EXPECT_EQ(wash->notifyText->text, "Don't close the door");
    Tap(Find(wash, "waterBtn"));
    // All five flags are still false, so none of the presses so far has been recorded as a
    // finished step.
    EXPECT_EQ(wash->listButtonOff, std::vector<bool>(5, false));
    EXPECT_EQ(wash->notifyText->text, "Don't close the door");
    // Time enough for a close, so a completion started by mistake would be seen.
    Run(0.5);
    EXPECT_TRUE(done->got.empty());
    EXPECT_FALSE(wash->closing());
}

}  // namespace

namespace {

// Leaving with a finger still down: a loose end and the clothes are back at rest when the popup
// opens again; what was done stays done.
TEST_F(MachineTaskTest, LeavingMidDragPutsTheLoosePiecesBack) {
    auto* board = OpenTask<WireManager>(GlobalUIInfo::WiringTask);
    const auto task = DumpOpenTask();
    // Connects one wire properly first, to show that leaving puts back only the pieces that are
    // still loose.
    Drag(Find(board, task["wires"][1]["end"]), Find(board, task["wires"][1]["socket"]));
    // The text is no socket, so the end hangs loose with the finger still down when the popup is
    // left.
    Drag(Find(board, "wire0"), Find(board, "infoText"), false);
    board->HandleSafeChoice();
    // The release comes after the popup has gone, so the popup cannot rely on it to put the wire
    // back.
    Lift({0, 0});
    EXPECT_EQ(OpenTask<WireManager>(GlobalUIInfo::WiringTask), board);
    EXPECT_EQ(board->wireObj[0]->rectTransform->anchoredPosition(), board->wireObj[0]->startPointWire);
    EXPECT_TRUE(board->wireObj[1]->done());
    // Opening the same board again keeps the count, while a fresh board starts from none.
    EXPECT_EQ(WireManager::completeWire, 1);
    board->HandleSafeChoice();
    Frame();

    auto* wash = OpenTask<WashingMachineManager>(GlobalUIInfo::WashingMachinePopup);
    // The clothes are held over the water button, away from the basket and the drum, so being at
    // rest later means they were put back.
    Drag(Find(wash, "clothesRct"), Find(wash, "waterBtn"), false);
    wash->HandleSafeChoice();
    Lift({0, 0});
    EXPECT_EQ(OpenTask<WashingMachineManager>(GlobalUIInfo::WashingMachinePopup), wash);
    EXPECT_EQ(wash->clothesRct->anchoredPosition(), wash->clothesRest);
    EXPECT_TRUE(done->got.empty());
}

}  // namespace
