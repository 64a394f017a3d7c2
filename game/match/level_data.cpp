/*
 * Turns a level's Tiled JSON map into a LevelData value: map size and settings, then floors,
 * walls, props, doors, vents, mission spots and the other placed things, all in world units. The
 * load functions parse the text and pass it to ReadLevelDocument, which clears the output and runs
 * a Reader over it. Reader checks the map header, sets up the pixel-to-world frame, gathers the
 * object layers, indexes their objects by id and then converts layer by layer, so a reference can
 * point at an object in another layer. The first fault throws and stops the reading; it comes back
 * as false with an error text that says where the fault sits. After a failure the output may be
 * partly filled and must not be used.
 */
#include "game/match/level_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace {

using ng::Vec2;
using nlohmann::json;

// Thrown inside the reader only; LoadLevelDataFromFile turns it into the error text.
struct LevelFormatError {
    std::string message;
};

// Ends the reading at once. The exception type does not derive from std::exception, so
// ReadLevelDocument needs its own catch for it and adds the file path there.
[[noreturn]] void Fail(const std::string& message) {
    throw LevelFormatError{message};
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// Where a fault is: the layer and object it sits in.
struct Place {
    std::string layer;
    // 0 stands for "no object". IndexObjects accepts ids from 1 up, so it cannot clash with a real
    // one.
    int objectId = 0;
    std::string label;  // names the owner when it is not a layer or object ("map")
    // A label wins over the other two fields. Otherwise gives, for example, layer "Walls" object
    // 12, or just the layer part when objectId is 0, or an empty text for a default Place.
    std::string Text() const {
        if (!label.empty()) return label;
        std::string t;
        if (!layer.empty()) t = "layer " + Quote(layer);
        if (objectId != 0) t += (t.empty() ? "" : " ") + std::string("object ") + std::to_string(objectId);
        return t;
    }
};

// With an empty place the message goes out bare, without a leading ": ". Top-level map fields such
// as "width" are reported this way.
[[noreturn]] void FailAt(const Place& at, const std::string& message) {
    std::string where = at.Text();
    Fail(where.empty() ? message : where + ": " + message);
}

// Reads a required number. Absent, non-numeric and out-of-range values all throw, so callers can
// use the result without checks of their own.
double Number(const json& j, const char* field, const Place& at) {
    auto it = j.find(field);
    if (it == j.end()) FailAt(at, std::string("missing field ") + Quote(field));
    if (!it->is_number()) FailAt(at, std::string("field ") + Quote(field) + " must be a number");
    double v = it->get<double>();
    // Far past any sensible map; keeps every later conversion to float or int defined.
    if (!std::isfinite(v) || std::fabs(v) > 1e7)
        FailAt(at, std::string("field ") + Quote(field) + " is out of range");
    return v;
}

// Judges the value, not how it is written: 32 and 32.0 both pass, 32.5 fails. The cast cannot
// overflow because Number has already limited the size to 1e7.
int WholeNumber(const json& j, const char* field, const Place& at) {
    double v = Number(j, field, at);
    if (v != std::floor(v)) FailAt(at, std::string("field ") + Quote(field) + " must be a whole number");
    return static_cast<int>(v);
}

// The fallback covers an absent field only. A field that is present but has the wrong type still
// fails.
double NumberOr(const json& j, const char* field, double fallback, const Place& at) {
    return j.contains(field) ? Number(j, field, at) : fallback;
}

// Tiled custom properties: an array of {name, type, value}.
class Properties {
  public:
    // Keeps pointers into the JSON document instead of copying the values, so the document must
    // outlive this object. If a name occurs twice, the later entry replaces the earlier one. An
    // absent "properties" field, or a null one, simply gives an empty set.
    Properties(const json& owner, Place at) : at_(std::move(at)) {
        auto it = owner.find("properties");
        if (it == owner.end() || it->is_null()) return;
        if (!it->is_array()) FailAt(at_, "\"properties\" must be an array");
        for (const json& p : *it) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
                FailAt(at_, "a property without a name or value");
            std::string name = p["name"].get<std::string>();
            // A property without a type counts as a string. The type text matters to ObjectRef,
            // which must tell an object reference from a plain int.
            std::string type =
                p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "string";
            entries_[name] = Entry{type, &p["value"]};
        }
    }

    bool Has(const std::string& name) const { return entries_.count(name) != 0; }

    // In this and the next three getters an empty fallback marks the property as required. Find
    // returns null only when the fallback holds a value, which makes the dereference below valid.
    // A present property of the wrong type fails even if there is a fallback.
    bool Bool(const std::string& name, std::optional<bool> fallback) const {
        const Entry* e = Find(name, fallback.has_value());
        if (!e) return *fallback;
        if (!e->value->is_boolean()) Wrong(name, "a bool");
        return e->value->get<bool>();
    }
    int Int(const std::string& name, std::optional<int> fallback) const {
        const Entry* e = Find(name, fallback.has_value());
        if (!e) return *fallback;
        // Stricter than WholeNumber: a value written as 2.0 is a floating-point number in the JSON
        // and is refused here.
        if (!e->value->is_number_integer()) Wrong(name, "an int");
        auto v = e->value->get<int64_t>();
        if (v < -1000000 || v > 1000000) FailAt(at_, "property " + Quote(name) + " is out of range");
        return static_cast<int>(v);
    }
    float Float(const std::string& name, std::optional<float> fallback) const {
        const Entry* e = Find(name, fallback.has_value());
        if (!e) return *fallback;
        if (!e->value->is_number()) Wrong(name, "a float");
        double v = e->value->get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e7)
            FailAt(at_, "property " + Quote(name) + " is out of range");
        return static_cast<float>(v);
    }
    std::string String(const std::string& name, std::optional<std::string> fallback) const {
        const Entry* e = Find(name, fallback.has_value());
        if (!e) return *fallback;
        if (!e->value->is_string()) Wrong(name, "a string");
        return e->value->get<std::string>();
    }
    // An object reference; 0 means none.
    int ObjectRef(const std::string& name) const {
        // The property is required, so Find either returns an entry or throws; no null check is
        // needed.
        const Entry* e = Find(name, false);
        if (e->type != "object" || !e->value->is_number_integer()) Wrong(name, "an object reference");
        auto v = e->value->get<int64_t>();
        // Guarantees a positive id, but not that such an object exists. Callers look the id up
        // themselves, as RefPoint does in objects_ and the switch code does in doorIndex.
        if (v <= 0 || v > 100000000) FailAt(at_, "property " + Quote(name) + " refers to no object");
        return static_cast<int>(v);
    }

  private:
    struct Entry {
        std::string type;
        const json* value;
    };
    // Null means "absent, use the fallback" and is returned only with optional set; without it an
    // absent property throws.
    const Entry* Find(const std::string& name, bool optional) const {
        auto it = entries_.find(name);
        if (it == entries_.end()) {
            if (!optional) FailAt(at_, "missing property " + Quote(name));
            return nullptr;
        }
        return &it->second;
    }
    [[noreturn]] void Wrong(const std::string& name, const char* what) const {
        FailAt(at_, "property " + Quote(name) + " must be " + what);
    }

    Place at_;
    std::map<std::string, Entry> entries_;
};

