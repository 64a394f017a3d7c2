/*
 * Holds the live pose of one skeleton: local bone transforms, slot colours and attachments, and
 * aim constraints, all pointing into the shared skeleton data. A frame resets to the setup pose,
 * lets animation change local values, then calls UpdateWorldTransform, which derives world
 * matrices and applies the aims. Bounds and attachment corners read those matrices, so they are
 * only as fresh as the last update. The BoneMask overloads do the same work for a subset of bones
 * that BuildMask has closed over parents and constraints.
 */
#include "engine/anim/skeleton.h"

#include <algorithm>
#include <cmath>

namespace ng::anim {

namespace {

// The shorter way from a to b, in degrees.
float AngleDelta(float a, float b) {
    // fmod leaves a value between -360 and 360, so one correction is enough. From 170 to -170 the
    // difference is -340, which becomes 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// The result is not wrapped: halfway from 170 to -170 is 180, and the full way gives 190.
float LerpAngle(float a, float b, float t) {
    return a + AngleDelta(a, b) * t;
}

}  // namespace

// Resets local values only; world stays as it was until the next world pass.
void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

float Bone::worldRotation() const {
    return std::atan2(world.c, world.a) * kRad2Deg;
}

// data must not be null. Bones, slots and aims keep raw pointers into its arrays, which data_
// keeps alive, so those arrays must not be resized while a skeleton uses them. The last two calls
// make the world matrices usable at once.
Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
    aims_.resize(data_->aims.size());
    for (size_t i = 0; i < aims_.size(); ++i) aims_[i].data = &data_->aims[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

const Bone* Skeleton::FindBone(const std::string& name) const {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(const std::string& name) {
    int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

AimConstraint* Skeleton::FindAim(const std::string& name) {
    int i = data_->FindAim(name);
    return i < 0 ? nullptr : &aims_[static_cast<size_t>(i)];
}

// --- skins ---

void Skeleton::SetSkin(SkinPtr skin) {
    skin_ = std::move(skin);
    // Slots keep their attachment names and look them up in the new skin. SetAttachment would not
    // do here: it returns early when the name is unchanged.
    for (Slot& s : slots_) s.attachment_ = GetAttachment(s.data->index, s.attachmentName_);
}

bool Skeleton::SetSkin(const std::string& name) {
    SkinPtr s = data_->FindSkin(name);
    if (!s) return false;
    SetSkin(std::move(s));
    return true;
}

// The current skin wins and the default skin fills the gaps. Null means that the slot shows
// nothing.
const Attachment* Skeleton::GetAttachment(int slot, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (const Attachment* a = skin_->GetAttachment(slot, name)) return a;
    if (const SkinPtr& d = data_->defaultSkin(); d && d != skin_) return d->GetAttachment(slot, name);
    return nullptr;
}

void Skeleton::SetAttachment(Slot& slot, const std::string& name) {
    if (slot.attachmentName_ == name) return;
    // The name is kept even if no skin has it, so a later SetSkin can still find the attachment.
    slot.attachmentName_ = name;
    slot.attachment_ = GetAttachment(slot.data->index, name);
}

// True means that the slot exists, not that the attachment was found.
bool Skeleton::SetAttachment(const std::string& slotName, const std::string& name) {
    Slot* s = FindSlot(slotName);
    if (!s) return false;
    SetAttachment(*s, name);
    return true;
}

// --- pose ---

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) b.SetToSetupPose();
    // Only the mix is reset; a point given by SetAimTarget stays until ClearAimTarget.
    for (AimConstraint& a : aims_) a.mix = a.data->mix;
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : slots_) {
        s.color = s.data->color;
        SetAttachment(s, s.data->attachment);
    }
}

Affine2 Skeleton::RootParent() const {
    return Affine2::TRS({x, y}, 0, {scaleX, scaleY});
}

// May return root itself, so root has to outlive the reference.
const Affine2& Skeleton::ParentWorld(const Bone& bone, const Affine2& root) const {
    return bone.parent < 0 ? root : bones_[static_cast<size_t>(bone.parent)].world;
}

// One forward pass is enough because parents come before their children. With a mask, skipped
// bones keep their old matrices, so a kept bone needs its parents kept too.
void Skeleton::ComputeWorld(const Affine2& root, const BoneMask* mask) {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (mask && !mask->bones[i]) continue;
        Bone& b = bones_[i];
        b.world = ParentWorld(b, root) * Affine2::TRS({b.x, b.y}, b.rotation, {b.scaleX, b.scaleY});
    }
}

// The first pass is needed because ApplyAim reads world matrices. Aiming writes into local
// rotations, so reset or pose the bones before each call: with mix 0.5 and a target at 90 degrees,
// a bone at 0 goes to 45, and a second call would take it to 67.5.
void Skeleton::UpdateWorldTransform() {
    Affine2 root = RootParent();
    ComputeWorld(root);
    for (AimConstraint& a : aims_) {
        if (a.mix <= 0 || a.data->bones.empty()) continue;
        ApplyAim(a, root);
        // Later constraints and children see the turned bones.
        ComputeWorld(root);
    }
}

// Grows the wanted bones into a set that can be posed alone. add stops at the first bone already
// marked, as that bone's parents were marked along with it. A negative index, such as a missing
// tip or target, adds nothing.
void Skeleton::BuildMask(const std::vector<int>& wanted, BoneMask& out) const {
    out.bones.assign(bones_.size(), 0);
    out.aims.assign(aims_.size(), 0);
    const auto add = [&](int bone) {
        // A bone's world hangs on its parents' (bones come after their parents).
        for (int b = bone;
             b >= 0 && static_cast<size_t>(b) < bones_.size() && !out.bones[static_cast<size_t>(b)];
             b = bones_[static_cast<size_t>(b)].parent)
            out.bones[static_cast<size_t>(b)] = 1;
    };
    for (int b : wanted) add(b);
    // A constraint that turns a kept bone needs its own bones, tip and target kept too, and those
    // may bring in further constraints.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < aims_.size(); ++i) {
            const AimConstraintData& d = *aims_[i].data;
            if (out.aims[i]) continue;
            const bool turnsKept =
                std::any_of(d.bones.begin(), d.bones.end(), [&](int b) { return out.Has(b); });
            if (!turnsKept) continue;
            out.aims[i] = 1;
            grew = true;
            for (int b : d.bones) add(b);
            add(d.tip);
            add(d.target);
        }
    }
}

