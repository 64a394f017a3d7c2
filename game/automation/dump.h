#pragma once
// The "ui" part of the automation dump: the open identifiers of each layer, oldest first, and
// the visible texts of every open screen.
//
//   {"Background": [...], "Menu": ["MainUI/HomeMenu"], "Popup": ["Popup/SettingPopup"],
//    "AlwaysOnTop": [], "texts": {"MainUI/HomeMenu": ["NIGHT 1", ...], ...}}
//
// A text is visible when its object is active and no canvas group above it is fully transparent.
// Two open screens with one identifier list their texts under "ID" and "ID#2".
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ng {
class Component;
class GameObject;
namespace ui {
class Text;
}
}  // namespace ng

nlohmann::ordered_json DumpUi();
std::vector<std::string> VisibleTexts(const ng::GameObject& root);

// A value of a dump by a dotted path ("ui.Popup.0", "match.isWin", "ui.Menu.length"); null when
// the path leads nowhere. "length" of an array, object or string lands in scratch.
const nlohmann::ordered_json* DumpLookup(const nlohmann::ordered_json& dump, const std::string& path,
                                         nlohmann::ordered_json& scratch);

// Small readers the dump's parts share: whether a widget shows (a missing one does not), and a
// label's text ("" when there is none).
bool DumpShown(const ng::Component* c);
bool DumpShown(const ng::GameObject* o);
std::string DumpText(const ng::ui::Text* t);
