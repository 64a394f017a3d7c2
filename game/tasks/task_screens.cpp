/*
 * Ties each task kind to its screen path and to the function that builds it, and reports the state
 * of the open task. One table feeds both the template registration and the list of kinds, so the
 * two cannot disagree. RegisterTaskScreens has to run before a task screen is first opened by its
 * path. DumpOpenTask does not use the table: it searches the open screens for a task popup.
 */
#include "game/tasks/task_screens.h"

#include "engine/core/engine.h"
#include "game/foundation/canvas_manager.h"
#include "game/foundation/global_ui_info.h"
#include "game/tasks/beverage_task_popup.h"
#include "game/tasks/box_tasks.h"
#include "game/tasks/camera_task_popup.h"
#include "game/tasks/charcoal_disc_manager.h"
#include "game/tasks/lever_tasks.h"
#include "game/tasks/memo_button_manager.h"
#include "game/tasks/memory2_button_manager.h"
#include "game/tasks/monitor_tree_manager.h"
#include "game/tasks/piano_memory_manager.h"
#include "game/tasks/search_tasks.h"
#include "game/tasks/temperature_manager.h"
#include "game/tasks/timer_tasks.h"
#include "game/tasks/washing_machine_manager.h"
#include "game/tasks/wifi_manager.h"
#include "game/tasks/wire_manager.h"

namespace {

struct TaskScreen {
    MissionIngameName kind;
    const char* identifier;
    ng::GameObject* (*build)(ng::Engine&);
};

// To add a kind, add one row here; a kind with no row gets neither a template nor a place in
// TaskKindsWithPopups. The table is built on first use and lives until the program ends, so
// references to it stay valid.
const std::vector<TaskScreen>& Screens() {
    static const std::vector<TaskScreen> screens = {
        {MissionIngameName::MonitorTree, GlobalUIInfo::MonitorTreePopup, &MonitorTreeManager::BuildTemplate},
        {MissionIngameName::RebootWifi, GlobalUIInfo::RebootWifiPopup, &WifiManager::BuildTemplate},
        {MissionIngameName::ChangeTemperature, GlobalUIInfo::ChangeTemperaturePopup,
         &TemperatureManager::BuildTemplate},
        {MissionIngameName::ReplaceWaterJug, GlobalUIInfo::ReplaceWaterJug, &ReplaceWaterJug::BuildTemplate},
        {MissionIngameName::UploadFile, GlobalUIInfo::UploadFilePopup, &UploadManager::BuildTemplate},
        {MissionIngameName::Camera, GlobalUIInfo::CameraTaskPopup, &CameraTaskPopup::BuildTemplate},
        {MissionIngameName::MemoryButton, GlobalUIInfo::MemoButtonPopup, &MemoButtonManager::BuildTemplate},
        {MissionIngameName::Memory2Button, GlobalUIInfo::MemoButtonPopup2,
         &Memory2ButtonManager::BuildTemplate},
        {MissionIngameName::PianoMemory, GlobalUIInfo::PianoMemory, &PianoMemoryManager::BuildTemplate},
        {MissionIngameName::CharcoalDisc, GlobalUIInfo::CharcoalDisc, &CharcoalDiscManager::BuildTemplate},
        {MissionIngameName::CameraTivi, GlobalUIInfo::CameraTivi, &CameraTiviManager::BuildTemplate},
        {MissionIngameName::FindBear, GlobalUIInfo::FindBear, &FindBearManager::BuildTemplate},
        {MissionIngameName::EmptyGarbage, GlobalUIInfo::EmptyGarbageTaskPopup,
         &EmptyGarbageTaskPopup::BuildTemplate},
        {MissionIngameName::ConveyorBelt, GlobalUIInfo::ConveyorBeltTaskPopup,
         &ConveyorBeltPopup::BuildTemplate},
        {MissionIngameName::PutBox, GlobalUIInfo::PutBox, &PutBoxManager::BuildTemplate},
        {MissionIngameName::CloseBox, GlobalUIInfo::CloseBox, &CloseBoxManager::BuildTemplate},
        {MissionIngameName::Beverage, GlobalUIInfo::BeverageTaskPopup, &BeverageTaskPopup::BuildTemplate},
        {MissionIngameName::Wiring, GlobalUIInfo::WiringTask, &WireManager::BuildTemplate},
        {MissionIngameName::WashingMachine, GlobalUIInfo::WashingMachinePopup,
         &WashingMachineManager::BuildTemplate},
    };
    return screens;
}

}  // namespace

void RegisterTaskScreens(ng::Engine& engine) {
    // Only the function pointer is handed over; no popup is built by this loop itself. The key is
    // the default path followed by the identifier, and must equal the path used to open the
    // screen.
    for (const TaskScreen& s : Screens())
        engine.RegisterTemplate(std::string(GlobalUIInfo::UIDefaultPath) + s.identifier, s.build);
}

const std::vector<MissionIngameName>& TaskKindsWithPopups() {
    // The list is filled once, in table order, and later calls return the same vector. Duplicate
    // rows would show up as duplicate kinds.
    static const std::vector<MissionIngameName> kinds = [] {
        std::vector<MissionIngameName> k;
        for (const TaskScreen& s : Screens()) k.push_back(s.kind);
        return k;
    }();
    return kinds;
}

nlohmann::ordered_json DumpOpenTask() {
    // Layers are searched from the highest number down, and each layer from its last screen back,
    // so with several tasks open the first match in that order wins. Screens that are not task
    // popups fail the cast and are passed over.
    for (int l = kUILayerCount - 1; l >= 0; --l) {
        // The list is held in a local so that rbegin and rend come from the same container and it
        // outlives the loop.
        const auto screens = CanvasManager::OpenScreens(static_cast<eUILayer>(l));
        for (auto it = screens.rbegin(); it != screens.rend(); ++it)
            if (const auto* task = dynamic_cast<const TaskPopup*>(*it)) return task->DumpState();
    }
    // Becomes a JSON null, which a reader can tell apart from a task's object.
    return nullptr;
}
