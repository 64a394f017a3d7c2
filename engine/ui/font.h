#pragma once
// FontLibrary: the game's two faces through SDL2_ttf and text layout over both.
//
// SDL2_ttf has no fallback fonts, so a string is cut into runs: each character goes to the Latin
// face (Quicksand) if it has the glyph, else to the CJK face (WenQuanYi Micro Hei, which has Latin
// too). "<s>...</s>" marks struck-through text. Lines wrap at spaces, and between any two CJK
// characters; a word longer than the line is cut where it must.
//
// Faces are looked up under $NG_FONT_DIR, content/fonts, then /usr/share/fonts. With no face at all
// (a broken install) layout measures nothing and drawing draws nothing; one error is logged.
// Main thread only. Owned by the UI system.
#include <SDL2/SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace ng::render {
class Graphics;
class Texture;
}  // namespace ng::render

namespace ng::ui {

enum class FontFace { Latin = 0, LatinBold = 1, Cjk = 2 };

struct TextStyle {
    int size = 24;  // pixels
    bool bold = false;
    float lineSpacing = 1;
};

struct TextSegment {
    std::string utf8;
    FontFace face = FontFace::Latin;
    bool strike = false;
    float width = 0;
};

struct TextLine {
    std::vector<TextSegment> segments;
    float width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0;       // widest line
    float height = 0;      // all lines
    float lineHeight = 0;  // one line's advance
    float ascent = 0;      // baseline below a line's top
};

class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool available() const { return !paths_[0].empty() || !paths_[2].empty(); }
    const std::string& facePath(FontFace f) const { return paths_[static_cast<int>(f)]; }
    // A face at a pixel size (cached); null when that face is missing.
    TTF_Font* Font(FontFace face, int size);

    // Lays the text out; wrapWidth <= 0 means no wrapping.
    TextLayout Layout(const std::string& richText, const TextStyle& style, float wrapWidth);
    // The largest size in [minSize, maxSize] whose layout fits the box (minSize if none does).
    int BestFitSize(const std::string& richText, TextStyle style, Vec2 box, int minSize, int maxSize,
                    bool wrap);

    // Renders a layout into a new RGBA surface (caller frees): glyphs in `color`, with an outline of
    // outlinePx pixels or a shadow offset (pixels, y down) in effectColor when given.
    SDL_Surface* Render(const TextLayout& layout, const TextStyle& style, Color color, int outlinePx,
                        Vec2 shadowOffset, Color effectColor, int alignX);

    // Splits rich text into characters with their strike flag (exposed for tests).
    struct Glyph {
        char32_t cp;
        bool strike;
    };
    static std::vector<Glyph> ParseRich(const std::string& richText);
    static std::string StripTags(const std::string& richText);

  private:
    FontFace FaceFor(char32_t cp, bool bold);
    float Measure(const TextSegment& s, int size);

    std::string paths_[3];
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    bool ttfInitByUs_ = false;
};

}  // namespace ng::ui