// The match is exact and case-sensitive. The property name is passed in for the message only,
// since cabinets use "side" and doors use "openTowards".
LevelSide ParseSide(const std::string& text, const std::string& property, const Place& at) {
    if (text == "up") return LevelSide::Up;
    if (text == "down") return LevelSide::Down;
    if (text == "left") return LevelSide::Left;
    if (text == "right") return LevelSide::Right;
    FailAt(at, "property " + Quote(property) + " has unknown value " + Quote(text) +
                   " (expected up, down, left or right)");
}

enum class Shape { Rectangle, Point, Polygon };

const char* ShapeName(Shape s) {
    switch (s) {
        case Shape::Rectangle:
            return "a rectangle";
        case Shape::Point:
            return "a point";
        case Shape::Polygon:
            return "a polygon";
    }
    return "?";
}

// Converts Tiled pixels (origin top-left, y down) to world units (origin at the map centre, y up).
struct Frame {
    double tileWidth = 32, tileHeight = 32;
    int width = 0, height = 0;
    // One tile becomes one world unit. On a 20 x 10 map with 32-pixel tiles, pixel (0, 0) gives
    // (-10, 5) and pixel (640, 320) gives (10, -5).
    Vec2 ToWorld(double px, double py) const {
        return {static_cast<float>(px / tileWidth - width * 0.5),
                static_cast<float>(height * 0.5 - py / tileHeight)};
    }
};

struct Object {
    // Points into the document held by Reader::root_, so an Object is valid only as long as that
    // document.
    const json* j = nullptr;
    int id = 0;
    Shape shape = Shape::Rectangle;
    std::string name;
    Place at;
};

class Reader {
  public:
    Reader(const json& root, LevelData& out) : root_(root), out_(out) {}