void Skeleton::SetBonesToSetupPose(const BoneMask& mask) {
    // A mask whose size does not fit this skeleton falls back to the full reset.
    if (mask.bones.size() != bones_.size()) return SetBonesToSetupPose();
    for (size_t i = 0; i < bones_.size(); ++i)
        if (mask.bones[i]) bones_[i].SetToSetupPose();
    for (AimConstraint& a : aims_) a.mix = a.data->mix;
}

void Skeleton::UpdateWorldTransform(const BoneMask& mask) {
    if (mask.bones.size() != bones_.size() || mask.aims.size() != aims_.size()) return UpdateWorldTransform();
    Affine2 root = RootParent();
    ComputeWorld(root, &mask);
    for (size_t i = 0; i < aims_.size(); ++i) {
        AimConstraint& a = aims_[i];
        if (!mask.aims[i] || a.mix <= 0 || a.data->bones.empty()) continue;
        ApplyAim(a, root);
        ComputeWorld(root, &mask);
    }
}

// The point is in the same space as the bones' world positions, replaces the target bone, and
// takes effect at the next UpdateWorldTransform.
bool Skeleton::SetAimTarget(const std::string& constraint, Vec2 point) {
    AimConstraint* a = FindAim(constraint);
    if (!a) return false;
    a->hasTargetPoint = true;
    a->targetPoint = point;
    return true;
}

void Skeleton::ClearAimTarget(const std::string& constraint) {
    if (AimConstraint* a = FindAim(constraint)) a->hasTargetPoint = false;
}

