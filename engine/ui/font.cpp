/*
 * Finds and opens the font faces, breaks rich text into measured lines, and draws those lines into
 * a surface. Text passes through Decode and ParseRich to become glyphs, Layout groups these into
 * tokens, lines and single-face segments, and Render walks the segments again at the same style.
 * Layout and Render share the cached TTF_Font objects, so Render must put back the outline and
 * style it sets on them. BestFitSize runs Layout repeatedly to search for a size.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/texture_cache.h"

namespace ng::ui {

namespace {

// Rows are indexed by the FontFace value, so their order must match the enum. Each row gives the
// path inside a font folder tree, then the bare file name.
const char* kFaceFiles[3][2] = {
    {"quicksand/Quicksand-Medium.ttf", "Quicksand-Medium.ttf"},
    {"quicksand/Quicksand-Bold.ttf", "Quicksand-Bold.ttf"},
    {"wqy/wqy-microhei.ttc", "wqy-microhei.ttc"},
};

// Returns the first existing file, or an empty string, which the rest of the class reads as a
// missing face. Folder order outranks the form of the name: both names are tried in one folder
// before the next folder is looked at.
std::string FindFace(int face) {
    namespace fs = std::filesystem;
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("NG_FONT_DIR")) dirs.emplace_back(env);
    dirs.push_back(content::Path("fonts"));
    dirs.emplace_back("/usr/share/fonts/truetype");
    dirs.emplace_back("/usr/share/fonts");
    std::error_code ec;
    for (const std::string& d : dirs) {
        for (const char* f : kFaceFiles[face]) {
            fs::path p = fs::path(d) / f;
            // The error_code overload keeps an unreadable folder from throwing; it just counts as
            // not found.
            if (fs::exists(p, ec)) return p.string();
        }
    }
    return {};
}

// Inverse of Decode for one code point: U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes UTF-8; broken bytes become U+FFFD rather than stopping the text.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte promises, or -1 for a byte that
        // cannot start a character.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the string, so the loop below never reads
        // past it.
        if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
            // 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

// Decides where lines may break, not which face is used; FaceFor picks the face by glyph coverage.
// The ranges include CJK punctuation, Hangul syllables and full-width forms.
bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

}  // namespace

FontLibrary::FontLibrary() {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            log::Error(std::string("Fonts: TTF_Init failed: ") + TTF_GetError());
            // The paths stay empty, so available() is false and Layout returns no lines.
            return;
        }
        ttfInitByUs_ = true;
    }
    for (int f = 0; f < 3; ++f) paths_[f] = FindFace(f);
    // Without a bold file, bold Latin text is drawn with the medium face.
    if (paths_[1].empty()) paths_[1] = paths_[0];
    if (!available()) log::Error("Fonts: neither the Latin nor the CJK face was found; texts will not show");
}

// Fonts must be closed before TTF_Quit, and the library is shut down only if this object started
// it.
FontLibrary::~FontLibrary() {
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (ttfInitByUs_) TTF_Quit();
}

TTF_Font* FontLibrary::Font(FontFace face, int size) {
    size = std::clamp(size, 1, 512);
    // The key is built after clamping, so all sizes above 512 share one cached font.
    const auto key = std::make_pair(static_cast<int>(face), size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = nullptr;
    const std::string& path = paths_[static_cast<int>(face)];
    if (!path.empty()) {
        font = TTF_OpenFontIndex(path.c_str(), size, 0);
        if (!font) log::Warning("Fonts: cannot open " + path + ": " + TTF_GetError());
    }
    // A failed open is cached as null too, so the file is not retried and the warning is not
    // repeated for that face and size.
    fonts_[key] = font;
    return font;
}

// Only the exact tags "<s>" and "</s>" are consumed; any other '<' stays as text. Strikes nest by
// counting, a stray closing tag is ignored, and an unclosed one runs to the end.
std::vector<FontLibrary::Glyph> FontLibrary::ParseRich(const std::string& rich) {
    std::vector<Glyph> out;
    int strike = 0;
    const std::vector<char32_t> cps = Decode(rich);
    for (size_t i = 0; i < cps.size(); ++i) {
        auto tagAt = [&](const char* tag) {
            for (size_t k = 0; tag[k]; ++k)
                if (i + k >= cps.size() || cps[i + k] != static_cast<char32_t>(tag[k])) return false;
            return true;
        };
        if (cps[i] == '<') {
            if (tagAt("<s>")) {
                ++strike;
                // The loop's own ++i skips the tag's last character, so the step is one less than
                // the tag length.
                i += 2;
                continue;
            }
            if (tagAt("</s>")) {
                strike = std::max(0, strike - 1);
                i += 3;
                continue;
            }
        }
        out.push_back({cps[i], strike > 0});
    }
    return out;
}

// Goes through ParseRich, so broken bytes come out re-encoded as U+FFFD.
std::string FontLibrary::StripTags(const std::string& rich) {
    std::string out;
    for (const Glyph& g : ParseRich(rich)) AppendUtf8(out, g.cp);
    return out;
}

FontFace FontLibrary::FaceFor(char32_t cp, bool bold) {
    const FontFace latin = bold ? FontFace::LatinBold : FontFace::Latin;
    // Glyph coverage does not depend on size, so one small fixed size serves for every lookup.
    TTF_Font* l = Font(latin, 16);
    if (l && TTF_GlyphIsProvided32(l, cp)) return latin;
    TTF_Font* c = Font(FontFace::Cjk, 16);
    if (c && TTF_GlyphIsProvided32(c, cp)) return FontFace::Cjk;
    // Neither face has the character: it stays with Latin when that face opens, so that it does
    // not split the run.
    return l ? latin : FontFace::Cjk;
}

float FontLibrary::Measure(const TextSegment& s, int size) {
    TTF_Font* f = Font(s.face, size);
    if (!f || s.utf8.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.utf8.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

TextLayout FontLibrary::Layout(const std::string& rich, const TextStyle& style, float wrapWidth) {
    TextLayout layout;
    int ascent = 0, skip = 0;
    // Takes the larger metrics of both faces whatever the text contains, so line height does not
    // jump when a CJK character appears.
    for (FontFace f : {style.bold ? FontFace::LatinBold : FontFace::Latin, FontFace::Cjk}) {
        if (TTF_Font* font = Font(f, style.size)) {
            ascent = std::max(ascent, TTF_FontAscent(font));
            skip = std::max(skip, TTF_FontLineSkip(font));
        }
    }
    layout.ascent = static_cast<float>(ascent);
    layout.lineHeight = static_cast<float>(skip) * style.lineSpacing;
    if (!available()) return layout;

    // Tokens: a word with its trailing spaces, one CJK character, or a line break.
    struct Token {
        std::vector<Glyph> glyphs;
        bool newline = false;
        size_t trailingSpaces = 0;
    };
    std::vector<Token> tokens;
    Token cur;
    auto flush = [&] {
        if (!cur.glyphs.empty()) tokens.push_back(std::move(cur));
        cur = Token{};
    };
    for (const Glyph& g : ParseRich(rich)) {
        if (g.cp == '\n') {
            flush();
            Token nl;
            nl.newline = true;
            tokens.push_back(nl);
            continue;
        }
        if (g.cp == '\r') continue;
        if (g.cp == ' ') {
            cur.glyphs.push_back(g);
            ++cur.trailingSpaces;
            continue;
        }
        // A non-space after spaces starts a new word, and a CJK character closes whatever came
        // before it. Spaces that follow a CJK character form a token of their own, with an empty
        // word part.
        if (cur.trailingSpaces > 0 || IsCjk(g.cp)) flush();
        cur.glyphs.push_back(g);
        if (IsCjk(g.cp)) flush();
    }
    flush();

    auto segmentsOf = [&](const std::vector<Glyph>& glyphs) {
        std::vector<TextSegment> segs;
        for (const Glyph& g : glyphs) {
            const FontFace face = FaceFor(g.cp, style.bold);
            // A run ends where the face or strike flag changes. Each run is measured whole, as it
            // will be rendered, rather than as a sum of characters.
            if (segs.empty() || segs.back().face != face || segs.back().strike != g.strike)
                segs.push_back({{}, face, g.strike, 0});
            AppendUtf8(segs.back().utf8, g.cp);
        }
        for (auto& s : segs) s.width = Measure(s, style.size);
        return segs;
    };
    auto widthOf = [](const std::vector<TextSegment>& segs) {
        float w = 0;
        for (auto& s : segs) w += s.width;
        return w;
    };

    // Starts with one empty line, so empty text still has the height of one line, and a trailing
    // newline adds another.
    std::vector<std::vector<Glyph>> lines(1);
    float lineWidth = 0;
    for (Token& t : tokens) {
        if (t.newline) {
            lines.emplace_back();
            lineWidth = 0;
            continue;
        }
        std::vector<Glyph> word(t.glyphs.begin(), t.glyphs.end() - static_cast<long>(t.trailingSpaces));
        const float wordW = widthOf(segmentsOf(word));
        const float fullW = widthOf(segmentsOf(t.glyphs));
        // Only the word without its trailing spaces has to fit. With wrapWidth 100 and lineWidth
        // 60, a word of 38 plus a space of 6 stays on the line, though the sum passes 100. The
        // lineWidth > 0 test prevents an empty line before an overlong first word.
        if (wrapWidth > 0 && lineWidth > 0 && lineWidth + wordW > wrapWidth) {
            lines.emplace_back();
            lineWidth = 0;
        }
        if (wrapWidth > 0 && wordW > wrapWidth && !word.empty()) {
            // Longer than a line on its own: cut it character by character.
            for (const Glyph& g : t.glyphs) {
                const float w = widthOf(segmentsOf({g}));
                // A space never starts a new line here; it hangs past the edge and is trimmed
                // below.
                if (lineWidth > 0 && lineWidth + w > wrapWidth && g.cp != ' ') {
                    lines.emplace_back();
                    lineWidth = 0;
                }
                lines.back().push_back(g);
                lineWidth += w;
            }
            continue;
        }
        lines.back().insert(lines.back().end(), t.glyphs.begin(), t.glyphs.end());
        lineWidth += fullW;
    }
    for (auto& glyphs : lines) {
        while (!glyphs.empty() && glyphs.back().cp == ' ') glyphs.pop_back();  // no width for line-end spaces
        TextLine line;
        line.segments = segmentsOf(glyphs);
        line.width = widthOf(line.segments);
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());
    return layout;
}

// Binary search, which relies on larger sizes taking more room. For 10 to 20 it tries 15 first; if
// that fits it goes on to 18, otherwise to 12. The half pixel of slack absorbs rounding in the box
// size.
int FontLibrary::BestFitSize(const std::string& rich, TextStyle style, Vec2 box, int minSize, int maxSize,
                             bool wrap) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        style.size = mid;
        const TextLayout l = Layout(rich, style, wrap ? box.x : 0);
        if (l.width <= box.x + 0.5f && l.height <= box.y + 0.5f) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

SDL_Surface* FontLibrary::Render(const TextLayout& layout, const TextStyle& style, Color color, int outlinePx,
                                 Vec2 shadow, Color effectColor, int alignX) {
    // Room on all four sides for the outline plus the larger shadow offset, so neither is clipped.
    // The surface is thus larger than the layout by 2 * pad each way, and the text starts at (pad,
    // pad).
    const int pad =
        outlinePx + static_cast<int>(std::ceil(std::max(std::fabs(shadow.x), std::fabs(shadow.y))));
    const int w = static_cast<int>(std::ceil(layout.width)) + 2 * pad;
    const int h = static_cast<int>(std::ceil(layout.height)) + 2 * pad;
    // True when the layout itself has no width or height, as for empty text; callers must expect
    // null.
    if (w <= 2 * pad || h <= 2 * pad) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
    auto sdlColor = [](Color c) {
        // Alpha is always opaque here; the alpha of color and effectColor is not used.
        return SDL_Color{render::ToByte(c.r), render::ToByte(c.g), render::ToByte(c.b), 255};
    };
    auto pass = [&](SDL_Color c, int outline, Vec2 offset) {
        float y = static_cast<float>(pad);
        for (const TextLine& line : layout.lines) {
            float x =
                static_cast<float>(pad) + (layout.width - line.width) * 0.5f * static_cast<float>(alignX);
            for (const TextSegment& s : line.segments) {
                TTF_Font* f = Font(s.face, style.size);
                if (f && !s.utf8.empty()) {
                    int st = s.strike ? TTF_STYLE_STRIKETHROUGH : TTF_STYLE_NORMAL;
                    // There is no bold CJK face, so SDL_ttf thickens the regular one.
                    if (style.bold && s.face == FontFace::Cjk) st |= TTF_STYLE_BOLD;
                    TTF_SetFontStyle(f, st);
                    // The ascent grows with the outline; the baseline must not (an outline read with
                    // it sat a few pixels above its letters).
                    const int ascent = TTF_FontAscent(f);
                    TTF_SetFontOutline(f, outline);
                    if (SDL_Surface* g = TTF_RenderUTF8_Blended(f, s.utf8.c_str(), c)) {
                        SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
                        // Faces differ in ascent: sit every run on the line's baseline.
                        const int base = static_cast<int>(layout.ascent) - ascent;
                        // An outlined glyph surface is larger by the outline on each side, so it
                        // is moved back by that much to stay centred on the letters.
                        SDL_Rect dst{static_cast<int>(std::lround(x + offset.x)) - outline,
                                     static_cast<int>(std::lround(y + offset.y)) + base - outline, g->w,
                                     g->h};
                        SDL_BlitSurface(g, nullptr, out, &dst);
                        SDL_FreeSurface(g);
                    }
                    // The font is shared through the cache; a leftover outline or style would
                    // change later measurements.
                    TTF_SetFontOutline(f, 0);
                    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
                }
                x += s.width;
            }
            y += layout.lineHeight;
        }
    };
    // Effects go first so that the text itself lands on top of them.
    if (outlinePx > 0) pass(sdlColor(effectColor), outlinePx, {});
    if (shadow.x != 0 || shadow.y != 0) pass(sdlColor(effectColor), 0, shadow);
    pass(sdlColor(color), 0, {});
    return out;
}

}  // namespace ng::ui
