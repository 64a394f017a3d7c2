/*
 * Checks what a survivor does whoever steers it: taking, carrying and dropping objects, being
 * caught, its skin and its end poses. Most tests create a bot-side survivor with the fixture and
 * call its methods directly; the first one walks the player with the stick. A load is given
 * through Carry, which repeats the steps of a hand coming home. Effects of DeadState that come
 * after a delay are checked shortly before and shortly after they are due.
 */
#include <gtest/gtest.h>

#include "game/characters/monsters/boss_manager.h"
#include "game/match/match_hud.h"
#include "survivor_fixture.h"

namespace {

using ng::Vec2;
using ngtest::SurvivorWorld;

// Only the collectable set matters to a survivor's skin.
struct SetHud : MatchHud {
    // The number the skin test varies. It becomes the first number of the carried art: set 2 with
    // piece 1 gives collectables/set2_piece1.
    int32_t set = 0;
    std::vector<std::string> names;
    float currentTimeCountdown() const override { return 45; }
    int32_t currentCollect() const override { return set; }
    const std::vector<std::string>& listNamePlayer() const override { return names; }
    void LoadItemsCollectIngame(int32_t) override {}
    void SetItemDisplayIngame(int32_t, int32_t) override {}
    void LoadAlivePanel(int32_t, int32_t, bool) override {}
    void CheckStateAlive(bool, int32_t, int32_t) override {}
    int32_t SlotCount() const override { return 0; }
    int32_t SlotId(int32_t) const override { return 0; }
    void UpdateStateItemCollect(int32_t) override {}
    void UpdateStateMission(int32_t) override {}
    bool HasTaskSlot() const override { return false; }
    void UpdateTaskMachine() override {}
};

class SurvivorBaseTest : public SurvivorWorld {
  protected:
    // The object in the hands, as a hand bringing it home leaves it.
    void Carry(CharacterManager* c, KeyLevel* key) {
        // The order matters: the survivor must know the object before CheckHandDragDone turns it
        // into a load. The frame at the end lets the skin catch up.
        c->SetPickItem(key);
        key->gameObject().SetActive(false);
        c->CheckHandDragDone();
        Frame();
    }
};

TEST_F(SurvivorBaseTest, WalkingIntoAFreeTargetObjectTakesItOnlyWithEmptyHands) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full hands" : "empty hands");
        // The second pass runs 20 units higher, clear of what the first one left.
        const float y = full ? 20.0f : 0.0f;
        CharacterControl* c = Player({0, y});
        // The last argument is the piece number and comes back in the art name checked below,
        // set0_piece3.
        KeyLevel* key = Key({2.5f, y}, 3);
        if (full) c->currentBox = c->totalBox;
        stick->inputVector = {1, 0, 0};
        Run(0.6);
        stick->inputVector = {};
        // Makes sure the survivor really passed the object at 2.5, otherwise the full-hands pass
        // would prove nothing.
        EXPECT_GT(c->transform().position().x, 3.0f);  // walked over it
        if (!full) {
            EXPECT_EQ(c->keyDrop.Get(), key);
            EXPECT_FALSE(key->gameObject().activeSelf());
            EXPECT_TRUE(c->isCarry);
            EXPECT_EQ(Art(c, "carry"), "collectables/set0_piece3");
            Run(0.1);
            EXPECT_EQ(c->stateAnim, STATE_ANIM_CHARACTER::IDLECARRY);
            EXPECT_EQ(Track0(c), "idle_item");  // the same idle with or without a load
        } else {
            EXPECT_EQ(c->keyDrop.Get(), nullptr);
            EXPECT_TRUE(key->gameObject().activeSelf());
            // An object that was refused keeps its free tag, so it can still be taken by others.
            EXPECT_EQ(key->gameObject().tag(), KeyLevel::kFreeTag);
        }
    }
}

TEST_F(SurvivorBaseTest, CaughtCarrierDropsTheObjectWhereCaughtAfterTheMonstersDelay) {
    struct Case {
        BossType kind;
        float delay;
    };
    const Case cases[] = {{BossType::Grabbo, 0.35f}, {BossType::Stilta, 0.45f}, {BossType::Clanko, 0.35f}};
    float y = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(ToString(k.kind));
        y += 20;
        CharacterManager* c = Bot(1, 0, false, {0, y});
        KeyLevel* key = Key({5, y + 5});
        Carry(c, key);
        ng::GameObject* catchPoint = engine.CreateObject("CatchPoint");
        catchPoint->transform().SetPosition({4, y, 0});
        // Noted before the catch, because the survivor is later moved to the catch point 4 units
        // away.
        const Vec2 caughtAt = c->transform().position().xy();

        c->DeadState(k.kind, &catchPoint->transform());
        EXPECT_TRUE(c->isDead);
        EXPECT_EQ(c->gameObject().layer(), ng::PhysicsLayers::kDefault);
        EXPECT_FALSE(c->myBox->enabled());
        EXPECT_FALSE(c->boneHandRight->activeSelf());
        // Stops 0.05 before the delay, and the run below ends 0.05 after it. For Stilta that means
        // looking at 0.40 and at 0.50 seconds.
        Run(k.delay - 0.05);
        EXPECT_EQ(c->keyDrop.Get(), key);
        EXPECT_FALSE(key->gameObject().activeSelf());

        Run(0.1);
        EXPECT_EQ(c->keyDrop.Get(), nullptr);
        EXPECT_TRUE(key->gameObject().activeSelf());
        EXPECT_EQ(key->gameObject().tag(), KeyLevel::kFreeTag);  // grabbable again
        // The object must lie where the survivor was caught, not at the catch point it now hangs
        // from.
        EXPECT_LT(Vec2::Distance(key->transform().position().xy(), caughtAt), 1e-4f);
        EXPECT_EQ(c->transform().parent(), &catchPoint->transform());
        EXPECT_LT(Vec2::Distance(c->transform().position().xy(), {4, y}), 1e-4f);
        EXPECT_EQ(c->stateAnim, STATE_ANIM_CHARACTER::CAUGHTIDLE);
    }
}

