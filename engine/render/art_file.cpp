#include "engine/render/art_file.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/platform/files.h"

namespace ng::render {
namespace {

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

// An attribute of the root tag by name ("width", "viewBox").
bool ReadAttr(const std::string& tag, const std::string& name, std::string& out) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string::npos) {
        const bool boundary = pos == 0 || std::isspace(static_cast<unsigned char>(tag[pos - 1]));
        size_t eq = pos + name.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
        if (boundary && eq < tag.size() && tag[eq] == '=') {
            size_t q = eq + 1;
            while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
            if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return false;
            const size_t end = tag.find(tag[q], q + 1);
            if (end == std::string::npos) return false;
            out = tag.substr(q + 1, end - q - 1);
            return true;
        }
        pos += name.size();
    }
    return false;
}

// A length in SVG pixels as the rasteriser reads it ("128", "128px", "2in"); 0 for percentages,
// nothing or a bad number.
double ParseLength(const std::string& s) {
    const char* begin = s.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v) || v <= 0) return 0;
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 96 / 72;
    if (unit == "pc") return v * 16;
    if (unit == "mm") return v * 96 / 25.4;
    if (unit == "cm") return v * 96 / 2.54;
    if (unit == "in") return v * 96;
    if (unit == "em" || unit == "ex") return v * 16;
    return 0;  // percentages say nothing about the picture's own size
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
            while (i < n && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '-')) ++i;
            continue;
        }
        const bool startsNumber =
            std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])));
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
        if (!std::isfinite(v) || std::fabs(v) > kMaxArtNumber) {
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
    size_t start = 0;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) start = 3;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    if (start >= text.size() || text[start] != '<') return Fail(error, name, "not SVG text (does not start with a tag)");
    const size_t svg = text.find("<svg", start);
    const size_t close = svg == std::string::npos ? std::string::npos : text.find('>', svg);
    if (close == std::string::npos) return Fail(error, name, "no <svg> root tag");
    const std::string tag = text.substr(svg + 4, close - svg - 4);

    std::string bad;
    if (!NumbersAreModest(text, bad))
        return Fail(error, name, "the number " + bad + " is out of range (art numbers stay within 1e5)");

    double w = 0, h = 0;
    std::string ws, hs, vb;
    if (ReadAttr(tag, "width", ws) && ReadAttr(tag, "height", hs)) w = ParseLength(ws), h = ParseLength(hs);
    if ((w <= 0 || h <= 0) && ReadAttr(tag, "viewBox", vb)) {
        std::replace(vb.begin(), vb.end(), ',', ' ');
        const char* p = vb.c_str();
        double v[4] = {0, 0, 0, 0};
        int got = 0;
        for (; got < 4; ++got) {
            char* end = nullptr;
            v[got] = std::strtod(p, &end);
            if (end == p) break;
            p = end;
        }
        if (got == 4) w = v[2], h = v[3];
    }
    if (!(w > 0) || !(h > 0)) return Fail(error, name, "the <svg> tag declares no size (width and height, or a viewBox)");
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
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return Fail(error, name, "PNG without its header chunk");
    auto be32 = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
               uint32_t{bytes[at + 3]};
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