    // The order matters: frame_ must be complete before any coordinate is converted, and every
    // object must be indexed before ReadLayers follows references between layers.
    void Read() {
        if (!root_.is_object()) Fail("the document is not a Tiled map object");
        // The "type" field is checked only if present, while "orientation" has to be there.
        if (root_.contains("type") && root_["type"] != "map") Fail("the document is not a Tiled map");
        if (!root_.contains("orientation") || root_["orientation"] != "orthogonal")
            Fail("the map must be orthogonal");
        if (root_.contains("infinite") && root_["infinite"] == true) Fail("infinite maps are not supported");
        Place mapPlace;
        frame_.width = WholeNumber(root_, "width", mapPlace);
        frame_.height = WholeNumber(root_, "height", mapPlace);
        frame_.tileWidth = Number(root_, "tilewidth", mapPlace);
        frame_.tileHeight = Number(root_, "tileheight", mapPlace);
        // The lower bound matters as much as the upper one, since ToWorld centres the map on half
        // of these sizes. The tile sizes tested next are its divisors, so zero has to be refused
        // before any conversion.
        if (frame_.width <= 0 || frame_.height <= 0 || frame_.width > 1024 || frame_.height > 1024)
            Fail("map size must be 1 to 1024 tiles");
        if (frame_.tileWidth <= 0 || frame_.tileHeight <= 0) Fail("tile size must be positive");
        out_.mapWidth = frame_.width;
        out_.mapHeight = frame_.height;

        ReadMapProperties();
        if (!root_.contains("layers") || !root_["layers"].is_array()) Fail("missing field \"layers\"");
        CollectLayers(root_["layers"]);
        IndexObjects();
        ReadLayers();
    }

  private:
    void ReadMapProperties() {
        // The label makes faults in these properties read "map: ...", as there is no layer or
        // object to name.
        Properties p(root_, Place{"", 0, "map"});
        {
            std::string kind = p.String("levelKind", std::nullopt);
            if (kind == "normal")
                out_.kind = LevelKind::Normal;
            else if (kind == "train")
                out_.kind = LevelKind::Train;
            else if (kind == "tutorial")
                out_.kind = LevelKind::Tutorial;
            else
                Fail("map: property \"levelKind\" has unknown value " + Quote(kind) +
                     " (expected normal, train or tutorial)");
            out_.pathGridWidth = p.Int("pathGridWidth", std::nullopt);
            out_.pathGridDepth = p.Int("pathGridDepth", std::nullopt);
            out_.cellSize = p.Int("cellSize", std::nullopt);
            out_.viewRadius = p.Float("viewRadius", std::nullopt);
            out_.pathClearance = p.Float("pathClearance", 0.4f);
            out_.wallStyle = p.String("wallStyle", std::string());
            // Read only if present, so that without it exitY keeps the value LevelData starts
            // with. The property is accepted for every level kind.
            if (p.Has("exitY")) out_.tutorial.exitY = p.Float("exitY", std::nullopt);
        }
        if (out_.pathGridWidth <= 0 || out_.pathGridDepth <= 0 || out_.pathGridWidth > 1024 ||
            out_.pathGridDepth > 1024)
            Fail("map: properties \"pathGridWidth\" and \"pathGridDepth\" must be 1 to 1024");
        if (out_.cellSize <= 0) Fail("map: property \"cellSize\" must be positive");
        // A view radius of 0 is refused, whereas a path clearance of 0 is allowed and only a
        // negative one fails.
        if (out_.viewRadius <= 0) Fail("map: property \"viewRadius\" must be positive");
        if (out_.pathClearance < 0) Fail("map: property \"pathClearance\" must not be negative");
    }

    // Walks into group layers and puts their object layers in the same flat map, keyed by plain
    // name. Grouping is therefore free, but two object layers may not share a name even when they
    // sit in different groups.
    void CollectLayers(const json& layers) {
        for (const json& layer : layers) {
            // Applies to every layer, including the groups and the tile and image layers whose
            // content is skipped further down.
            if (!layer.is_object() || !layer.contains("name") || !layer["name"].is_string())
                Fail("a layer without a name");
            std::string name = layer["name"].get<std::string>();
            std::string type =
                layer.contains("type") && layer["type"].is_string() ? layer["type"].get<std::string>() : "";
            if (type == "group") {
                if (layer.contains("layers") && layer["layers"].is_array()) CollectLayers(layer["layers"]);
                continue;
            }
            if (type != "objectgroup") continue;  // tile and image layers are the designer's business
            if (layers_.count(name)) Fail("two layers named " + Quote(name));
            if (!layer.contains("objects") || !layer["objects"].is_array())
                FailAt(Place{name, 0}, "missing field \"objects\"");
            // The address of the element inside the document, not a copy; it relies on the
            // document staying unchanged while the Reader works.
            layers_[name] = &layer;
        }
    }

