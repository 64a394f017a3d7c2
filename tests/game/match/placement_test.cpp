// The level builder on the real levels: who is placed where when a match starts.
#include <gtest/gtest.h>

#include <cmath>

#include "game/match/key_level.h"
#include "game/match/machine_controller.h"
#include "game/match/target_key_level.h"
#include "match_fixture.h"
#include "support/save_folder.h"

namespace {

using ngtest::CountingSurvivor;
using ngtest::MatchWorld;

// Works on x and y alone: two objects on the same spot at different depths count as 0 apart.
float Distance(ng::Vec3 a, ng::Vec3 b) {
    return ng::Vec2::Distance(a.xy(), b.xy());
}
// Bodies placed against a wall may be nudged by a hair on the first physics step.
constexpr float kNudge = 0.01f;

// Each seed builds a fresh world, and seed % size walks through LevelNormal in turn, so the rules
// below are checked on changing levels as well as changing draws. The SCOPED_TRACE names the seed
// and level, which is enough to replay a failing round.
TEST(Placement, SurvivorMatchOnTheFirstNightOverManySeeds) {
    ngtest::SaveFolder folder;
    int boostedBots = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        const int number = GameData::LevelNormal[seed % GameData::LevelNormal.size()];
        SCOPED_TRACE("seed " + std::to_string(seed) + ", Level_" + std::to_string(number));
        MatchWorld w(seed);
        // Start only hands back the level; the lists checked below are read after Place has run.
        LevelController* lc =
            w.Start(ModeGameType::Night1, TypeCharacter::Pipkin, "Levels/Level_" + std::to_string(number));
        ASSERT_NE(lc, nullptr);
        w.Place();

        // One player, five bots, the player first; one Grabbo run by the game.
        ASSERT_EQ(lc->listCharacter.size(), 6u);
        CharacterManager* player = lc->listCharacter[0].Get();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->id_Player, 0);
        EXPECT_EQ(w.referee->_charControl.Get(), &player->gameObject());
        const ng::Vec3 start = lc->startPoint->transform().position();
        // The player stands 3 below the start point, while the bots further down stand in a row
        // 2.5 below it.
        EXPECT_LT(Distance(player->transform().position(), start + ng::Vec3(0, -3, 0)), kNudge);
        ASSERT_EQ(lc->listMonster.size(), 1u);
        EXPECT_EQ(lc->listMonster[0]->typeBoss, BossType::Grabbo);
        // A monster run by the game hangs under boss_point. The player's own monster hangs under
        // character_point, as the monster match below checks.
        EXPECT_EQ(lc->listMonster[0]->gameObject().parent(), lc->boss_point.Get());

        int boosted = 0;
        for (int a = 1; a <= 5; ++a) {
            // The cast fails if the bot was not built as the fixture's counting type, and without
            // that type there is no boosts counter to read.
            auto* bot = dynamic_cast<CountingSurvivor*>(lc->listCharacter[static_cast<size_t>(a)].Get());
            ASSERT_NE(bot, nullptr);
            EXPECT_EQ(bot->id_Player, a);
            // Index and id agree for characters, but the HUD's names hold bots only, so bot 1 has
            // name 0 and bot 5 has name 4.
            EXPECT_EQ(bot->DisplayName(), w.hud.names[static_cast<size_t>(a - 1)]);
            // Bots 1 and 2 wear plain bot skins, 3 to 5 skins of the player's set.
            EXPECT_EQ(bot->botHasSkin, a >= 3);
            EXPECT_GE(bot->id_Skin, 0);
            // The upper bound is exclusive: bots 1 and 2 get ids 0 to 8, bots 3 to 5 get ids 0 to
            // 23.
            EXPECT_LT(bot->id_Skin, a >= 3 ? 24 : 9);
            EXPECT_EQ(bot->radiusAttack, ng::Vec2(10, 9));
            const ng::Vec3 p = bot->transform().position();
            EXPECT_FLOAT_EQ(p.y, start.y - 2.5f);
            // Bots spread sideways by at most 1.5 either way; the extra 1e-4 only absorbs float
            // rounding.
            EXPECT_LE(std::fabs(p.x - start.x), 1.5f + 1e-4f);
            EXPECT_LE(bot->boosts, 1);
            boosted += bot->boosts;
            EXPECT_TRUE(w.hud.Called("LoadAlivePanel " + std::to_string(a) + " " +
                                     std::to_string(bot->id_Skin) + " " + (a >= 3 ? "true" : "false")));
        }
        EXPECT_LE(boosted, 2);
        // A single seed may boost nobody, so the check that boosts happen at all has to wait for
        // the sum over all seeds.
        boostedBots += boosted;

