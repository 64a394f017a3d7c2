#include "engine/render/art_file.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/platform/files.h"
#include "engine/render/svg_syntax.h"

namespace ng::render {
namespace {

constexpr size_t kMaxNumberChars = 32;

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

bool Fail(std::string& error, const std::string& name, const std::string& why) {
    error = name + ": " + why;
    return false;
}

// The attributes of a tag in order, read the way the rasteriser reads them: a name runs to
// whitespace or '=', the value is whatever sits between the next pair of quotes. The sizes we judge
// are then the sizes it will use. `closes` tells whether the tag ends itself ("... />").
std::vector<std::pair<std::string, std::string>> ReadAttributes(const std::string& tag,
                                                                bool* closes = nullptr) {
    std::vector<std::pair<std::string, std::string>> out;
    if (closes) *closes = false;
    size_t i = 0;
    const size_t n = tag.size();
    auto space = [&](size_t k) { return std::isspace(static_cast<unsigned char>(tag[k])) != 0; };
    while (i < n) {
        while (i < n && space(i)) ++i;
        if (i < n && tag[i] == '/' && closes) *closes = true;
        if (i >= n || tag[i] == '/') break;
        const size_t nameStart = i;
        while (i < n && !space(i) && tag[i] != '=') ++i;
        const std::string name = tag.substr(nameStart, i - nameStart);
        if (i < n) ++i;
        while (i < n && tag[i] != '"' && tag[i] != '\'') ++i;
        if (i >= n) break;
        const char quote = tag[i++];
        const size_t valueStart = i;
        while (i < n && tag[i] != quote) ++i;
        out.emplace_back(name, tag.substr(valueStart, i - valueStart));
        if (i < n) ++i;
    }
    return out;
}

// A plain decimal number as the rasteriser reads one: optional sign, digits with an optional point,
// an optional exponent. Advances `at`; false when no digits are there.
bool ReadPlainNumber(const std::string& s, size_t& at, double& out) {
    size_t i = at;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t k = i + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
            while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
            i = k;
        }
    }
    out = std::strtod(s.substr(at, i - at).c_str(), nullptr);
    at = i;
    return std::isfinite(out);
}

// A width or height: a positive number and an optional unit, nothing else (no spaces, which the
// rasteriser would read as 0). Gives SVG pixels, 0 for a percentage (which says nothing about the
// picture's own size), or -1 when malformed.
double ReadLength(const std::string& s) {
    size_t at = 0;
    double v = 0;
    if (!ReadPlainNumber(s, at, v) || v <= 0) return -1;
    const std::string unit = s.substr(at);
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 96 / 72;
    if (unit == "pc") return v * 16;
    if (unit == "mm") return v * 96 / 25.4;
    if (unit == "cm") return v * 96 / 2.54;
    if (unit == "in") return v * 96;
    if (unit == "%") return 0;
    return -1;
}

// "minX minY width height", separated by spaces, tabs, commas; false unless all four are there.
bool ReadViewBox(const std::string& s, double& w, double& h) {
    double v[4];
    size_t at = 0;
    for (int k = 0; k < 4; ++k) {
        while (k > 0 && at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == ',' || s[at] == '%'))
            ++at;
        if (!ReadPlainNumber(s, at, v[k])) return false;
    }
    w = v[2];
    h = v[3];
    return true;
}

