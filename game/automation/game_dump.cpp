/*
 * Builds the dump in one pass over the running game: some sections are written here, the rest come
 * from Append functions that get the same document and add to it. The JSON type keeps insertion
 * order, so keys come out in the order in which they are first written. One pair of calls also
 * depends on order for its content: the popup part creates the object that the result part
 * extends.
 */
#include "game/automation/game_dump.h"

#include "engine/core/engine.h"
#include "game/automation/autoplay.h"
#include "game/automation/controls_dump.h"
#include "game/automation/dump.h"
#include "game/automation/feedback_dump.h"
#include "game/automation/match_dump.h"
#include "game/automation/meta_dump.h"
#include "game/automation/popup_dump.h"
#include "game/automation/result_dump.h"
#include "game/automation/tutorial_dump.h"
#include "game/data/game_data.h"
#include "game/match/game_controller.h"
#include "game/services/ad_request_log.h"
#include "game/services/api.h"
#include "game/tasks/task_screens.h"

nlohmann::ordered_json DumpGame(ng::Engine& engine) {
    nlohmann::ordered_json doc;
    doc["scene"] = engine.activeSceneName();
    doc["ui"] = DumpUi();
    doc["autoplay"] = ToString(CurrentAutoplaySide());
    doc["autoplayResults"] = AutoplayResults();
    // The open mini-task's puzzle, as a script needs it to play (null when none is open).
    doc["task"] = DumpOpenTask();
    // Without a progress record the key is still written, as null, so a lookup finds it either
    // way.
    if (GameData* data = GameData::I()) {
        doc["progress"] = data->GetData();
    } else {
        doc["progress"] = nullptr;
    }
    AppendMetaDump(engine, doc);
    AppendPopupDump(doc);
    AppendFeedbackDump(doc);
    // Must come after AppendPopupDump, which assigns a fresh "popups" object: run earlier, the
    // entries added here would be overwritten.
    AppendResultDump(doc);
    {
        nlohmann::ordered_json ads;
        ads["backEnd"] = ToString(API::backEnd);
        ads["IsBannerShowing"] = API::IsBannerShowing;
        nlohmann::ordered_json requests = nlohmann::ordered_json::array();
        for (const AdRequestRecord& r : AdRequestLog::Last())
            requests.push_back({{"kind", r.kind}, {"placement", r.placement}, {"result", r.result}});
        ads["lastRequests"] = requests;
        doc["ads"] = ads;
    }
    // Without a controller this block adds neither "match" nor "level", so the keys are not there
    // as nulls. AppendMatchDump gets doc, not m: its keys land at the top level beside "match".
    if (GameController::Exists()) {
        GameController* gc = GameController::Instance();
        nlohmann::ordered_json m;
        m["typeCharacter"] = ToString(gc->typeCharacter);
        m["isWin"] = gc->isWin;
        m["isLose"] = gc->isLose;
        m["isRevive"] = gc->isRevive;
        m["isMoreTime"] = gc->isMoreTime;
        m["isTargetEnd"] = gc->isTargetEnd;
        m["currentCollectObject"] = gc->currentCollectObject;
        m["currentKillEnemy"] = gc->currentKillEnemy;
        m["activeMission"] = ToString(gc->activeMission);
        nlohmann::ordered_json skills = nlohmann::ordered_json::array();
        for (SkillNameType s : GameController::listSkillAdded) skills.push_back(ToString(s));
        m["listSkillAdded"] = skills;
        doc["match"] = m;
        doc["level"] = gc->levelNumber;
        AppendMatchDump(doc);
    }
    AppendTutorialDump(doc);
    AppendControlsDump(engine, doc);
    return doc;
}