// Turns one bone, or two as an arm, toward the target by changing local rotations only; the caller
// must recompute the world matrices afterwards.
void Skeleton::ApplyAim(AimConstraint& aim, const Affine2& root) {
    const AimConstraintData& d = *aim.data;
    Vec2 target;
    if (aim.hasTargetPoint)
        target = aim.targetPoint;
    else if (d.target >= 0)
        target = bones_[static_cast<size_t>(d.target)].worldPosition();
    else
        return;
    float mix = std::min(aim.mix, 1.0f);
    Bone& upper = bones_[static_cast<size_t>(d.bones[0])];
    // Work in the upper bone's parent space: mirroring and parent turns drop out.
    Vec2 t = ParentWorld(upper, root).Inverse().Apply(target);
    Vec2 origin{upper.x, upper.y};
    Vec2 to = t - origin;
    // A target on the bone's origin gives no direction, so the pose is left alone.
    if (to.SqrLength() < 1e-10f) return;
    float base = std::atan2(to.y, to.x);
    if (d.bones.size() < 2 || d.tip < 0) {
        // axis is the bone's own pointing angle: a target at 90 degrees with axis 30 needs a
        // rotation of 60.
        upper.rotation = LerpAngle(upper.rotation, base * kRad2Deg - d.axis, mix);
        return;
    }
    Bone& lower = bones_[static_cast<size_t>(d.bones[1])];
    const Bone& tip = bones_[static_cast<size_t>(d.tip)];
    // The lower bone's offset is the upper arm and the tip's offset is the forearm. A zero length
    // would divide by zero below.
    float l1 = std::hypot(lower.x, lower.y), l2 = std::hypot(tip.x, tip.y);
    if (l1 < 1e-6f || l2 < 1e-6f) return;
    float elbowAngle = std::atan2(lower.y, lower.x), tipAngle = std::atan2(tip.y, tip.x);
    // Keeps the triangle solvable. With lengths 30 and 20, a target 80 away is treated as 50,
    // which straightens the arm; the small minimum avoids dividing by zero when both lengths are
    // equal.
    float dist = std::clamp(to.Length(), std::max(1e-4f, std::fabs(l1 - l2)), l1 + l2);
    // Law of cosines for the angles at shoulder and elbow. Lengths 3 and 4 with distance 5 give
    // cosines 0.6 and 0, so about 53 and 90 degrees. The clamp keeps rounding errors from making
    // acos return NaN.
    float cosA1 = std::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0f, 1.0f);
    float cosA2 = std::clamp((l1 * l1 + l2 * l2 - dist * dist) / (2 * l1 * l2), -1.0f, 1.0f);
    // Picks which of the two mirrored solutions the elbow takes.
    float s = d.bendPositive ? 1.0f : -1.0f;
    float phi1 = base + s * std::acos(cosA1);          // shoulder to elbow
    float phi2 = phi1 - s * (kPi - std::acos(cosA2));  // elbow to tip
    // phi1 and phi2 are directions in the parent's space. The offsets' own angles are taken off,
    // and the lower bone also loses the upper's turn, which it inherits.
    float upperRot = (phi1 - elbowAngle) * kRad2Deg;
    float lowerRot = (phi2 - phi1 + elbowAngle - tipAngle) * kRad2Deg;
    upper.rotation = LerpAngle(upper.rotation, upperRot, mix);
    lower.rotation = LerpAngle(lower.rotation, lowerRot, mix);
}

void Skeleton::AttachmentCorners(const Bone& bone, const Attachment& a, Vec2 out[4]) {
    // The pivot is a fraction of the size: width 100 with pivot 0.5 spans -50 to 50. The corners
    // go around the rectangle in order.
    float x0 = -a.pivotX * a.width, y0 = -a.pivotY * a.height;
    float x1 = x0 + a.width, y1 = y0 + a.height;
    Affine2 m = bone.world * Affine2::TRS({a.x, a.y}, a.rotation, {1, 1});
    out[0] = m.Apply({x0, y0});
    out[1] = m.Apply({x1, y0});
    out[2] = m.Apply({x1, y1});
    out[3] = m.Apply({x0, y1});
}

// Returns false when no slot has an attachment; min and max then hold the inverted start values
// and must not be used.
bool Skeleton::GetBounds(Vec2& min, Vec2& max) const {
    bool any = false;
    min = {1e30f, 1e30f};
    max = {-1e30f, -1e30f};
    // Caches each slot's attachment matrix to save rebuilding it on every call. This writes to the
    // skeleton despite const, so two threads must not call it on the same one.
    offsets_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        const Attachment* a = s.attachment();
        if (!a) continue;
        AttachmentOffset& o = offsets_[i];
        // Compares values rather than the attachment pointer, so both a swapped attachment and an
        // edited offset refresh the matrix. Size and pivot are not cached and are read anew below.
        if (o.x != a->x || o.y != a->y || o.rotation != a->rotation) {
            o = {a->x, a->y, a->rotation, Affine2::TRS({a->x, a->y}, a->rotation, {1, 1})};
        }
        const float x0 = -a->pivotX * a->width, y0 = -a->pivotY * a->height;
        const float x1 = x0 + a->width, y1 = y0 + a->height;
        const Affine2 m = bones_[static_cast<size_t>(s.data->bone)].world * o.matrix;
        for (Vec2 p : {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})}) {
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
        any = true;
    }
    return any;
}

}  // namespace ng::anim