// The <svg> start elements the rasteriser will act on, found the way its reader splits the text: a
// tag runs from a '<' met outside a tag to the next '>' (quotes do not protect either), its name
// runs to the first whitespace ("svg/" is not svg), '?' and '!' tags are skipped, and elements
// inside <defs> other than gradients are ignored. `tag` gets the first one's text after its name.
// A file whose only "<svg" is hidden inside another tag is read as having no root at all, and the
// rasteriser leaks when it finds none, so this must agree with it rather than with a real XML reader.
size_t CountSvgTags(const std::string& text, std::string& tag, size_t& attributes) {
    size_t count = 0;
    bool inDefs = false;
    size_t i = text.find('<');
    while (i != std::string::npos) {
        const size_t close = text.find('>', i + 1);
        const size_t stop = close == std::string::npos ? text.size() : close;
        size_t k = i + 1;
        while (k < stop && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
        bool closing = false;
        if (k < stop && text[k] == '/') closing = true, ++k;
        size_t nameEnd = k;
        while (nameEnd < stop && !std::isspace(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
        const std::string name = text.substr(k, nameEnd - k);
        const std::string rest = text.substr(nameEnd, stop - nameEnd);
        bool selfClosing = false;
        if (!closing) ReadAttributes(rest, &selfClosing);
        if (close == std::string::npos) break;  // never closed: never read as an element
        if (name == "defs") {
            inDefs = !closing && !selfClosing;
        } else if (!closing && name == "svg" && !inDefs) {
            if (count++ == 0) {
                tag = rest;
                attributes = static_cast<size_t>(std::count(rest.begin(), rest.end(), '='));
            }
        }
        i = text.find('<', close + 1);
    }
    return count;
}

// Every number in the text, as the rasteriser would read it, must be modest: coordinates, offsets and
// widths of real art stay far below kMaxArtNumber, while 1e400 overflows inside the rasteriser.
// Colours (#1e4000) and references (url(#g1e9)) are not numbers.
bool NumbersAreModest(const std::string& text, std::string& bad) {
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '#') {
            ++i;
            while (i < n &&
                   (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '-'))
                ++i;
            continue;
        }
        const bool startsNumber = std::isdigit(c) || (c == '.' && i + 1 < n &&
                                                      std::isdigit(static_cast<unsigned char>(text[i + 1])));
        if (!startsNumber) {
            ++i;
            continue;
        }
        // Read digits, one point, digits and an exponent ourselves: strtod would also take hex and
        // words such as "inf" that the rasteriser does not.
        size_t j = i;
        while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j < n && text[j] == '.') {
            ++j;
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        }
        if (j < n && (text[j] == 'e' || text[j] == 'E')) {
            size_t k = j + 1;
            if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
            if (k < n && std::isdigit(static_cast<unsigned char>(text[k]))) {
                while (k < n && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
                j = k;
            }
        }
        const std::string token = text.substr(i, j - i);
        const double v = std::strtod(token.c_str(), nullptr);
        // The rasteriser copies a number into a 64-byte buffer, so a longer one splits into two.
        if (!std::isfinite(v) || std::fabs(v) > kMaxArtNumber || token.size() > kMaxNumberChars) {
            bad = token.size() > 40 ? token.substr(0, 40) + "..." : token;
            return false;
        }
        i = j;
    }
    return true;
}

bool IsUtf8Text(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        if (extra == 0 || i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool CheckSvgText(const std::string& text, const std::string& name, Vec2& declaredSize, std::string& error) {
    declaredSize = {};
    if (!IsUtf8Text(text)) return Fail(error, name, "not SVG text (binary or not UTF-8)");
    std::string why;
    if (!CheckSvgSyntax(text, why)) return Fail(error, name, "not well-formed art SVG: " + why);
    size_t start = 0;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) start = 3;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    if (start >= text.size() || text[start] != '<')
        return Fail(error, name, "not SVG text (does not start with a tag)");
    std::string tag;
    size_t attributeCount = 0;
    const size_t svgTags = CountSvgTags(text, tag, attributeCount);
    if (svgTags == 0) return Fail(error, name, "no <svg> root tag");
    if (svgTags > 1) return Fail(error, name, "more than one <svg> tag");
    // The rasteriser reads only the first hundred or so attributes of a tag; a size past them is
    // one it never sees.
    if (attributeCount > 100) return Fail(error, name, "the <svg> tag has too many attributes");
    // The rasteriser stops reading the tag at a viewBox short of four numbers and lets a repeated
    // size attribute override in ways that can end at zero; real art has neither, so refuse both.
    std::map<std::string, std::string> attributes;
    for (const auto& [key, value] : ReadAttributes(tag)) {
        if (key != "width" && key != "height" && key != "viewBox") continue;
        if (!attributes.emplace(key, value).second)
            return Fail(error, name, "the <svg> tag declares " + key + " twice");
        double vw = 0, vh = 0;
        if (key == "viewBox" && !ReadViewBox(value, vw, vh))
            return Fail(error, name, "the <svg> viewBox \"" + value + "\" is not four numbers");
    }

    std::string bad;
    if (!NumbersAreModest(text, bad))
        return Fail(error, name,
                    "the number " + bad + " is out of range (art numbers stay within 1e5 and 32 characters)");

    // A size the rasteriser reads as zero or less makes it fail (and leak): every declared length
    // must be a clean positive one, and where width or height says nothing the viewBox must.
    double w = 0, h = 0;
    for (const char* side : {"width", "height"}) {
        auto it = attributes.find(side);
        if (it == attributes.end()) continue;
        const double v = ReadLength(it->second);
        if (v < 0)
            return Fail(error, name,
                        std::string("the <svg> ") + side + " \"" + it->second + "\" is not a length");
        (side[0] == 'w' ? w : h) = v;
    }
    if (w <= 0 || h <= 0) {
        double vw = 0, vh = 0;
        auto it = attributes.find("viewBox");
        if (it == attributes.end() || !ReadViewBox(it->second, vw, vh) || !(vw > 0) || !(vh > 0))
            return Fail(error, name, "the <svg> tag declares no size (width and height, or a viewBox)");
        if (w <= 0) w = vw;
        if (h <= 0) h = vh;
    }
    // Below one pixel the rasteriser's float size can round to zero, where it fails (and leaks).
    if (w < 1 || h < 1) return Fail(error, name, "declares a size below one pixel");
    if (w > kMaxArtSide || h > kMaxArtSide)
        return Fail(error, name,
                    "declares " + std::to_string(static_cast<long long>(w)) + "x" +
                        std::to_string(static_cast<long long>(h)) + " pixels, more than " +
                        std::to_string(static_cast<int>(kMaxArtSide)) + " a side");
    declaredSize = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

bool ReadSvgArt(const std::string& path, SvgArt& out, std::string& error) {
    out = {};
    if (!EndsWith(path, ".svg")) return Fail(error, path, "art must be an .svg file");
    std::vector<uint8_t> bytes;
    std::string readError;
    if (!platform::ReadAllBytes(path, bytes, &readError, kMaxArtFileBytes)) {
        error = readError;
        return false;
    }
    out.text.assign(bytes.begin(), bytes.end());
    if (!CheckSvgText(out.text, path, out.size, error)) {
        out = {};
        return false;
    }
    return true;
}

SDL_Surface* RasteriseSvg(const SvgArt& art, int width, int height, std::string& error) {
    width = std::clamp(width, 1, kMaxRasterSide);
    height = std::clamp(height, 1, kMaxRasterSide);
    SDL_RWops* rw = SDL_RWFromConstMem(art.text.data(), static_cast<int>(art.text.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        error = IMG_GetError();
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool CheckPngBytes(const std::vector<uint8_t>& bytes, const std::string& name, std::string& error) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the first chunk: length 13, "IHDR", width, height (big-endian).
    if (bytes.size() < 33 || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        return Fail(error, name, "not a PNG file");
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return Fail(error, name, "PNG without its header chunk");
    auto be32 = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
               (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxArtSide || h > kMaxArtSide)
        return Fail(error, name,
                    "PNG of " + std::to_string(w) + "x" + std::to_string(h) + " pixels (1 to " +
                        std::to_string(static_cast<int>(kMaxArtSide)) + " a side)");
    return true;
}

SDL_Surface* LoadPngFile(const std::string& path, std::string& error) {
    if (!EndsWith(path, ".png")) {
        Fail(error, path, "not a .png file");
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (!platform::ReadAllBytes(path, bytes, &error, kMaxArtFileBytes)) return nullptr;
    if (!CheckPngBytes(bytes, path, error)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = path + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!surface) error = path + ": " + IMG_GetError();
    return surface;
}

}  // namespace ng::render