    // Every object of every layer by id, so references can be resolved and checked.
    void IndexObjects() {
        // Covers each collected layer, even one whose name ReadLayers does not ask for, so a bad
        // object there also fails the level. Ids must be unique across the whole map, not just
        // within a layer.
        for (auto& [name, layer] : layers_) {
            for (const json& o : (*layer)["objects"]) {
                Place at{name, 0};
                if (!o.is_object()) FailAt(at, "an entry of \"objects\" is not an object");
                // The integer test comes first, so the id is converted only once it is known to be
                // an integer. The upper bound makes the later cast to int fit and equals the limit
                // in ObjectRef.
                if (!o.contains("id") || !o["id"].is_number_integer() || o["id"].get<int64_t>() <= 0 ||
                    o["id"].get<int64_t>() > 100000000)
                    FailAt(at, "an object without a valid id");
                int id = static_cast<int>(o["id"].get<int64_t>());
                at.objectId = id;
                if (objects_.count(id)) FailAt(at, "object id is used twice");
                Object obj{&o, id, Shape::Rectangle, "", at};
                if (o.contains("name") && o["name"].is_string()) obj.name = o["name"].get<std::string>();
                // Unsupported kinds are refused before the shape is chosen. Otherwise an ellipse
                // or a text object, having neither a "point" nor a "polygon" field, would pass as
                // a rectangle.
                if (o.contains("gid")) FailAt(at, "tile objects are not supported");
                if (o.contains("ellipse") && o["ellipse"] == true) FailAt(at, "ellipses are not supported");
                if (o.contains("polyline")) FailAt(at, "polylines are not supported");
                if (o.contains("text")) FailAt(at, "text objects are not supported");
                if (o.contains("point") && o["point"] == true)
                    obj.shape = Shape::Point;
                else if (o.contains("polygon"))
                    obj.shape = Shape::Polygon;
                objects_[id] = obj;
                byLayer_[name].push_back(id);
            }
        }
        // Keep each layer's objects in file order (listMissionIngame depends on it).
        for (auto& [name, ids] : byLayer_) {
            std::vector<int> ordered;
            // The ids can be read without checks here, because the loop above has already
            // validated every object of these layers.
            for (const json& o : (*layers_[name])["objects"])
                ordered.push_back(static_cast<int>(o["id"].get<int64_t>()));
            ids = ordered;
        }
    }

    // "Required" is about the layer being there, not about it holding anything: an empty required
    // layer gives an empty list. Such a layer has no entry in byLayer_, hence the second lookup.
    // The static empty list lets the function return a reference in those cases too.
    const std::vector<int>& Layer(const std::string& name, bool required) {
        static const std::vector<int> kEmpty;
        if (!layers_.count(name)) {
            if (required) Fail("missing layer " + Quote(name));
            return kEmpty;
        }
        auto it = byLayer_.find(name);
        return it == byLayer_.end() ? kEmpty : it->second;
    }

    // Fetches an indexed object and insists on its shape. Rotation is refused except while
    // allowRotation_ is set, because the other conversions ignore the angle and would put the
    // object in the wrong place.
    const Object& Expect(int id, Shape shape) {
        const Object& o = objects_.at(id);
        if (o.shape != shape) FailAt(o.at, std::string("must be ") + ShapeName(shape));
        double rotation = NumberOr(*o.j, "rotation", 0, o.at);
        if (rotation != 0 && !allowRotation_) FailAt(o.at, "rotated objects are not supported here");
        return o;
    }

    LevelBox Box(const Object& o) {
        double x = Number(*o.j, "x", o.at), y = Number(*o.j, "y", o.at);
        double w = Number(*o.j, "width", o.at), h = Number(*o.j, "height", o.at);
        if (w <= 0 || h <= 0) FailAt(o.at, "rectangle has no area");
        // Tiled gives the top-left corner with y down, so the lower pixel edge y + h becomes the
        // minimum in world space. On a 20 x 10 map with 32-pixel tiles, x 64, y 32, width 96,
        // height 64 gives (-8, 2) to (-5, 4).
        Vec2 a = frame_.ToWorld(x, y + h), b = frame_.ToWorld(x + w, y);
        return {a, b};
    }

    Vec2 PointOf(const Object& o) { return frame_.ToWorld(Number(*o.j, "x", o.at), Number(*o.j, "y", o.at)); }

