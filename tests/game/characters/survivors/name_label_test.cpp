// Floating names: a crowd's names are laid out so each can be read.
#include <gtest/gtest.h>

#include <vector>

#include "game/characters/survivors/name_label.h"
#include "support/engine_fixture.h"

namespace {

struct NameLabelTest : ngtest::EngineFixture {
    NameLabel* Label(const std::string& text, ng::Vec2 at) {
        ng::GameObject* o = engine.CreateObject(text);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* l = o->AddComponent<NameLabel>();
        l->SetText(text);
        return l;
    }
};

TEST_F(NameLabelTest, NamesThatWouldCoverEachOtherStepUpOrFade) {
    // Six survivors packed at the start point, as at the start of a night.
    std::vector<NameLabel*> crowd;
    const char* names[] = {"Juniper", "Milo", "Hazel", "Otto", "Suki", "Bram"};
    for (int i = 0; i < 6; ++i)
        crowd.push_back(Label(names[i], {0.3f * static_cast<float>(i % 3), 0.05f * static_cast<float>(i)}));
    NameLabel* alone = Label("Wren", {8, 0});
    Frame();
    // The front-most (lowest) keeps its place; no two readable names share a line's room.
    EXPECT_EQ(crowd[0]->layoutOffset(), (ng::Vec2{}));
    EXPECT_EQ(crowd[0]->layoutAlpha(), 1.0f);
    int stepped = 0, faded = 0;
    for (NameLabel* l : crowd) {
        stepped += l->layoutOffset().y > 0;
        faded += l->layoutAlpha() < 1;
        EXPECT_GE(l->layoutOffset().y, 0);
        EXPECT_LE(l->layoutOffset().y, NameLabel::kMaxSteps * l->height * 1.2f);
    }
    EXPECT_GE(stepped, 3);
    EXPECT_EQ(stepped + faded, 5);  // everyone behind the front-most had to move or fade
    for (size_t i = 0; i < crowd.size(); ++i)
        for (size_t j = i + 1; j < crowd.size(); ++j) {
            if (crowd[i]->layoutAlpha() < 1 || crowd[j]->layoutAlpha() < 1) continue;
            const ng::Vec2 a = crowd[i]->transform().position().xy() + crowd[i]->layoutOffset();
            const ng::Vec2 b = crowd[j]->transform().position().xy() + crowd[j]->layoutOffset();
            EXPECT_TRUE(std::abs(a.y - b.y) >= crowd[i]->height * 1.1f || std::abs(a.x - b.x) > 1.0f)
                << names[i] << " and " << names[j] << " overlap";
        }
    // A name with room around it stays where it is.
    EXPECT_EQ(alone->layoutOffset(), (ng::Vec2{}));
    EXPECT_EQ(alone->layoutAlpha(), 1.0f);
    // When the crowd parts, every name comes back over its own head.
    for (int i = 0; i < 6; ++i)
        crowd[static_cast<size_t>(i)]->transform().SetPosition({3.0f * static_cast<float>(i), 0, 0});
    Frame();
    for (NameLabel* l : crowd) {
        EXPECT_EQ(l->layoutOffset(), (ng::Vec2{}));
        EXPECT_EQ(l->layoutAlpha(), 1.0f);
    }
}

}  // namespace
