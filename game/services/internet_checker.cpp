#include "game/services/internet_checker.h"

void InternetChecker::OnCreate() {
    CheckInstance();
}

bool InternetChecker::Connected() {
    return !Exists() || Instance()->IsHaveConnection();
}
