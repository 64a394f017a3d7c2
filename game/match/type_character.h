/*
 * Gives each playable role a fixed integer value and a printable name, and groups the three
 * monsters under one test. None and Pipkin both fail that test, so a false result does not by
 * itself mean a survivor.
 */
#pragma once
// The character the player plays in a match.
#include <cstdint>

enum class TypeCharacter : int32_t {
    None = 0,
    Pipkin = 1,
    GrabboMonster = 2,
    StiltaMonster = 3,
    ClankoMonster = 4,
};

inline const char* ToString(TypeCharacter t) {
    switch (t) {
        case TypeCharacter::None:
            return "None";
        case TypeCharacter::Pipkin:
            return "Pipkin";
        case TypeCharacter::GrabboMonster:
            return "GrabboMonster";
        case TypeCharacter::StiltaMonster:
            return "StiltaMonster";
        case TypeCharacter::ClankoMonster:
            return "ClankoMonster";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "";
}

inline bool IsMonster(TypeCharacter t) {
    return t == TypeCharacter::GrabboMonster || t == TypeCharacter::StiltaMonster ||
           t == TypeCharacter::ClankoMonster;
}