TEST_F(SurvivorBaseTest, CatchWithoutAMonsterKindNeverHangsTheSurvivor) {
    CharacterManager* c = Bot(1, 0, false);
    KeyLevel* key = Key({5, 5});
    Carry(c, key);
    ng::GameObject* catchPoint = engine.CreateObject("CatchPoint");
    c->DeadState(BossType::None, &catchPoint->transform());
    // Longer than any delay in the test above, so a drop or a hanging would have happened by now.
    Run(1);
    EXPECT_EQ(c->keyDrop.Get(), key);
    // Without a monster kind neither delayed step takes place: the load stays in hand and the
    // survivor is not attached.
    EXPECT_NE(c->transform().parent(), &catchPoint->transform());
    // A second catch changes nothing.
    c->DeadState(BossType::Grabbo, &catchPoint->transform());
    Run(1);
    EXPECT_NE(c->transform().parent(), &catchPoint->transform());
}

TEST_F(SurvivorBaseTest, SkinFollowsTheSkinSetAndTheCarriedPiece) {
    struct Case {
        int id, skin;
        bool playerSkin;
        int set, piece;
        const char* path;
        const char* body;
        const char* carry;
    };
    // The letter follows playerSkin, A without it and B with it, and the digit is the skin number.
    // The id has no part in it: ids 4 and 2 with skin 3 both give B3.
    const Case cases[] = {
        {3, 3, false, 0, 2, "Char/A3", "char/skins/A3/body", "collectables/set0_piece2"},
        {4, 3, true, 0, 2, "Char/B3", "char/skins/B3/body", "collectables/set0_piece2"},
        {2, 3, true, 0, 4, "Char/B3", "char/skins/B3/body", "collectables/set0_piece4"},
        {1, 7, false, 2, 1, "Char/A7", "char/skins/A7/body", "collectables/set2_piece1"},
    };
    SetHud hud;
    // The HUD is a local object registered by pointer, so it is cleared at the end of the test
    // before it goes out of scope.
    SetCurrentMatchHud(&hud);
    float y = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        hud.set = k.set;
        // y is raised inside the argument, so the cases stand at 20, 40, 60 and 80, and the object
        // below uses the new value.
        CharacterManager* c = Bot(k.id, k.skin, k.playerSkin, {0, y += 20});
        EXPECT_EQ(c->path, k.path);
        EXPECT_EQ(Art(c, "body"), k.body);
        EXPECT_EQ(Art(c, "carry"), "");
        Carry(c, Key({5, y + 5}, k.piece));
        EXPECT_EQ(Art(c, "body"), k.body);
        EXPECT_EQ(Art(c, "carry"), k.carry);
        // Collecting empties the hands, and the carried art goes with the load.
        c->KeyCollect();
        EXPECT_EQ(Art(c, "carry"), "");
    }
    ClearCurrentMatchHud(&hud);
}

// The first end flag wins: caught before winning stays caught, and winning before losing stays
// won.
TEST_F(SurvivorBaseTest, EndPosesAreRefusedOnceAnotherEndFlagIsSet) {
    CharacterManager* caught = Bot(1, 0, false);
    caught->DeadState(BossType::Grabbo, nullptr);
    caught->WinState();
    Run(0.2);
    EXPECT_FALSE(caught->isWin);
    EXPECT_NE(caught->stateAnim, STATE_ANIM_CHARACTER::WIN);

    CharacterManager* winner = Bot(2, 0, false, {10, 0});
    winner->WinState();
    winner->LoseState();
    Run(0.2);
    EXPECT_TRUE(winner->isWin);
    EXPECT_FALSE(winner->isLose);
    EXPECT_EQ(winner->stateAnim, STATE_ANIM_CHARACTER::WIN);
    // rfind with position 0 only matches at the start of the name, so any dance is accepted.
    EXPECT_EQ(Track0(winner).rfind("dance_", 0), 0u) << Track0(winner);
}

TEST_F(SurvivorBaseTest, MoreTimeLiftsTheDefeatAndTheCollider) {
    CharacterManager* c = Bot(1, 0, false);
    c->LoseState();
    // The collider is switched off by hand, as LoseState is not what this test relies on for that,
    // and MoreTime has to turn it on again.
    c->myBox->SetEnabled(false);
    c->MoreTime();
    EXPECT_FALSE(c->isLose);
    EXPECT_TRUE(c->myBox->enabled());
}

}  // namespace
