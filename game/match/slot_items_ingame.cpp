/*
 * Builds one slot of the match screen's row and drives its icon. Create makes the nodes with a
 * transparent icon and a hidden tick. InitData or InitDataCollect then stores the id and picks the
 * picture through ShowPiece or ShowMission, which fade the icon in. Later the UpdateState methods
 * play the collected or solved look. Both Init methods test `icon` before calling the Show
 * methods, which use it unchecked.
 */
#include "game/match/slot_items_ingame.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/data/game_data.h"
#include "game/match/control_button_player.h"
#include "game/match/hud_builder.h"

SlotItemsIngame* SlotItemsIngame::Create(ng::Engine& e, ng::GameObject* parent) {
    ng::GameObject* root = hud::Node(e, parent, "SlotItemsIngame", {{0, 1}, {0, 1}, {}, {75, 75}});
    auto* frame = hud::Picture(e, root, "frame", "ui/panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {75, 75}},
                               ng::Color::Hex(0xfff1d6, 0.85f));
    frame->type = ng::ui::Image::Type::Sliced;
    frame->border = {36, 36, 36, 36};
    frame->preserveAspect = false;
    auto* slot = root->AddComponent<SlotItemsIngame>();
    slot->icon = hud::Picture(e, root, "icon", "", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {62, 62}});
    slot->icon->color.a = 0;  // fades in once it knows what it shows
    slot->checkDone =
        &hud::Picture(e, root, "checkDone", "ui/icon_tick", {{1, 0}, {0.5f, 0.5f}, {-10, 12}, {40, 40}})
             ->gameObject();
    slot->checkDone->SetActive(false);
    return slot;
}

void SlotItemsIngame::FadeIcon(float alpha) {
    if (!icon) return;
    // The lambdas capture the image rather than the slot. The fade starts from whatever alpha the
    // icon has at that moment.
    ng::ui::Image* img = icon;
    ng::tween::To(
        engine(), [img] { return img->color.a; }, [img](float a) { img->color.a = a; }, alpha, kFade)
        .SetEase(ng::Ease::Linear)
        .SetTarget(img, img->Token());
}

void SlotItemsIngame::ShowPiece(int32_t indexCollection, int32_t piece, float alpha) {
    GameData* data = GameData::I();
    if (!data) return;
    const auto& sets = data->itemsIngameData.listItemIngame;
    // The set index is checked before it is used to reach `items`, so the order of these tests
    // matters. A bad index leaves the icon as it was.
    if (indexCollection < 0 || static_cast<size_t>(indexCollection) >= sets.size() || piece < 0 ||
        static_cast<size_t>(piece) >= sets[static_cast<size_t>(indexCollection)].items.size()) {
        ng::log::Warning("SlotItemsIngame: no piece " + std::to_string(piece) + " in collectable set " +
                         std::to_string(indexCollection));
        return;
    }
    icon->sprite = sets[static_cast<size_t>(indexCollection)].items[static_cast<size_t>(piece)];
    FadeIcon(alpha);
}

void SlotItemsIngame::ShowMission(int32_t kind, float alpha) {
    GameData* data = GameData::I();
    if (!data) return;
    const auto& rows = data->missionIngameData.missionIngameInfo;
    // The kind serves directly as the row's position in the table.
    if (kind < 0 || static_cast<size_t>(kind) >= rows.size()) {
        ng::log::Warning("SlotItemsIngame: no mini-task row for kind " + std::to_string(kind));
        return;
    }
    icon->sprite = rows[static_cast<size_t>(kind)].normalSprite;
    FadeIcon(alpha);
}

void SlotItemsIngame::InitData(int32_t indexCollection, int32_t indexValue) {
    // Stored before the early returns, so the slot can still be found by its id when no picture
    // could be shown.
    idSlot = indexValue;
    if (!icon) return;
    if (ControlButtonPlayer::InTutorialScene(engine())) {
        // In the tutorial indexCollection chooses the type of slot: 1 is a mini-task, 0 a piece of
        // set 0. Other values leave the icon transparent.
        if (indexCollection == 1)
            ShowMission(indexValue, kMissionAlpha);
        else if (indexCollection == 0)
            ShowPiece(0, indexValue, kPieceAlpha);
        return;
    }
    GameData* data = GameData::I();
    // Without game data this falls back to Night1, where ShowPiece returns early by itself. On
    // nights other than the first two no picture is set.
    const ModeGameType night = data ? data->CurrentNight() : ModeGameType::Night1;
    if (night == ModeGameType::Night1)
        ShowPiece(indexCollection, indexValue, kPieceAlpha);
    else if (night == ModeGameType::Night2)
        ShowMission(indexValue, kMissionAlpha);
}

void SlotItemsIngame::UpdateStateItemCollect() {
    if (!icon) return;
    ng::Transform& t = icon->transform();
    engine().tweens().Kill(&icon->gameObject());
    // The killed tween may have stopped part-way. Starting again from 1 lets quick repeats each go
    // 1 to 1.5 and back, without the icon staying enlarged.
    t.SetLocalScale({1, 1, 1});
    ng::tween::Scale(t, 1.5f, kFade).SetLoops(2, ng::LoopType::Yoyo).SetEase(ng::Ease::InOutQuad);
    FadeIcon(1);
}

void SlotItemsIngame::UpdateStateMission() {
    // The icon fades to its solved alpha while the tick appears at once.
    FadeIcon(kSolvedAlpha);
    if (checkDone) checkDone->SetActive(true);
}

void SlotItemsIngame::InitDataCollect(int32_t indexCollection, int32_t idCollect) {
    idSlot = idCollect;
    if (!icon) return;
    // Goes straight to full alpha, without asking for the scene or the night as InitData does.
    ShowPiece(indexCollection, idCollect, 1);
}