    // A point object referenced from `from`'s property, which must sit in the given layer.
    Vec2 RefPoint(const Object& from, const Properties& p, const std::string& property,
                  const std::string& layer) {
        int id = p.ObjectRef(property);
        auto it = objects_.find(id);
        // Checks that the object exists, its layer and its shape together. The fault is reported
        // at the referring object, since that is where the property has to be corrected.
        if (it == objects_.end() || it->second.at.layer != layer || it->second.shape != Shape::Point)
            FailAt(from.at, "property " + Quote(property) + " must refer to a point in layer " +
                                Quote(layer) + " (object " + std::to_string(id) + " is not one)");
        return PointOf(it->second);
    }

    std::vector<Vec2> Polygon(const Object& o) {
        double x = Number(*o.j, "x", o.at), y = Number(*o.j, "y", o.at);
        const json& pts = (*o.j)["polygon"];
        if (!pts.is_array()) FailAt(o.at, "field \"polygon\" must be an array");
        std::vector<Vec2> out;
        for (const json& p : pts) {
            if (!p.is_object()) FailAt(o.at, "a polygon point is not an object");
            // Polygon points are offsets from the object's own position, so x and y are added
            // before the conversion.
            out.push_back(frame_.ToWorld(x + Number(p, "x", o.at), y + Number(p, "y", o.at)));
        }
        if (out.size() < 3 || out.size() > 8) FailAt(o.at, "wall polygon must have 3 to 8 corners");
        double area = 0;
        // Sums the cross products around the outline, which gives twice the signed area. For a
        // unit square the size of the sum is 2. Near zero the corners lie on a line or cancel out;
        // the sign tells which way round they were drawn.
        for (size_t i = 0; i < out.size(); ++i) area += Vec2::Cross(out[i], out[(i + 1) % out.size()]);
        if (std::fabs(area) < 1e-6) FailAt(o.at, "wall polygon has no area");
        // Brings every polygon to the same winding, so designers may draw in either direction and
        // the corner test below needs to look for one sign only.
        if (area < 0) std::reverse(out.begin(), out.end());
        for (size_t i = 0; i < out.size(); ++i) {
            Vec2 a = out[i], b = out[(i + 1) % out.size()], c = out[(i + 2) % out.size()];
            // Each corner must turn the same way by a clear margin. An inward corner gives a
            // negative value and a corner in the middle of a straight edge gives about zero; both
            // are refused.
            if (Vec2::Cross(b - a, c - b) <= 1e-6f) FailAt(o.at, "wall polygon must be convex");
        }
        return out;
    }

