/*
 * Holds one skeleton as JSON text and parses it on request, so tests need no asset file. Its keys
 * are round numbers that let a test work out the expected pose by hand; the animation state tests
 * compare against them, so changing a time, angle or duration here changes their results.
 */
#pragma once
// A small skeleton for the runtime's tests: a body on a root, a two-part arm with a hand, and a
// target bone in front; skins that override the body and put things in a "carry" slot.
#include <gtest/gtest.h>

#include "engine/anim/skeleton_json.h"

namespace animtest {

// Unrotated, the arm starts at (0.5, 1) and the hand hangs two units below it, at (0.5, -1). Walk
// turns the arm from 20 to -20 in half a second and back, so it is at 12 after 0.1 s and at 0
// after 0.25 s. Only idle to walk has a mix time; other changes use the default of 0. A "step"
// event carries 3 unless its key says otherwise, as the one at 0.5 does with 4.
inline const char* kArmSkeleton = R"({
  "skeleton": {"name": "arm", "height": 2, "defaultMix": 0},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 1},
    {"name": "arm", "parent": "body", "x": 0.5},
    {"name": "forearm", "parent": "arm", "y": -1},
    {"name": "hand", "parent": "forearm", "y": -1},
    {"name": "target", "parent": "root", "x": 2, "y": 1}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm"},
    {"name": "eyes", "bone": "body", "attachment": "eyes_open"},
    {"name": "carry", "bone": "body", "attachment": "carry"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"art": "a/body", "width": 1, "height": 1, "pivotX": 0.5, "pivotY": 0}},
      "arm": {"arm": {"art": "a/arm", "width": 0.2, "height": 1, "pivotX": 0.5, "pivotY": 1}},
      "eyes": {"eyes_open": {"art": "a/eyes_open", "width": 0.5, "height": 0.2},
               "eyes_closed": {"art": "a/eyes_closed", "width": 0.5, "height": 0.2}}}},
    {"name": "red", "attachments": {"body": {"body": {"art": "a/red_body", "width": 1, "height": 1, "pivotY": 0}}}},
    {"name": "blue", "attachments": {"body": {"body": {"art": "a/blue_body", "width": 1, "height": 1, "pivotY": 0}},
                                     "eyes": {"eyes_open": {"art": "a/shades", "width": 0.5, "height": 0.2}}}},
    {"name": "item1", "attachments": {"carry": {"carry": {"art": "a/item1", "width": 0.4, "height": 0.4}}}},
    {"name": "item2", "attachments": {"carry": {"carry": {"art": "a/item2", "width": 0.4, "height": 0.4}}}}
  ],
  "aims": [
    {"name": "reach", "bones": ["arm", "forearm"], "tip": "hand", "target": "target", "mix": 0, "bendPositive": false},
    {"name": "point", "bones": ["arm"], "target": "target", "axis": -90, "mix": 0}
  ],
  "events": {"step": {"int": 3}, "hit": {}},
  "mixes": [{"from": "idle", "to": "walk", "duration": 0.2}],
  "animations": {
    "idle": {"duration": 1,
      "bones": {"body": {"translate": [{"time": 0, "y": 0}, {"time": 0.5, "y": 0.1}, {"time": 1, "y": 0}]}},
      "slots": {"eyes": {"attachment": [{"time": 0.8, "name": "eyes_closed"}, {"time": 0.9, "name": "eyes_open"}]}}},
    "walk": {"duration": 1,
      "bones": {"arm": {"rotate": [{"time": 0, "value": 20}, {"time": 0.5, "value": -20}, {"time": 1, "value": 20}]}},
      "events": [{"time": 0, "name": "step"}, {"time": 0.5, "name": "step", "int": 4}]},
    "attack": {"duration": 0.5,
      "aims": {"reach": [{"time": 0, "mix": 0}, {"time": 0.25, "mix": 1}]},
      "events": [{"time": 0.25, "name": "hit"}]},
    "wave": {"duration": 0.5, "bones": {"forearm": {"rotate": [{"time": 0, "value": 90}]}}},
    "still": {}
  }
})";

// Each call parses the text afresh. EXPECT is used because gtest's ASSERT cannot return from a
// function with a result; after a failed parse the caller gets a null pointer and the test is
// already marked as failed.
inline ng::anim::SkeletonDataPtr ArmData() {
    std::string error;
    auto d = ng::anim::ParseSkeletonData(std::string_view(kArmSkeleton), "arm-fixture", &error);
    EXPECT_TRUE(d) << error;
    return d;
}

}  // namespace animtest
