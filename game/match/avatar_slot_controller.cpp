/*
 * Drives one avatar tile of the match screen, built by Create and then filled by InitData with a
 * portrait, the alive ring and a zero count. After that UpdateState either marks the character
 * caught or adds to its carried total, and keeps caught_, the ring, the tint and the label in
 * step. The label shows only on a night that counts carried objects, and being caught hides it
 * whatever the night.
 */
#include "game/match/avatar_slot_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/match/hud_builder.h"

namespace {
// Missing game data counts as the first night, so the label shows then too.
bool CountsCarriedObjects() {
    GameData* data = GameData::I();
    return !data || data->CurrentNight() == ModeGameType::Night1;
}
}  // namespace

AvatarSlotController* AvatarSlotController::Create(ng::Engine& e, ng::GameObject* parent) {
    ng::GameObject* root = hud::Node(e, parent, "AvatarSlotController", {{0, 1}, {0, 1}, {}, {76, 76}});
    auto* a = root->AddComponent<AvatarSlotController>();
    a->avatar = hud::Picture(e, root, "avatar", "", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {66, 66}});
    a->border = hud::Picture(e, root, "border", a->alive, {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {76, 76}});
    a->txtItemCollectValue = hud::Label(e, root, "txtItemCollectValue", "x0", 24,
                                        {{1, 0}, {1, 0}, {6, -6}, {52, 30}}, ng::ui::TextAnchor::MiddleRight);
    a->txtItemCollectValue->gameObject().SetActive(false);
    return a;
}

void AvatarSlotController::InitData(int32_t id, int32_t idSkin, bool bothasskin) {
    idChar = id;
    totalValue = 0;
    caught_ = false;
    if (border) border->sprite = alive;
    GameData* data = GameData::I();
    if (avatar && data) {
        // Character 0 reads the player skins, and so does any other when bothasskin is set; the
        // rest index the bot table.
        const bool playerTable = id == 0 || bothasskin;
        const auto& rows =
            playerTable ? data->skinResourceData.listSkinResource : data->skinResourceData.listSkinBot;
        // With 3 rows, skins 0 to 2 pass; -1 or 3 logs a warning and takes the fallback portrait.
        if (idSkin >= 0 && static_cast<size_t>(idSkin) < rows.size()) {
            avatar->sprite = rows[static_cast<size_t>(idSkin)].icon;
        } else {
            ng::log::Warning(std::string("AvatarSlotController: no ") + (playerTable ? "player" : "bot") +
                             " skin " + std::to_string(idSkin) + " for character " + std::to_string(id));
            avatar->sprite = "portraits/bot_0";
        }
    }
    if (txtItemCollectValue) txtItemCollectValue->text = "x0";
    ShowCount(CountsCarriedObjects());
}

void AvatarSlotController::ShowCount(bool visible) {
    if (txtItemCollectValue) txtItemCollectValue->gameObject().SetActive(visible);
}

void AvatarSlotController::TintAvatar(float grey) {
    if (!avatar) return;
    ng::ui::Image* img = avatar;
    // An earlier fade still running would write the same colour, so it is killed first. The alpha
    // is carried over, so only the brightness changes.
    engine().tweens().Kill(img);
    const ng::Color to{grey, grey, grey, img->color.a};
    ng::tween::To(
        engine(), [img] { return img->color; }, [img](ng::Color c) { img->color = c; }, to, kTint)
        .SetEase(ng::Ease::Linear)
        .SetTarget(img, img->Token());
}

void AvatarSlotController::PlayAvatarTween() {
    engine().tweens().Kill(&gameObject());
    // A punch cut short can leave the scale off 1, and the next one would start from there.
    transform().SetLocalScale({1, 1, 1});
    ng::tween::PunchScale(transform(), {-0.3f, -0.3f, 0}, 0.45f, 8);
}

void AvatarSlotController::UpdateState(bool isAlive, int32_t value) {
    if (isAlive) {
        caught_ = true;
        totalValue = 0;
        if (txtItemCollectValue) txtItemCollectValue->text = "x0";
        ShowCount(false);
        if (border) border->sprite = unalive;
        PlayAvatarTween();
        TintAvatar(0.45f);
        return;
    }
    caught_ = false;
    // A negative value lowers the total: x3 with value -1 becomes x2. Being caught zeroed it, so
    // counting then restarts from value.
    totalValue += value;
    if (txtItemCollectValue) txtItemCollectValue->text = "x" + std::to_string(totalValue);
    ShowCount(CountsCarriedObjects());
    if (border) border->sprite = alive;
    TintAvatar(1.0f);
}
