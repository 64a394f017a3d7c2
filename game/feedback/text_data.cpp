/*
 * Keeps a label in step with the game data. Enabling it finds the text, fills it at once and
 * registers for UpdateData; each such event fills it again through Refresh, and disabling it ends
 * the registration.
 */
#include "game/feedback/text_data.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/feedback/abbrevation_utility.h"
#include "game/foundation/event_dispatcher.h"

// Without game data the balances read as 0. The stored level counts from 0, so 2 shows as "Level:
// 3" and missing data as "Level: 1".
std::string TextData::TextFor(TextType type) {
    GameData* data = GameData::I();
    switch (type) {
        case TextType::Coin:
            return AbbrevationUtility::AbbreviateNumber(data ? data->Coin() : 0);
        case TextType::Diamond:
            return AbbrevationUtility::AbbreviateNumber(data ? data->Diamond() : 0);
        case TextType::Level:
            return "Level: " + std::to_string((data ? data->CurrentLevel() : 0) + 1);
    }
    return {};
}

void TextData::OnEnable() {
    if (!txtOut) txtOut = gameObject().GetComponent<ng::ui::Text>();
    Refresh();
    // The flag keeps registration and removal in pairs, so OnDestroy can call OnDisable again
    // after a normal disable without removing twice.
    if (!listening_) {
        EventDispatcherExtension::RegisterListener(this, EventID::UpdateData,
                                                   EventListener(this, &TextData::OnUpdateData));
        listening_ = true;
    }
}

void TextData::OnDisable() {
    if (!listening_) return;
    EventDispatcherExtension::RemoveListener(this, EventID::UpdateData,
                                             EventListener(this, &TextData::OnUpdateData));
    listening_ = false;
}

void TextData::OnDestroy() {
    OnDisable();
}

void TextData::OnUpdateData(ng::Component*, const std::any&) {
    Refresh();
}

void TextData::Refresh() {
    if (txtOut) txtOut->text = TextFor(textType);
}
