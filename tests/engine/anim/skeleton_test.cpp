/*
 * Checks the skeleton code in two parts: posing a figure, and loading its data from JSON. Most
 * pose tests build a Skeleton on the arm figure from animtest::ArmData(), change local values,
 * skins, aims or animations, and compare world positions or shown art with numbers worked out by
 * hand. Changed local values reach the world transforms through UpdateWorldTransform() or a
 * player's Pose(), so one of them has to run between a change and a world check. The loader tests
 * feed small documents and separate broken structure, which rejects the whole document, from
 * broken details, which are dropped with a logged warning.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_player.h"
#include "support/log_capture.h"

using ng::Vec2;
using ng::anim::Curve;
using ng::anim::Skeleton;
using ng::anim::Skin;

namespace {

// Compares both components on their own, so eps is a limit per axis and not a distance. A failure
// is reported at the lines in here, not at the caller's line.
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// A skin mixed from data skins in list order, the way the game dresses figures.
std::shared_ptr<Skin> Mix(const ng::anim::SkeletonData& d, std::initializer_list<const char*> names) {
    // Skins are added one after another, so a later name wins where two skins fill the same place.
    // A name the data does not have is skipped, and a list of only such names gives an empty mix.
    auto mix = std::make_shared<Skin>("mix");
    for (const char* n : names)
        if (auto s = d.FindSkin(n)) mix->AddSkin(*s);
    return mix;
}

// Gives the art of what the slot shows now, after the skin has been applied, rather than the
// attachment's name. The slot index is used unchecked, so the slot name must exist in the data.
const std::string& ArtOf(const Skeleton& s, const char* slot) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kNone = "(none)";
    const ng::anim::Slot& sl = s.slots()[static_cast<size_t>(s.data().FindSlot(slot))];
    return sl.attachment() ? sl.attachment()->art : kNone;
}

// The setup pose has the body at (0, 1), the arm half a unit to its right and the hand two units
// below the arm. Turned by 90 degrees, the arm's offset (0.5, 0) becomes (0, 0.5) and the hand's
// (0.5, -2) becomes (2, 0.5), which gives (0, 1.5) and (2, 1.5). The first check also needs a new
// skeleton to have its world transforms ready without an update call.
TEST(SkeletonTest, WorldTransformsFollowParentsAndMirror) {
    Skeleton s(animtest::ArmData());
    ExpectNear(s.FindBone("hand")->worldPosition(), {0.5f, -1});
    // Turning the body turns everything on it about the body's origin.
    s.FindBone("body")->rotation = 90;
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("arm")->worldPosition(), {0, 1.5f});
    ExpectNear(s.FindBone("hand")->worldPosition(), {2, 1.5f});
    // x scale -1 mirrors the whole figure about the root.
    s.FindBone("body")->rotation = 0;
    // The mirror belongs to the skeleton and not to a bone, so local bone values stay as they are
    // and x changes sign only in the world result.
    s.scaleX = -1;
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("hand")->worldPosition(), {-0.5f, -1});
}

// Attachment lookup goes through the mixed skin first and then the default skin. Red has no eyes
// of its own, so blue's shades stay in both orders of red and blue, while the body follows
// whichever of the two comes last.
TEST(SkeletonTest, SkinMixLaterSkinsOverrideEarlierOnesAndDefaultFillsTheRest) {
    auto d = animtest::ArmData();
    Skeleton s(d);
    s.SetSkin(d->defaultSkin());
    EXPECT_EQ(ArtOf(s, "body"), "a/body");
    EXPECT_EQ(ArtOf(s, "carry"), "(none)");  // nothing in the hands without an item skin

    struct Case {
        std::initializer_list<const char*> names;
        const char* body;
        const char* eyes;
        const char* carry;
    };
    const Case cases[] = {
        {{"red"}, "a/red_body", "a/eyes_open", "(none)"},
        {{"red", "blue"}, "a/blue_body", "a/shades", "(none)"},
        {{"blue", "red"}, "a/red_body", "a/shades", "(none)"},
        {{"red", "item1"}, "a/red_body", "a/eyes_open", "a/item1"},
        {{"red", "item1", "item2"}, "a/red_body", "a/eyes_open", "a/item2"},
        {{"nothing-of-that-name"}, "a/body", "a/eyes_open", "(none)"},
    };
    for (const Case& c : cases) {
        s.SetSkin(Mix(*d, c.names));
        // One skeleton serves all the cases, so its slots are put back to their setup attachments
        // before the art is read, and no case depends on the one before.
        s.SetSlotsToSetupPose();
        EXPECT_EQ(ArtOf(s, "body"), c.body);
        EXPECT_EQ(ArtOf(s, "eyes"), c.eyes);
        EXPECT_EQ(ArtOf(s, "carry"), c.carry);
    }
}

// Both skeletons share one data object, so the skin has to be held per skeleton. SetSkin() alone
// must bring up the setup attachments here, as the slots are not reset afterwards.
TEST(SkeletonTest, TwoFiguresWithOneBodyAndDifferentItemsShowDifferentItems) {
    auto d = animtest::ArmData();
    Skeleton a(d), b(d);
    a.SetSkin(Mix(*d, {"red", "item1"}));
    b.SetSkin(Mix(*d, {"red", "item2"}));
    EXPECT_EQ(ArtOf(a, "carry"), "a/item1");
    EXPECT_EQ(ArtOf(b, "carry"), "a/item2");
    EXPECT_EQ(ArtOf(a, "body"), ArtOf(b, "body"));
}

TEST(SkeletonTest, SkinChangeKeepsTheShownAttachmentName) {
    auto d = animtest::ArmData();
    Skeleton s(d);
    // No skin is set yet, so the name is found in the default skin.
    s.SetAttachment("eyes", "eyes_closed");
    s.SetSkin(d->FindSkin("blue"));
    // blue has no closed eyes: the default skin's still show.
    EXPECT_EQ(ArtOf(s, "eyes"), "a/eyes_closed");
    // The same attachment name can lead to different art: eyes_open is a/shades in blue and
    // a/eyes_open in the default skin.
    s.SetAttachment("eyes", "eyes_open");
    EXPECT_EQ(ArtOf(s, "eyes"), "a/shades");
}

// The shoulder is at (0.5, 1), so the target (1.6, 0.2) is about 1.36 away, well within the arm's
// two units, and the elbow has to bend. The mirrored pass puts the target at x -1.6, since aim
// targets are given in the space after mirroring.
TEST(SkeletonTest, TwoBoneAimPutsTheTipOnAReachableTarget) {
    for (float scaleX : {1.0f, -1.0f}) {
        Skeleton s(animtest::ArmData());
        s.scaleX = scaleX;
        s.FindAim("reach")->mix = 1;
        Vec2 target{1.6f * scaleX, 0.2f};
        s.SetAimTarget("reach", target);
        s.UpdateWorldTransform();
        ExpectNear(s.FindBone("hand")->worldPosition(), target, 1e-3f);
        // Bent the configured way: the elbow sits below the shoulder-to-target line when facing right.
        Vec2 elbow = s.FindBone("forearm")->worldPosition();
        Vec2 shoulder = s.FindBone("arm")->worldPosition();
        // The sign of the cross product tells on which side of the shoulder-to-target line the
        // elbow lies. Mirroring flips that sign, and multiplying by scaleX flips it back, so one
        // check serves both facings.
        float side = Vec2::Cross(target - shoulder, elbow - shoulder) * scaleX;
        EXPECT_LT(side, 0);
    }
}

TEST(SkeletonTest, AimOutOfReachStretchesTowardsTheTargetAndMixBlends) {
    Skeleton s(animtest::ArmData());
    s.FindAim("reach")->mix = 1;
    s.UpdateWorldTransform();  // the target bone at (2, 1), within the two-unit arm
    ExpectNear(s.FindBone("hand")->worldPosition(), {2, 1}, 1e-3f);
    // The target is 9.5 units from the shoulder at (0.5, 1) and the arm reaches 2, so the hand
    // stops at x 2.5 on the same height.
    s.SetAimTarget("reach", {10, 1});
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("hand")->worldPosition(), {2.5f, 1}, 1e-3f);  // arm straight along the line
    s.SetBonesToSetupPose();                                            // mix back to 0
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("hand")->worldPosition(), {0.5f, -1});
    // One-bone aim: the arm's hanging axis (-90) points at the target.
    s.FindAim("point")->mix = 1;
    // Only the direction counts for this aim: the target is 3 units from the shoulder, yet the
    // hand ends 2 units away, at (2.5, 1).
    s.SetAimTarget("point", {0.5f + 3, 1});
    s.UpdateWorldTransform();
    ExpectNear(s.FindBone("hand")->worldPosition(), {2.5f, 1}, 1e-3f);
}

// A mask has to hold all that decides a followed bone's world transform: its parents up to the
// root, the aims that turn any of these, and the bones those aims look at. Following the target
// bone alone brings in no aim, because aims read that bone without turning it.
TEST(SkeletonTest, AMaskKeepsABoneWithWhatItHangsOnAndTheConstraintsThatTurnIt) {
    Skeleton s(animtest::ArmData());
    const auto& d = s.data();
    struct Case {
        std::vector<const char*> followed, kept;
        bool reach, point;
    } cases[] = {
        // the hand hangs on the arm, which both constraints turn, and they aim at the target bone
        {{"hand"}, {"root", "body", "arm", "forearm", "hand", "target"}, true, true},
        {{"target"}, {"root", "target"}, false, false},
        {{"body"}, {"root", "body"}, false, false},
        {{}, {}, false, false},
    };
    for (const Case& c : cases) {
        std::vector<int> followed;
        for (const char* b : c.followed) followed.push_back(d.FindBone(b));
        followed.push_back(99);  // out of range: skipped
        ng::anim::BoneMask mask;
        s.BuildMask(followed, mask);
        for (size_t i = 0; i < d.bones.size(); ++i) {
            // Each bone is checked in both directions, so a mask that keeps too much fails just as
            // one that keeps too little.
            const bool want = std::any_of(c.kept.begin(), c.kept.end(), [&](const char* n) {
                return d.FindBone(n) == static_cast<int>(i);
            });
            EXPECT_EQ(mask.Has(static_cast<int>(i)), want) << d.bones[i].name;
        }
        // The mask's aims are indexed like the aims in the data, and nonzero means the aim has to
        // be solved.
        EXPECT_EQ(mask.aims[static_cast<size_t>(d.FindAim("reach"))] != 0, c.reach);
        EXPECT_EQ(mask.aims[static_cast<size_t>(d.FindAim("point"))] != 0, c.point);
    }
}

// Poses the same moment twice, first through the mask on bones filled with junk and then in full,
// and compares the kept bones. A masked pose that reads a bone outside its mask would pick up the
// junk values and differ.
TEST(SkeletonTest, APartialPoseGivesTheMaskTheFullPosesValuesWhateverTheOtherBonesHold) {
    for (bool aimAtPoint : {true, false}) {  // else at the target bone
        ng::anim::SkeletonPlayer player;
        player.SetData(animtest::ArmData());
        Skeleton& s = *player.skeleton();
        s.scaleX = -1;
        if (aimAtPoint) s.SetAimTarget("reach", {-1.2f, 0.4f});
        ng::anim::BoneMask mask;
        // Built once and used for all 40 steps, so the mask may not depend on which animations are
        // playing.
        s.BuildMask({s.data().FindBone("hand")}, mask);
        ng::anim::AnimationState& state = player.state();
        state.SetAnimation(0, "walk", true);
        state.SetAnimation(1, "idle", true);
        float t = 0;
        for (int step = 0; step < 40; ++step) {
            // The 40 steps of 0.05 cover two seconds. The attack replaces the walk at step 10 and
            // its 0.3 second blend spans about six steps, so several comparisons fall inside the
            // blend.
            if (step == 10)
                state.SetAnimation(0, "attack", false)->mixDuration = 0.3f;  // a blend with an aim
            if (step == 25) state.SetAnimation(1, "wave", false);
            state.Update(0.05f);
            t += 0.05f;
            for (ng::anim::Bone& b : s.bones()) {  // what an old pose left
                b.x = b.y = b.rotation = 1e3f;
                b.world = ng::Affine2::TRS({1e3f, -1e3f}, 45, {3, 3});
            }
            player.Pose(mask);
            std::vector<ng::Affine2> partial;
            // The world transforms are copied now because the full pose below overwrites the same
            // bones.
            for (const ng::anim::Bone& b : s.bones()) partial.push_back(b.world);
            player.Pose();
            for (size_t i = 0; i < s.bones().size(); ++i) {
                // Bones outside the mask may still have held junk in the partial pose, so they are
                // not compared.
                if (!mask.Has(static_cast<int>(i))) continue;
                const ng::Affine2 &a = partial[i], &b = s.bones()[i].world;
                // Exact equality is meant: both ways of posing must do the same arithmetic for a
                // kept bone, so that switching between them cannot make it jitter.
                EXPECT_TRUE(a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx &&
                            a.ty == b.ty)
                    << s.data().bones[i].name << " at " << t << (aimAtPoint ? " aiming at a point" : "");
            }
        }
    }
}

TEST(SkeletonTest, CurvesEase) {
    EXPECT_FLOAT_EQ(Curve::Linear().Evaluate(0.25f), 0.25f);
    // A stepped curve holds the first key's value until the very end, so 0.99 still gives 0 and
    // only 1 gives 1.
    EXPECT_FLOAT_EQ(Curve::Stepped().Evaluate(0.99f), 0.0f);
    EXPECT_FLOAT_EQ(Curve::Stepped().Evaluate(1.0f), 1.0f);
    Curve easeInOut = Curve::Bezier(0.42f, 0, 0.58f, 1);
    EXPECT_NEAR(easeInOut.Evaluate(0.5f), 0.5f, 1e-3f);
    EXPECT_LT(easeInOut.Evaluate(0.2f), 0.2f);
    EXPECT_GT(easeInOut.Evaluate(0.8f), 0.8f);
    EXPECT_NEAR(Curve::Bezier(0.33f, 0.33f, 0.66f, 0.66f).Evaluate(0.3f), 0.3f, 1e-3f);

    // Against a bisection in double precision, over easings that are flat at an end (where a
    // slope-following solver must fall back) and overshooting ones.
    const Curve curves[] = {easeInOut,
                            Curve::Bezier(0, 0, 1, 1),
                            Curve::Bezier(1, 0, 0, 1),
                            Curve::Bezier(0, 1, 1, 0),
                            Curve::Bezier(0.25f, 0.1f, 0.25f, 1),
                            Curve::Bezier(0.68f, -0.55f, 0.27f, 1.55f),
                            Curve::Bezier(0.9f, 0.05f, 1, 0.2f)};
    for (const Curve& c : curves)
        for (int i = 0; i <= 64; ++i) {
            const double t = i / 64.0;
            // One coordinate of a cubic Bezier that runs from 0 to 1, with p1 and p2 as its inner
            // control values. It serves for x and y alike.
            auto bez = [](double p1, double p2, double u) {
                return 3 * (1 - u) * (1 - u) * u * p1 + 3 * (1 - u) * u * u * p2 + u * u * u;
            };
            double lo = 0, hi = 1;
            // Sixty halvings narrow down the u at which x equals t. This works because x never
            // falls as u grows when both x control values lie in 0..1, as they do in all these
            // curves. The y at that u is then the expected value.
            for (int k = 0; k < 60; ++k) (bez(c.cx1, c.cx2, (lo + hi) / 2) < t ? lo : hi) = (lo + hi) / 2;
            EXPECT_NEAR(c.Evaluate(static_cast<float>(t)), bez(c.cy1, c.cy2, lo), 2e-4)
                << c.cx1 << " " << c.cy1 << " " << c.cx2 << " " << c.cy2 << " at " << t;
        }
}

TEST(SkeletonTest, AnimationValuesAreRelativeToSetupAndSlotKeysSwitchAttachments) {
    auto d = animtest::ArmData();
    Skeleton s(d);
    const auto* idle = d->FindAnimation("idle");
    ASSERT_TRUE(idle);
    idle->Apply(s, 0.25f, true);
    // The body's setup height of 1 plus 0.05 from the animation.
    EXPECT_NEAR(s.FindBone("body")->y, 1.05f, 1e-5f);
    idle->Apply(s, 0.85f, true);
    EXPECT_EQ(ArtOf(s, "eyes"), "a/eyes_closed");
    idle->Apply(s, 1.95f, true);  // wrapped: 0.95
    EXPECT_EQ(ArtOf(s, "eyes"), "a/eyes_open");
    const auto* wave = d->FindAnimation("wave");
    // Far past the key and without looping, the last value stays instead of falling back to the
    // setup pose.
    wave->Apply(s, 3, false);  // one key holds
    EXPECT_FLOAT_EQ(s.FindBone("forearm")->rotation, 90);
    EXPECT_FLOAT_EQ(d->FindAnimation("still")->duration, 0);
}

// --- loading ---

TEST(SkeletonJsonTest, BrokenStructureFailsWithTheFieldNamed) {
    struct Case {
        // Each document breaks one rule, and the field is the path both the error text and the log
        // must give, with indices counted from 0.
        const char* doc;
        const char* field;
    };
    const Case cases[] = {
        {R"([1, 2])", "(document)"},
        {R"({"slots": []})", "bones"},
        {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "ghost"}]})", "bones[1].parent"},
        {R"({"bones": [{"name": "root"}, {"name": "root", "parent": "root"}]})", "bones[1].name"},
        {R"({"bones": [{"name": "root", "parent": "x"}]})", "bones[0].parent"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nope"}]})", "slots[0].bone"},
        {R"({"bones": [{"name": "root"}], "skins": [{"name": "a"}, {"name": "a"}]})", "skins[1].name"},
        {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}],
             "aims": [{"name": "x", "bones": ["root", "a"]}]})",
         "aims[0].tip"},
    };
    for (const Case& c : cases) {
        ngtest::LogCapture log;
        std::string error;
        EXPECT_FALSE(ng::anim::ParseSkeletonData(std::string_view(c.doc), "t.json", &error)) << c.doc;
        EXPECT_NE(error.find(std::string("t.json: ") + c.field + ":"), std::string::npos) << error;
        EXPECT_TRUE(log.ContainsSubstring("skeleton t.json: " + std::string(c.field)));
    }
    ngtest::LogCapture log;
    // The error argument is left out here, so the log is the place where the reason shows up.
    EXPECT_FALSE(ng::anim::ParseSkeletonData(std::string_view("{ nope"), "bad.json"));
    EXPECT_TRUE(log.ContainsSubstring("bad.json: not valid JSON"));
    EXPECT_FALSE(ng::anim::LoadSkeletonData("/nonexistent/skeleton.json"));
}

// Each broken detail sits beside a sound one, so the counts below show that just the broken part
// was dropped.
TEST(SkeletonJsonTest, BrokenDetailsAreSkippedAndTheRestLoads) {
    const char* doc = R"({
      "bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": "far"}],
      "slots": [{"name": "s", "bone": "a", "attachment": "pic", "color": "zz"}],
      "skins": [{"name": "default", "attachments": {
          "s": {"pic": {"art": "p", "width": 1, "height": 1}, "broken": {"width": 1}},
          "ghost": {"x": {"art": "p", "width": 1, "height": 1}}}}],
      "events": {"e": {}},
      "animations": {
        "ok": {"bones": {"a": {"rotate": [{"time": 0.5, "value": 10}, {"time": -1, "value": 3}]},
                          "ghost": {"rotate": [{"time": 0, "value": 1}]}},
               "events": [{"time": 0.1, "name": "e"}, {"time": 0.2, "name": "unknown"}]},
        "curvy": {"bones": {"a": {"rotate": [{"time": 0, "value": 0, "curve": "wobbly"}, {"time": 1, "value": 1}]}}}
      }
    })";
    ngtest::LogCapture log;
    auto d = ng::anim::ParseSkeletonData(std::string_view(doc), "d.json");
    ASSERT_TRUE(d);
    // A number of the wrong type falls back to 0 and the bone itself stays.
    EXPECT_EQ(d->bones[1].x, 0);
    // Only pic is left: broken has no art, and ghost is not a slot.
    EXPECT_EQ(d->defaultSkin()->attachmentCount(), 1u);
    const auto* ok = d->FindAnimation("ok");
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->bones.size(), 1u);
    EXPECT_EQ(ok->bones[0].rotate.size(), 1u);
    EXPECT_EQ(ok->events.size(), 1u);
    // No duration is given, so it comes from the last valid time: the rotate key at 0.5 is later
    // than the event at 0.1.
    EXPECT_FLOAT_EQ(ok->duration, 0.5f);
    // An unknown curve name costs neither the key's animation nor the document.
    EXPECT_TRUE(d->FindAnimation("curvy"));
    for (const char* field :
         {"bones[1].x", "slots[0].color", "attachments.s.broken", "attachments.ghost", "rotate[1].time",
          "bones.ghost", "events[1].name", "curvy.bones.a.rotate[0].curve"})
        EXPECT_TRUE(log.ContainsSubstring(field)) << field;
}

}  // namespace
