#pragma once
// The sound and touch part of the dump, "feedback": what the audio system would make heard (the
// device, the music track and its level, the mixer groups, the latest effect starts with their
// level) and what the haptics did with the latest requests. A level of 0 is silence: a muted group
// shows in the gains, not only in the settings.
#include <nlohmann/json.hpp>

void AppendFeedbackDump(nlohmann::ordered_json& doc);
