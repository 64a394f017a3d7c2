// The character skeletons and state graphs in content/ against what the game asks of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/anim_assets.h"
#include "engine/anim/skeleton.h"
#include "engine/core/content.h"
#include "game/characters/character_names.h"
#include "support/log_capture.h"

namespace {

using ng::anim::AnimAssets;

// Names the in-level survivors and monsters play (their own tables), plus the screens' tables.
std::vector<std::string> SurvivorNames() {
    // These literals have no constant behind them here, so a renamed animation must be edited in
    // this list by hand, while the CharacterState names appended below follow their constants.
    std::vector<std::string> n = {"idle_item", "run_grabhand", "run_grabhand2", "run_item",    "run_item2",
                                  "fx",        "dance_6",      "lose",          "caught_idle", "caught_run",
                                  "grab",      "hide",         "revive"};
    // The braced list holds addresses, so a string is copied once, by push_back, and not a second
    // time into the list. A constant added to CharacterState stays unchecked until it is listed
    // here.
    for (const std::string* s : {&CharacterState::Idle,
                                 &CharacterState::Die,
                                 &CharacterState::Hit,
                                 &CharacterState::Attack,
                                 &CharacterState::Walk,
                                 &CharacterState::Box,
                                 &CharacterState::BoxRevert,
                                 &CharacterState::IdleBox,
                                 &CharacterState::RunBox,
                                 &CharacterState::JumpUp,
                                 &CharacterState::JumpDown,
                                 &CharacterState::JumpUpParkure,
                                 &CharacterState::JumpDownParkure,
                                 &CharacterState::SlideIn,
                                 &CharacterState::SlideLoop,
                                 &CharacterState::SlideOut,
                                 &CharacterState::Caught,
                                 &CharacterState::BattleAttack1,
                                 &CharacterState::BattleAttack2,
                                 &CharacterState::BattleAttack3,
                                 &CharacterState::BattleIdle,
                                 &CharacterState::Somersaults,
                                 &CharacterState::HulkShockware,
                                 &CharacterState::BattleDieBlue})
        n.push_back(*s);
    // These constants hold several variants apiece, and all of them are appended, since the game
    // may play any variant. The four must share one container type, or the pointer type of the
    // loop could not be deduced.
    for (const auto* list : {&CharacterState::Run, &CharacterState::Dance, &CharacterState::BattleDance,
                             &CharacterState::BattleRun})
        n.insert(n.end(), list->begin(), list->end());
    // Duplicates may remain: the names are just looked up one by one, so a repeat costs a second
    // lookup and changes no result.
    return n;
}

// One list serves all three monsters, so a name used for a single boss, such as those in
// IdlePurple or AttackGreen, must still exist in the skeletons of the other two.
std::vector<std::string> MonsterNames() {
    std::vector<std::string> n = {"idle",
                                  "run",
                                  "idle_carry",
                                  "run_carry",
                                  "walk",
                                  "attack_miss",
                                  "attack",
                                  "scan",
                                  "dance",
                                  "lose",
                                  "fear",
                                  BossAnimState::Run_X,
                                  BossAnimState::Jump};
    n.insert(n.end(), BossAnimState::IdlePurple.begin(), BossAnimState::IdlePurple.end());
    n.insert(n.end(), BossAnimState::AttackGreen.begin(), BossAnimState::AttackGreen.end());
    return n;
}

// Attachments store art without folder or extension: "monsters/grabbo/body" is looked for as
// "art/monsters/grabbo/body.svg" under the content root. This proves that the file is there, not
// that it can be drawn.
bool ArtExists(const std::string& art) {
    return std::filesystem::exists(ng::content::Path("art/" + art + ".svg"));
}

// Clearing the shared assets comes first, so that the skeletons are read again while the log is
// captured. One kept from an earlier test would bring its load messages too early to be seen here.
TEST(CharacterContentTest, SkeletonsLoadCleanlyWithEveryAnimationTheGamePlays) {
    AnimAssets::Shared().Clear();
    ngtest::LogCapture log;
    struct Figure {
        const char* name;
        std::vector<std::string> animations;
    };
    for (const Figure& f : {Figure{"survivor", SurvivorNames()}, Figure{"grabbo", MonsterNames()},
                            Figure{"stilta", MonsterNames()}, Figure{"clanko", MonsterNames()}}) {
        // A missing skeleton ends the whole test, because everything after it dereferences the
        // pointer. A missing animation is just recorded, so one run lists all the names a figure
        // lacks.
        auto d = AnimAssets::Shared().Skeleton(f.name);
        ASSERT_TRUE(d) << f.name;
        for (const std::string& a : f.animations)
            EXPECT_TRUE(d->FindAnimation(a)) << f.name << " lacks " << a;
        EXPECT_FALSE(d->FindAnimation(""));  // the empty "Win" name plays nothing
        ASSERT_TRUE(d->defaultSkin()) << f.name;
        // All skins are walked, not just the default one, so art missing from a seldom worn skin
        // is found too. Entries are grouped by slot, hence the third loop.
        for (const auto& skin : d->skins)
            for (const auto& slot : skin->entries())
                for (const auto& e : slot)
                    EXPECT_TRUE(ArtExists(e.attachment->art)) << skin->name() << ": " << e.attachment->art;
        // This goes over the animations in the data, including those absent from the name lists
        // above.
        for (const auto& a : d->animations) EXPECT_GT(a.duration, 0) << f.name << " " << a.name;
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

// Distinctness is tested by turning a skin into a string of its art names and inserting that into
// a set: an insert that reports false means an earlier skin already had the same string.
TEST(CharacterContentTest, SurvivorCarriesEverySkinTheGameBuildsEachADistinctLook) {
    auto d = AnimAssets::Shared().Skeleton("survivor");
    ASSERT_TRUE(d);
    std::set<std::string> looks;
    // A missing skin gives an empty string, so it fails the emptiness check by name and the loop
    // carries on to the next skin.
    auto lookOf = [&](const std::string& skin) {
        auto s = d->FindSkin(skin);
        if (!s) return std::string();
        std::string look;
        // Slot order is kept and ";" ends a name, so equal strings mean the same art in the same
        // sequence. Position and size are left out: two skins that differ in nothing else count as
        // one look.
        for (const auto& slot : s->entries())
            for (const auto& e : slot) look += e.attachment->art + ";";
        return look;
    };
    // Indices 0 to 23 are expected without gaps. The path comes from the game's own constant, so a
    // changed prefix there shows up here as missing skins.
    for (int i = 0; i < 24; ++i) {
        std::string look = lookOf(CharacterSkinPath::SkinCharacterPath + std::to_string(i));
        EXPECT_FALSE(look.empty()) << "Char/B" << i;
        EXPECT_TRUE(looks.insert(look).second) << "Char/B" << i << " looks like another skin";
    }
    // The same set is used again, so an A skin that copies a B skin fails as well as one that
    // copies another A skin.
    for (int i = 0; i < 9; ++i) {
        std::string look = lookOf("Char/A" + std::to_string(i));
        EXPECT_FALSE(look.empty()) << "Char/A" << i;
        EXPECT_TRUE(looks.insert(look).second) << "Char/A" << i << " looks like another skin";
    }
    // Skins file attachments under the slot's index together with a name, so the index is looked
    // up once and used for all 24 pieces.
    int carry = d->FindSlot("carry");
    // Skin names count sets from 1 and art files count them from 0, while pieces start at 0 in
    // both: "Item/item2_3" must show "collectables/set1_piece3".
    for (int set = 1; set <= 4; ++set) {
        for (int piece = 0; piece < 6; ++piece) {
            std::string name = "Item/item" + std::to_string(set) + "_" + std::to_string(piece);
            auto s = d->FindSkin(name);
            ASSERT_TRUE(s) << name;
            const auto* a = s->GetAttachment(carry, "carry");
            ASSERT_TRUE(a) << name;
            EXPECT_EQ(a->art,
                      "collectables/set" + std::to_string(set - 1) + "_piece" + std::to_string(piece));
        }
    }
}

TEST(CharacterContentTest, SameBodyWithDifferentPiecesShowsDifferentObjectsInTheHands) {
    auto d = AnimAssets::Shared().Skeleton("survivor");
    ASSERT_TRUE(d);
    // Builds a fresh skin from the body and then the piece. The skeleton shares ownership of it,
    // so it outlives this lambda. SetSlotsToSetupPose follows SetSkin so that the slots take their
    // attachments from the new skin. Both names must exist, as the result of FindSkin is
    // dereferenced unchecked.
    auto dress = [&](ng::anim::Skeleton& s, const char* piece) {
        auto mix = std::make_shared<ng::anim::Skin>("mix");
        for (const char* n : {"Char/A3", piece}) mix->AddSkin(*d->FindSkin(n));
        s.SetSkin(mix);
        s.SetSlotsToSetupPose();
    };
    // Both skeletons are built on the same data, so the checks also show that dressing one leaves
    // the other alone.
    ng::anim::Skeleton a(d), b(d);
    dress(a, "Item/item1_2");
    dress(b, "Item/item3_5");
    const auto* ca = a.FindSlot("carry")->attachment();
    const auto* cb = b.FindSlot("carry")->attachment();
    ASSERT_TRUE(ca && cb);
    EXPECT_NE(ca->art, cb->art);
    EXPECT_EQ(a.FindSlot("body")->attachment()->art, b.FindSlot("body")->attachment()->art);
    // Carrying closes the hands; empty hands have nothing in the carry slot.
    EXPECT_EQ(a.FindSlot("hand_right")->attachment()->art, "char/hand_right_closed");
    // No skin is set on this one, so the carry slot exists but holds a null attachment, which
    // callers must expect.
    ng::anim::Skeleton empty(d);
    EXPECT_EQ(empty.FindSlot("carry")->attachment(), nullptr);
}

TEST(CharacterContentTest, GraphsHaveTheStatesTheirValuesAndTheTriggers) {
    // The two lists run in parallel: triggers[k] must lead to states[k]. Adding a state without
    // its trigger at the same index shifts the pairs after it.
    struct Graph {
        const char* name;
        std::vector<std::pair<std::string, int>> states;
        std::vector<std::string> triggers;
    };
    const std::vector<std::pair<std::string, int>> monsterStates = {
        {"IDLE", 0}, {"RUN", 1},       {"WALK", 2},     {"ATTACKSLIP", 3}, {"ATTACKEXACTLY", 4},
        {"SCAN", 5}, {"IDLECARRY", 6}, {"RUNCARRY", 7}, {"LOSE", 8},       {"WIN", 9}};
    // In the order of the states they lead to.
    const std::vector<std::string> monsterTriggers = {"Idle",           "Run",  "Walk",       "Attack_Slip",
                                                      "Attack_Exactly", "Scan", "Idle_Carry", "Run_Carry",
                                                      "Lose",           "Win"};
    // Spelling matters to the lookup and differs between the figures: the survivor has
    // "Idle_carry" where the monsters have "Idle_Carry". Values differ too, with IDLECARRY being 2
    // for the survivor and 6 for a monster.
    const Graph graphs[] = {
        {"survivor",
         {{"IDLE", 0},
          {"RUN", 1},
          {"IDLECARRY", 2},
          {"RUNCARRY", 3},
          {"DEAD", 4},
          {"WIN", 5},
          {"LOSE", 6},
          {"CAUGHTIDLE", 7},
          {"CAUGHTRUN", 8}},
         {"Idle", "Run", "Idle_carry", "Run_carry", "Dead", "Win", "Lose", "Caught_idle", "Caught_run"}},
        {"grabbo", monsterStates, monsterTriggers},
        {"stilta", monsterStates, monsterTriggers},
        {"clanko", monsterStates, monsterTriggers},
    };
    ngtest::LogCapture log;
    for (const Graph& g : graphs) {
        auto data = AnimAssets::Shared().Graph(g.name);
        ASSERT_TRUE(data) << g.name;
        // The entry is an index into the states, not a state value, so it is resolved to a name
        // before comparing.
        EXPECT_EQ(data->states[static_cast<size_t>(data->entry)].name, "IDLE");
        for (const auto& [state, value] : g.states) {
            // A negative result means not found. The assertion has to come before the cast, since
            // -1 as size_t would index far outside the vector.
            int i = data->FindState(state);
            ASSERT_GE(i, 0) << g.name << " " << state;
            EXPECT_EQ(data->states[static_cast<size_t>(i)].value, value);
        }
        // Every trigger leads to exactly its state from anywhere.
        for (size_t k = 0; k < g.triggers.size(); ++k) {
            int p = data->FindParameter(g.triggers[k]);
            ASSERT_GE(p, 0) << g.name << " " << g.triggers[k];
            // A negative "from" marks a transition that may leave any state. Only those with the
            // trigger as their sole condition count, because a second condition could hold the
            // trigger back. If several match, the last one is judged.
            int reached = -1;
            for (const auto& t : data->transitions)
                if (t.from < 0 && t.conditions.size() == 1 && t.conditions[0].parameter == p) reached = t.to;
            ASSERT_GE(reached, 0) << g.triggers[k];
            // Compared by value: the survivor's "Run_carry" is at k = 3, so the state reached must
            // have the value 3 of RUNCARRY.
            EXPECT_EQ(data->states[static_cast<size_t>(reached)].value, g.states[k].second) << g.triggers[k];
        }
    }
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