    // Converts the layers in a fixed order. Doors must come before DoorSwitches, since switches
    // are stored in doors already read. Layers asked for with false may be missing, which leaves
    // their part of the output at its default.
    void ReadLayers() {
        for (int id : Layer("Floors", true)) {
            const Object& o = Expect(id, Shape::Rectangle);
            Properties p(*o.j, o.at);
            out_.floors.push_back({id, o.name, p.String("floorStyle", std::nullopt), Box(o)});
            if (out_.floors.back().floorStyle.empty()) FailAt(o.at, "property \"floorStyle\" is empty");
        }
        for (int id : Layer("Walls", true)) {
            // Does not use Expect, because a wall may be either of two shapes; the rotation check
            // is therefore made here.
            const Object& o = objects_.at(id);
            if (NumberOr(*o.j, "rotation", 0, o.at) != 0)
                FailAt(o.at, "rotated objects are not supported here");
            Properties p(*o.j, o.at);
            LevelWall wall{id, {}, p.Bool("drawn", true)};
            if (o.shape == Shape::Polygon) {
                wall.points = Polygon(o);
            } else if (o.shape == Shape::Rectangle) {
                LevelBox b = Box(o);
                // Turns the box into four corners in order around the outline, starting at the
                // minimum, so both kinds of wall end up as a point list.
                wall.points = {b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}};
            } else {
                FailAt(o.at, "must be a polygon or a rectangle");
            }
            out_.walls.push_back(std::move(wall));
        }
        // Holds for the Props layer alone and must be cleared after it, or Expect would let
        // rotated objects through in the layers that follow.
        allowRotation_ = true;
        for (int id : Layer("Props", true)) {
            const Object& o = Expect(id, Shape::Rectangle);
            Properties p(*o.j, o.at);
            double x = Number(*o.j, "x", o.at), y = Number(*o.j, "y", o.at);
            double w = Number(*o.j, "width", o.at), h = Number(*o.j, "height", o.at);
            if (w <= 0 || h <= 0) FailAt(o.at, "rectangle has no area");
            // Tiled turns a rectangle clockwise (on screen) about its top-left corner.
            double r = NumberOr(*o.j, "rotation", 0, o.at) * ng::kDeg2Rad;
            // Turns the vector from the top-left corner to the centre by the angle, still in
            // pixels. With x 64, y 64, width 64, height 32 and 90 degrees the centre is (64 - 16,
            // 64 + 32) = (48, 96). The size stored below stays unturned, here 2 x 1 tiles, and the
            // angle becomes -90 because y points up in the world.
            double cx = x + (w * 0.5) * std::cos(r) - (h * 0.5) * std::sin(r);
            double cy = y + (w * 0.5) * std::sin(r) + (h * 0.5) * std::cos(r);
            LevelProp prop{
                id,
                p.String("picture", std::nullopt),
                frame_.ToWorld(cx, cy),
                {static_cast<float>(w / frame_.tileWidth), static_cast<float>(h / frame_.tileHeight)},
                static_cast<float>(-NumberOr(*o.j, "rotation", 0, o.at))};
            // Compares the start of the string only; whether the picture exists is not checked
            // here.
            if (prop.picture.rfind("props/", 0) != 0)
                FailAt(o.at, "property \"picture\" must name an art file under \"props/\"");
            out_.props.push_back(std::move(prop));
        }
        allowRotation_ = false;
        for (int id : Layer("Cabinets", true)) {
            const Object& o = Expect(id, Shape::Rectangle);
            Properties p(*o.j, o.at);
            LevelCabinet c{id, Box(o), ParseSide(p.String("side", std::nullopt), "side", o.at), {}};
            float depth = p.Float("triggerDepth", 0.75f);
            if (depth <= 0) FailAt(o.at, "property \"triggerDepth\" must be positive");
            c.trigger = c.box;
            // The trigger is a strip as long as the cabinet's chosen side, touching it from
            // outside. A box from (0, 0) to (2, 1) with side "up" and depth 0.75 gets (0, 1) to
            // (2, 1.75). Up means larger y, the top of the map in Tiled.
            switch (c.side) {
                case LevelSide::Up:
                    c.trigger = {{c.box.min.x, c.box.max.y}, {c.box.max.x, c.box.max.y + depth}};
                    break;
                case LevelSide::Down:
                    c.trigger = {{c.box.min.x, c.box.min.y - depth}, {c.box.max.x, c.box.min.y}};
                    break;
                case LevelSide::Left:
                    c.trigger = {{c.box.min.x - depth, c.box.min.y}, {c.box.min.x, c.box.max.y}};
                    break;
                case LevelSide::Right:
                    c.trigger = {{c.box.max.x, c.box.min.y}, {c.box.max.x + depth, c.box.max.y}};
                    break;
            }
            out_.cabinets.push_back(c);
        }
        for (int id : Layer("Vents", true)) {
            const Object& o = Expect(id, Shape::Rectangle);
            Properties p(*o.j, o.at);
            // The exit is resolved from the object index, so it does not matter that "Targets" is
            // checked further down. The position is left empty here and set to the trigger's
            // centre below.
            LevelVent v{id, p.String("group", std::nullopt), Box(o), {}, RefPoint(o, p, "exit", "Targets")};
            if (v.group.empty()) FailAt(o.at, "property \"group\" is empty");
            v.position = v.trigger.Centre();
            out_.vents.push_back(std::move(v));
        }
        for (int id : Layer("MissionSpots", true)) {
            const Object& o = Expect(id, Shape::Rectangle);
            Properties p(*o.j, o.at);
            LevelMissionSpot s{id,
                               Box(o),
                               {},
                               p.Bool("randomMission", false),
                               MissionIngameName::None,
                               RefPoint(o, p, "moveToTarget", "Targets")};
            s.position = s.trigger.Centre();
            // A spot with a fixed task must name its kind. A random one may leave it out and stays
            // None, but if it does name one, the name is checked just the same.
            if (!s.randomMission || p.Has("missionKind")) {
                std::string kind = p.String("missionKind", std::nullopt);
                if (!FromString(kind, s.missionIngameName) || s.missionIngameName == MissionIngameName::None)
                    FailAt(o.at, "property \"missionKind\" has unknown value " + Quote(kind));
            }
            out_.missionSpots.push_back(s);
        }
        // Called for its check alone: the layer must exist. Its points are picked up through the
        // references of vents and mission spots, not stored as a list.
        Layer("Targets", true);
        std::map<int, size_t> doorIndex;
        for (int id : Layer("Doors", true)) {
            const Object& o = Expect(id, Shape::Rectangle);
            Properties p(*o.j, o.at);
            LevelDoor d;
            d.id = id;
            std::string kind = p.String("doorKind", std::nullopt);
            if (kind == "sliding")
                d.kind = DoorKind::Sliding;
            else if (kind == "folding")
                d.kind = DoorKind::Folding;
            else
                FailAt(o.at, "property \"doorKind\" has unknown value " + Quote(kind) +
                                 " (expected sliding or folding)");
            d.closed = Box(o);
            d.openTowards = ParseSide(p.String("openTowards", std::nullopt), "openTowards", o.at);
            Vec2 size = d.closed.Size();
            // A panel of 3 x 0.5 runs along x and may open left or right only. A square panel
            // counts as running along x too.
            bool across = size.x >= size.y;  // the panel spans a gap along x
            bool alongX = d.openTowards == LevelSide::Left || d.openTowards == LevelSide::Right;
            if (across != alongX)
                FailAt(o.at, std::string("property \"openTowards\" ") + Quote(ToString(d.openTowards)) +
                                 " does not run along the door");
            // Sliding: the panel moves its own length that way. Folding: it shrinks to that end.
            d.open = d.closed;
            // For a panel from x 0 to 3 opening right, sliding gives an open box from 3 to 6.
            // Folding has no travel and gives 3 to 3, a box of no width at the right-hand end. The
            // other axis keeps its closed extent.
            const float travelX = d.kind == DoorKind::Sliding ? size.x : 0.0f;
            const float travelY = d.kind == DoorKind::Sliding ? size.y : 0.0f;
            switch (d.openTowards) {
                case LevelSide::Right:
                    d.open.min.x = d.closed.max.x;
                    d.open.max.x = d.closed.max.x + travelX;
                    break;
                case LevelSide::Left:
                    d.open.max.x = d.closed.min.x;
                    d.open.min.x = d.closed.min.x - travelX;
                    break;
                case LevelSide::Up:
                    d.open.min.y = d.closed.max.y;
                    d.open.max.y = d.closed.max.y + travelY;
                    break;
                case LevelSide::Down:
                    d.open.max.y = d.closed.min.y;
                    d.open.min.y = d.closed.min.y - travelY;
                    break;
            }
            // Taken before the push, when the size equals the index the door is about to get. An
            // index stays valid when the vector grows, which a pointer to the door would not.
            doorIndex[id] = out_.doors.size();
            out_.doors.push_back(std::move(d));
        }
        for (int id : Layer("DoorSwitches", true)) {
            const Object& o = Expect(id, Shape::Point);
            Properties p(*o.j, o.at);
            int door = p.ObjectRef("door");
            auto it = doorIndex.find(door);
            if (it == doorIndex.end())
                FailAt(o.at, "property \"door\" must refer to an object in layer \"Doors\" (object " +
                                 std::to_string(door) + " is not one)");
            // Several switches may refer to one door, and a door without any is accepted.
            out_.doors[it->second].switches.push_back({id, PointOf(o)});
        }
        const auto& start = Layer("Start", true);
        if (start.size() != 1) FailAt(Place{"Start", 0}, "must hold exactly one rectangle");
        // Exactly one start is required, while the end may be missing, in which case endPoint
        // keeps its default.
        out_.startPoint = Area(start[0]);
        const auto& end = Layer("End", false);
        if (end.size() > 1) FailAt(Place{"End", 0}, "must hold at most one rectangle");
        if (!end.empty()) out_.endPoint = Area(end[0]);
        for (int id : Layer("Machines", false))
            out_.machines.push_back({id, PointOf(Expect(id, Shape::Point))});
        for (int id : Layer("MonsterSpawns", true))
            out_.monsterSpawns.push_back({id, PointOf(Expect(id, Shape::Point))});
        // Read whatever the levelKind is; nothing here ties the layer to train levels.
        for (int id : Layer("Train", false)) {
            const Object& o = Expect(id, Shape::Rectangle);
            Properties p(*o.j, o.at);
            LevelTrainPart part{id, p.String("picture", std::nullopt), Box(o), p.Bool("animated", true)};
            if (part.picture.empty()) FailAt(o.at, "property \"picture\" is empty");
            out_.train.push_back(std::move(part));
        }
        ReadTutorialLayer();
    }

    // Objects by name: "key" (a point), "barrier" (rectangles), "guide" (points, in file order).
    void ReadTutorialLayer() {
        for (int id : Layer("Tutorial", false)) {
            const Object& o = objects_.at(id);
            if (o.name == "key") {
                if (out_.tutorial.key) FailAt(o.at, "a second \"key\"");
                out_.tutorial.key = PointOf(Expect(id, Shape::Point));
            } else if (o.name == "barrier") {
                out_.tutorial.barriers.push_back(Box(Expect(id, Shape::Rectangle)));
            } else if (o.name == "guide") {
                out_.tutorial.guide.push_back(PointOf(Expect(id, Shape::Point)));
            } else {
                FailAt(o.at,
                       "unknown tutorial object " + Quote(o.name) + " (expected key, barrier or guide)");
            }
        }
        if (out_.tutorial.guide.size() == 1)
            FailAt(Place{"Tutorial", 0}, "a guide line needs at least two \"guide\" points");
    }

    LevelArea Area(int id) {
        const Object& o = Expect(id, Shape::Rectangle);
        LevelBox b = Box(o);
        return {id, b, b.Centre()};
    }

    // The document is borrowed. The pointers in layers_ and objects_ lead into it, so it must
    // outlive the Reader.
    const json& root_;
    LevelData& out_;
    Frame frame_;
    std::map<std::string, const json*> layers_;
    std::map<int, Object> objects_;
    std::map<std::string, std::vector<int>> byLayer_;
    bool allowRotation_ = false;
};

}  // namespace

