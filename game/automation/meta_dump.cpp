/*
 * Adds the state of the screens around a match: the loading curtain, the coin and diamond
 * balances, and the home cards. Each helper builds one JSON object and the function at the end
 * attaches it under its key. The values are mostly read from the widgets themselves, so the dump
 * tells what a player would see and not just what the data holds. A missing widget gives an empty
 * text or a false.
 */
#include "game/automation/meta_dump.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/data/enums.h"
#include "game/data/game_data.h"
#include "game/feedback/add_item_effect_manager.h"
#include "game/feedback/text_data.h"
#include "game/meta/home_menu.h"
#include "game/meta/item_select_mode_controller.h"
#include "game/meta/loading_transition_fx.h"
#include "game/meta/scene_load_manager.h"

namespace {

// With no curtain object the function returns early: "state" is null and the keys after it, such
// as "fillAmount", are absent.
nlohmann::ordered_json Loading() {
    nlohmann::ordered_json l;
    l["isLoading"] = SceneLoadManager::Exists() && SceneLoadManager::Instance()->isLoading;
    if (!LoadingTransitionFX::Exists()) {
        l["state"] = nullptr;
        return l;
    }
    LoadingTransitionFX* fx = LoadingTransitionFX::Instance();
    l["state"] = LoadingTransitionFX::ToString(fx->state());
    l["fillAmount"] = fx->fillAmount();
    l["runnerSkin"] = fx->runnerSkin();
    l["runnerAnimation"] = fx->runnerAnimation();
    l["versionText"] = fx->versionText ? fx->versionText->text : "";
    return l;
}

// What the counters on screen say; without any on screen, what they would say.
nlohmann::ordered_json Balances(ng::Engine& engine) {
    nlohmann::ordered_json b;
    std::string coin, diamond;
    bool shown = false;
    // Goes through the labels until each currency has a text: the first one that is not empty
    // wins. If two coin labels show "120" and "95", the one found first is reported and the other
    // is ignored.
    for (TextData* label : engine.FindObjectsOfType<TextData>()) {
        if (!label->txtOut || !label->gameObject().activeInHierarchy()) continue;
        if (label->textType == TextData::TextType::Coin && coin.empty()) coin = label->txtOut->text;
        if (label->textType == TextData::TextType::Diamond && diamond.empty()) diamond = label->txtOut->text;
        // Set by a visible label of whatever type, so "shown" can be true while the coin and
        // diamond texts both come from the fallback below.
        shown = true;
    }
    b["shown"] = shown;
    b["coin"] = coin.empty() ? TextData::TextFor(TextData::TextType::Coin) : coin;
    b["diamond"] = diamond.empty() ? TextData::TextFor(TextData::TextType::Diamond) : diamond;
    // The two effect keys are absent, not 0, when there is no effect manager.
    if (AddItemEffectManager::Exists()) {
        AddItemEffectManager* fx = AddItemEffectManager::Instance();
        b["effectsRunning"] = fx->countShowUI;
        b["iconsShowing"] = fx->ActiveIconCount();
    }
    return b;
}

std::string Text(const ng::ui::Text* t) {
    return t ? t->text : "";
}

// Uses HomeMenu::I() without a test, so the caller has to make sure that the menu exists. Empty
// card slots are skipped, which shifts the index of the cards after them.
nlohmann::ordered_json Home() {
    nlohmann::ordered_json h;
    nlohmann::ordered_json cards = nlohmann::ordered_json::array();
    for (ItemSelectModeController* c : HomeMenu::I()->cards) {
        if (!c) continue;
        nlohmann::ordered_json card;
        card["night"] = ToString(c->modeGameType);
        card["widget"] = c->gameObject().name();
        card["title"] = Text(c->titleText);
        card["lockState"] = ItemSelectModeController::ToString(c->lockState());
        const bool locked = c->lockState() != ItemSelectModeController::LockState::Unlocked;
        // The label may still hold an old text once the card is unlocked, so it is read just while
        // the card is locked.
        card["lockText"] = locked ? Text(c->infoLockText) : "";
        card["wins"] = Text(c->winCountText);
        card["losses"] = Text(c->loseCountText);
        card["price"] = c->diamondUnlockMode;
        // activeSelf looks at the object's own switch and not at its parents, which is enough here
        // because the menu above it was found active.
        card["progress"] = c->progressObj && c->progressObj->activeSelf() ? Text(c->progressValueText) : "";
        card["mostPlayed"] = c->mostPlayerObj && c->mostPlayerObj->activeSelf();
        cards.push_back(card);
    }
    h["cards"] = cards;
    return h;
}

}  // namespace

void AppendMetaDump(ng::Engine& engine, nlohmann::ordered_json& doc) {
    doc["loading"] = Loading();
    doc["balances"] = Balances(engine);
    // The validity test comes first so that I() is not asked for a menu that does not exist.
    if (HomeMenu::IsInstanceValid() && HomeMenu::I()->gameObject().activeInHierarchy()) doc["home"] = Home();
}
