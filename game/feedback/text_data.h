#pragma once
// TextData: a label that shows one value of the progress record and follows it: the coin or
// diamond balance (abbreviated, "1.5K") or the level ("Level: 3"). It refreshes on every
// UpdateData while enabled, so a counter climbs as reward icons land.
#include <any>
#include <string>

#include "engine/core/component.h"

namespace ng::ui {
class Text;
}

class TextData : public ng::Component {
  public:
    enum class TextType { Coin = 0, Diamond = 1, Level = 2 };

    TextType textType = TextType::Coin;
    ng::ui::Text* txtOut = nullptr;  // defaults to the text on this object

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Refresh();
    // The text for the current record.
    static std::string TextFor(TextType type);

  private:
    void OnUpdateData(ng::Component* sender, const std::any& param);
    bool listening_ = false;
};