        // Six target objects, pieces 0 to 5, at least 2 apart and more than 8 from the start.
        EXPECT_TRUE(w.hud.Called("LoadItemsCollectIngame 6"));
        ASSERT_EQ(lc->lstKey.size(), 6u);
        EXPECT_EQ(lc->lstPosKey.size(), 15u);
        for (size_t i = 0; i < lc->lstKey.size(); ++i) {
            KeyLevel* key = lc->lstKey[i].Get();
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->idIcon, static_cast<int32_t>(i));
            EXPECT_TRUE(key->gameObject().CompareTag("ItemPullDrag"));
            EXPECT_GT(Distance(key->transform().position(), start), 8.0f);
            // Comparing with earlier keys only visits each pair once: 15 pairs for six keys.
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(Distance(key->transform().position(), lc->lstKey[j]->transform().position()), 2.0f);
        }
        EXPECT_EQ(lc->lstCurrentKeyAIMove.size(), 6u);
    }
    // The boost is drawn at all (35 % a bot, at most two a match).
    EXPECT_GT(boostedBots, 0);
}

// Each case uses the same seed, so the night and level are what differ. Nights 3 and 5 share a
// monster, and none of these nights lays out the keys that Night1 does.
TEST(Placement, TheMonsterOfASurvivorMatchFollowsTheNight) {
    ngtest::SaveFolder folder;
    const struct {
        ModeGameType night;
        const char* level;
        BossType monster;
    } cases[] = {
        {ModeGameType::Night2, "Levels/Level_2", BossType::Stilta},
        {ModeGameType::Night3, "Levels/Level_3", BossType::Clanko},
        {ModeGameType::Night5, "Levels/Level_5", BossType::Clanko},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        MatchWorld w(7);
        LevelController* lc = w.Start(c.night, TypeCharacter::Pipkin, c.level);
        w.Place();
        ASSERT_EQ(lc->listMonster.size(), 1u);
        EXPECT_EQ(lc->listMonster[0]->typeBoss, c.monster);
        EXPECT_TRUE(lc->lstKey.empty());
    }
}

// Night2 brings Stilta when the player is a survivor. Finding a single Clanko here shows that the
// player's choice decides the monster and that the night's own one is left out.
TEST(Placement, AMonsterMatchPlacesThePlayersMonsterAndFiveBotsAndNoAIMonster) {
    ngtest::SaveFolder folder;
    MatchWorld w(3);
    LevelController* lc = w.Start(ModeGameType::Night2, TypeCharacter::ClankoMonster, "Levels/Level_4");
    w.Place();
    ASSERT_EQ(lc->listMonster.size(), 1u);
    BossManager* monster = lc->listMonster[0].Get();
    EXPECT_EQ(monster->typeBoss, BossType::Clanko);
    EXPECT_EQ(monster->gameObject().parent(), lc->character_point.Get());
    EXPECT_EQ(w.referee->_bossControl.Get(), &monster->gameObject());
    // It stands on one of the monster spawn points, and the camera follows it.
    const ng::Vec3 at = monster->transform().position();
    EXPECT_TRUE(std::any_of(lc->posInstanceBossGrabbo.begin(), lc->posInstanceBossGrabbo.end(),
                            [&](const auto& p) { return Distance(p->transform().position(), at) < kNudge; }));
    const auto& targets = CameraController::Instance()->rig()->targets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].target.Get(), &monster->gameObject());
    EXPECT_EQ(lc->listCharacter.size(), 5u);
    // Id 0 belongs to the player, who is not among the survivors here, so the list starts with bot
    // 1 at index 0.
    EXPECT_EQ(lc->listCharacter[0]->id_Player, 1);
    // The referee counts catches against the five bots.
    w.referee->CheckWin(TypeCharacter::ClankoMonster, 4);
    // The second argument adds up over calls: 4 catches leave one bot free, and 1 more makes 5 and
    // ends the match. The win then reaches both sides, as isWin on the monster and isLose on the
    // bot.
    EXPECT_FALSE(w.referee->isWin);
    w.referee->CheckWin(TypeCharacter::ClankoMonster, 1);
    EXPECT_TRUE(w.referee->isWin);
    EXPECT_TRUE(monster->isWin);
    EXPECT_TRUE(lc->listCharacter[0]->isLose);
}

// The HUD total is the sum over the machines: 3 machines with numberActive 3 give the 9 in "0 9",
// with 0 done at the start.
TEST(Placement, TheMachineNightCountsNineStagesOnThreeMachines) {
    ngtest::SaveFolder folder;
    MatchWorld w(5);
    LevelController* lc = w.Start(ModeGameType::Night3, TypeCharacter::Pipkin, "Levels/Level_6");
    w.Place();
    EXPECT_TRUE(w.hud.Called("SetItemDisplayIngame 0 9"));
    EXPECT_EQ(lc->numberTabmachine, 3);
    ASSERT_EQ(lc->listMachineIngame.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lc->listMachineIngame[i]->numberActive, 3);
        // Machine i takes place i, in order, and the match is exact, without the kNudge allowance
        // used for bodies.
        EXPECT_EQ(lc->listMachineIngame[i]->transform().position(),
                  lc->posInstanceMachine[i]->transform().position());
    }
}

}  // namespace
