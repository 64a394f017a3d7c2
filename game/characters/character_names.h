/*
 * Gathers the string constants that callers pass to the animation and skin functions, so the
 * spelling of each name is kept in one place. There is no logic here: single names are plain
 * strings, and names with variants are lists from which the caller picks by index. The members are
 * inline statics, so they are read without an instance and every file that includes this header
 * shares one copy. A changed value must match the skeleton data, because a name the data lacks
 * plays nothing.
 */
#pragma once
// Animation names and skin name prefixes for figures shown on screens (home, shops, popups, the
// loading curtain). The in-level survivors and monsters keep their own tables with their classes.
// Every name here exists in content/skeletons except CharacterState::Win's empty name, which plays
// nothing by design.
#include <string>
#include <vector>

struct CharacterState {
    static inline const std::string Idle = "idle";
    static inline const std::string Die = "die";
    static inline const std::string Hit = "hit";
    static inline const std::string Attack = "attack";
    // The first entry carries no number, so index and suffix differ by one: Run[0] is "run" and
    // Run[1] is "run2". BattleRun follows the same pattern.
    static inline const std::vector<std::string> Run = {"run", "run2", "run3", "run4"};
    static inline const std::string Walk = "walk";
    static inline const std::string Box = "box";
    static inline const std::string BoxRevert = "box_revert";
    static inline const std::string IdleBox = "idle_box";
    static inline const std::string RunBox = "run_box";
    static inline const std::vector<std::string> Win = {""};
    // Numbering starts at 1 while the index starts at 0, so Dance[2] is "dance_3". Pick an index
    // below size(), as the lists differ in length.
    static inline const std::vector<std::string> Dance = {"dance_1", "dance_2", "dance_3", "dance_4",
                                                          "dance_5"};
    static inline const std::string JumpUp = "jump_up";
    static inline const std::string JumpDown = "jump_down";
    // The parkour jumps are separate animations whose names differ from the plain jumps only by
    // the final 1.
    static inline const std::string JumpUpParkure = "jump_up1";
    static inline const std::string JumpDownParkure = "jump_down1";
    static inline const std::string SlideIn = "slide_in";
    static inline const std::string SlideLoop = "slide_loop";
    static inline const std::string SlideOut = "slide_out";
    static inline const std::string Caught = "caught";
    static inline const std::string BattleAttack1 = "battle_attack1";
    static inline const std::string BattleAttack2 = "battle_attack2";
    static inline const std::string BattleAttack3 = "battle_attack3";
    static inline const std::vector<std::string> BattleDance = {
        "battle_dance1", "battle_dance2", "battle_dance3", "battle_dance4", "battle_dance5", "battle_dance6"};
    static inline const std::string BattleIdle = "battle_idle";
    static inline const std::vector<std::string> BattleRun = {"battle_run", "battle_run2", "battle_run3",
                                                              "battle_run4", "battle_run5"};
    static inline const std::string Somersaults = "battle_somersaults";
    static inline const std::string HulkShockware = "mode6_hulk";
    static inline const std::string BattleDieBlue = "battle_die_blue";
};

// Several constants share a value: Attack and AttackBlue are both "attack", and IdlePurple[0]
// equals Idle. Comparing the playing animation's name therefore cannot tell which constant was
// used.
struct BossAnimState {
    static inline const std::string Idle = "idle";
    static inline const std::vector<std::string> IdlePurple = {"idle", "open_idle"};
    static inline const std::string Run = "run";
    static inline const std::string Run_X = "run_X";
    static inline const std::string Attack = "attack";
    static inline const std::string AttackBlue = "attack";
    // Index 0 is the left attack and index 1 the right one.
    static inline const std::vector<std::string> AttackGreen = {"attack_left", "attack_right"};
    static inline const std::string Jump = "jump";
    static inline const std::string Lose = "lose";
};

// A figure's skin is the prefix followed by the decimal skin id ("Char/B" + 7).
struct CharacterSkinPath {
    // Has the same value as the bot prefix below, so a player and a bot with the same id wear the
    // same skin. The two can still be changed separately.
    static inline const std::string SkinCharacterPath = "Char/B";
    static inline const std::string SkinCharacterBotPath = "Char/B";
    static inline const std::string WeaponPath = "weapon";
    // The die skins use another folder but the same id: 12 gives "skin/B12" here and "Char/B12"
    // above.
    static inline const std::string SkinCharacterDiePath = "skin/B";
    static inline const std::string SkinCharacterBotDiePath = "skin/B";
};