namespace {
// Declared ahead because LoadLevelDataFromFile and ReadLevel call these before their definitions.
// The unnamed namespaces in one source file are the same namespace, so the definitions further
// down match.
bool ReadLevel(const std::string& path, const std::string& templateName, LevelData& out, std::string& error);
bool ReadLevelDocument(const nlohmann::json& root, const std::string& path, const std::string& templateName,
                       LevelData& out, std::string& error);
}  // namespace

// Maps "Levels/Level_3" to "levels/Level_3.tmj". An empty result means the name is not acceptable.
// Dots and further slashes are refused, so the result names a file directly in the levels folder.
std::string LevelFilePath(const std::string& templateName) {
    const std::string prefix = "Levels/";
    if (templateName.rfind(prefix, 0) != 0 || templateName.size() == prefix.size()) return {};
    std::string name = templateName.substr(prefix.size());
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
    return "levels/" + name + ".tmj";
}

// Logs a bad name itself because it returns before LoadLevelDataFromFile, which logs its own
// failures; each failure is thus logged once here. With a bad name the output is left as it was.
bool LoadLevelData(const std::string& templateName, LevelData& out, std::string& error) {
    std::string relative = LevelFilePath(templateName);
    if (relative.empty()) {
        error = "not a level template name: " + Quote(templateName);
        ng::log::Warning("level not loaded: " + error);
        return false;
    }
    return LoadLevelDataFromFile(ng::content::Path(relative), templateName, out, error);
}

bool LoadLevelDataFromFile(const std::string& path, const std::string& templateName, LevelData& out,
                           std::string& error) {
    if (!ReadLevel(path, templateName, out, error)) {
        ng::log::Warning("level not loaded: " + error);
        return false;
    }
    return true;
}

namespace {

bool ReadLevel(const std::string& path, const std::string& templateName, LevelData& out, std::string& error) {
    json root;
    if (!ng::content::LoadJson(path, root, error)) return false;
    return ReadLevelDocument(root, path, templateName, out, error);
}

}  // namespace

// Reads a level from text already in memory. The file argument is not opened; it serves the
// messages and the stored file name. Unlike the two loaders above, this one does not log, so the
// caller has to report the error.
bool LoadLevelDataFromText(const std::string& text, const std::string& file, const std::string& templateName,
                           LevelData& out, std::string& error) {
    // With exceptions off, a syntax error yields a discarded value, which the next check turns
    // into an error text.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = file + ": not JSON text";
        return false;
    }
    return ReadLevelDocument(root, file, templateName, out, error);
}

namespace {

bool ReadLevelDocument(const json& root, const std::string& path, const std::string& templateName,
                       LevelData& out, std::string& error) {
    // Must come first: the Reader appends to the lists, so a reused output would otherwise keep
    // the objects of the previous level.
    out = LevelData{};
    out.templateName = templateName;
    out.file = path;
    auto slash = templateName.find_last_of('/');
    // The part after the last slash, so "Levels/Level_3" gives "Level_3"; a name without a slash
    // is kept whole.
    out.name = slash == std::string::npos ? templateName : templateName.substr(slash + 1);
    try {
        Reader(root, out).Read();
    } catch (const LevelFormatError& e) {
        error = path + ": " + e.message;
        // Whatever was read before the fault remains in the output.
        return false;
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace

// Gives the same words that ParseSide accepts, so messages show what the designer typed in the
// map.
const char* ToString(LevelSide side) {
    switch (side) {
        case LevelSide::Up:
            return "up";
        case LevelSide::Down:
            return "down";
        case LevelSide::Left:
            return "left";
        case LevelSide::Right:
            return "right";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

const char* ToString(DoorKind kind) {
    // Any value other than Sliding reads as "folding", so a new door kind would need its own case
    // here.
    return kind == DoorKind::Sliding ? "sliding" : "folding";
}
