/*
 * Checks the text of an SVG in one pass, from front to back, without building a tree.
 * CheckSvgSyntax runs a Reader, whose Document takes the optional declaration, comments and the
 * root; Element calls itself for nested elements. The methods share one cursor, at_, and each
 * leaves it just past what it accepted. The first violation ends the check: Fail writes the reason
 * and its false is passed up through the callers.
 */
#include "engine/render/svg_syntax.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace ng::render {
namespace {

// What the rasteriser draws or needs to draw it; anything else in art is a mistake or an attack.
constexpr std::array<std::string_view, 16> kElements = {
    "svg",      "g",       "defs",           "path",           "rect", "circle", "ellipse", "line",
    "polyline", "polygon", "linearGradient", "radialGradient", "stop", "title",  "desc",    "metadata"};
// Bounds the recursion of Element and so the stack it uses. The root is depth 0, so the 64th level
// is the last one accepted.
constexpr size_t kMaxDepth = 64;
constexpr size_t kMaxAttributes = 64;

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// The cast matters: std::isalpha is undefined for negative values, which a plain char may hold for
// bytes above 127. A colon cannot start a name but may follow, as in xlink:href.
bool NameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':';
}

// Keeps a reference to the text, which must outlive the reader. at_ never passes the end of the
// text; std::string::compare accepts a position equal to the size but throws beyond it.
class Reader {
  public:
    explicit Reader(const std::string& text) : s_(text) {}

    bool Document(std::string& why) {
        // A UTF-8 byte order mark is skipped; it may only stand at the very start.
        if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) at_ = 3;
        SkipSpace();
        if (s_.compare(at_, 5, "<?xml") == 0) {
            const size_t end = s_.find("?>", at_);
            if (end == std::string::npos) return Fail(why, "the XML declaration is not closed");
            // Starts after the opening "<?", which would otherwise trip the test itself.
            for (size_t k = at_ + 2; k < end; ++k)
                if (s_[k] == '<' || s_[k] == '>') return Fail(why, "a '<' or '>' inside the XML declaration");
            at_ = end + 2;
        }
        if (!Misc(why)) return false;
        if (at_ >= s_.size() || s_[at_] != '<') return Fail(why, "no root element");
        std::string root;
        if (!Element(why, 0, "", root)) return false;
        if (root != "svg") return Fail(why, "the root element is <" + root + ">, not <svg>");
        if (!Misc(why)) return false;
        // Misc has already taken trailing space and comments, so a second root element ends up
        // here as well.
        if (at_ != s_.size()) return Fail(why, "text after the root element");
        return true;
    }

  private:
    bool Fail(std::string& why, const std::string& what) {
        // Line numbers make a modder's mistake findable.
        const size_t line =
            1 + static_cast<size_t>(std::count(s_.begin(), s_.begin() + std::min(at_, s_.size()), '\n'));
        why = what + " (line " + std::to_string(line) + ")";
        return false;
    }
    void SkipSpace() {
        while (at_ < s_.size() && Space(s_[at_])) ++at_;
    }
    // Whitespace and comments between elements.
    bool Misc(std::string& why) {
        for (;;) {
            SkipSpace();
            if (s_.compare(at_, 4, "<!--") != 0) return true;
            if (!Comment(why)) return false;
        }
    }
    // Expects at_ on the opening "<!--". The first "--" after it must belong to "-->", as XML
    // requires, so both "a -- b" and a comment ending in "--->" are refused.
    bool Comment(std::string& why) {
        const size_t body = at_ + 4;
        const size_t end = s_.find("--", body);
        if (end == std::string::npos || s_.compare(end, 3, "-->") != 0)
            return Fail(why, "a comment that is not closed by -->");
        for (size_t k = body; k < end; ++k)
            if (s_[k] == '<' || s_[k] == '>') return Fail(why, "a '<' or '>' inside a comment");
        at_ = end + 3;
        return true;
    }
    // On failure neither at_ nor out changes.
    bool Name(std::string& out) {
        if (at_ >= s_.size() || !NameStart(s_[at_])) return false;
        const size_t start = at_;
        while (at_ < s_.size() && NameChar(s_[at_])) ++at_;
        out = s_.substr(start, at_ - start);
        return true;
    }
    static bool Gradient(const std::string& name) {
        return name == "linearGradient" || name == "radialGradient";
    }
    // Expects at_ on the '<' and leaves it past the element's end. The name goes back to the
    // caller, which uses it to count stops, to refuse a nested svg and to check the root.
    bool Element(std::string& why, size_t depth, const std::string& parent, std::string& name) {
        if (depth >= kMaxDepth) return Fail(why, "elements nested too deeply");
        ++at_;  // '<'
        if (!Name(name)) return Fail(why, "a tag without a valid name");
        if (std::find(kElements.begin(), kElements.end(), name) == kElements.end())
            return Fail(why, "the element <" + name + "> is not one art may use");
        // The rasteriser adds a stray stop to whichever gradient came last, and reads a one-stop
        // gradient (own or borrowed through href) past its end.
        if (name == "stop" && !Gradient(parent)) return Fail(why, "a <stop> outside a gradient");
        size_t stops = 0;
        std::vector<std::string> seen;
        for (;;) {
            // Remembers where the space before an attribute would begin. If SkipSpace does not
            // move, a="1"b="2" is refused below, while "/>" and ">" may follow a value directly
            // because they are tested first.
            const size_t before = at_;
            SkipSpace();
            if (at_ >= s_.size()) return Fail(why, "the <" + name + "> tag is not closed");
            if (s_.compare(at_, 2, "/>") == 0) {
                at_ += 2;
                return true;  // no stops at all is drawn as nothing, which is safe
            }
            if (s_[at_] == '>') {
                ++at_;
                break;
            }
            if (at_ == before) return Fail(why, "attributes of <" + name + "> without space between them");
            std::string attribute;
            if (!Name(attribute)) return Fail(why, "a malformed attribute in <" + name + ">");
            if (std::find(seen.begin(), seen.end(), attribute) != seen.end())
                return Fail(why, "<" + name + "> has " + attribute + " twice");
            // Also keeps the linear search through seen short.
            if (seen.size() >= kMaxAttributes) return Fail(why, "<" + name + "> has too many attributes");
            // The check for a single stop counts only an element's own children, so stops taken
            // from another gradient would escape it.
            if (Gradient(name) && (attribute == "href" || attribute == "xlink:href"))
                return Fail(why, "a gradient that borrows another's stops (href)");
            seen.push_back(attribute);
            SkipSpace();
            if (at_ >= s_.size() || s_[at_] != '=') return Fail(why, attribute + " without a value");
            ++at_;
            SkipSpace();
            if (at_ >= s_.size() || (s_[at_] != '"' && s_[at_] != '\''))
                return Fail(why, attribute + " without a quoted value");
            // Either kind of quote may open a value, and only the same kind closes it; the other
            // may appear inside.
            const char quote = s_[at_++];
            const size_t end = s_.find(quote, at_);
            if (end == std::string::npos) return Fail(why, "the value of " + attribute + " is not closed");
            for (size_t k = at_; k < end; ++k)
                if (s_[k] == '<' || s_[k] == '>' || s_[k] == '&')
                    return Fail(why, "a '<', '>' or '&' in the value of " + attribute);
            at_ = end + 1;
        }
        // Content: text, comments and child elements, then the matching end tag.
        for (;;) {
            // Everything up to the next '<' is text. What follows that '<' decides between
            // comment, end tag and child.
            const size_t lt = s_.find('<', at_);
            if (lt == std::string::npos) return Fail(why, "<" + name + "> is never closed");
            for (size_t k = at_; k < lt; ++k)
                if (s_[k] == '>' || s_[k] == '&') return Fail(why, "a '>' or '&' in text");
            at_ = lt;
            // Tested before the general "<!" below, which would refuse comments too.
            if (s_.compare(at_, 4, "<!--") == 0) {
                if (!Comment(why)) return false;
            } else if (s_.compare(at_, 2, "</") == 0) {
                at_ += 2;
                std::string closing;
                // Comparing with this element's own name enforces the nesting: <g><path></g> fails
                // because path is still open.
                if (!Name(closing) || closing != name)
                    return Fail(why, "<" + name + "> closed by another tag");
                // Zero stops pass, as in the self-closing form. Only gradients can have a count
                // here, since a stop under another parent is refused.
                if (stops == 1) return Fail(why, "a gradient with a single stop (give it two)");
                SkipSpace();
                if (at_ >= s_.size() || s_[at_] != '>') return Fail(why, "a malformed end tag </" + name);
                ++at_;
                return true;
            } else if (s_.compare(at_, 2, "<!") == 0 || s_.compare(at_, 2, "<?") == 0) {
                return Fail(why, "DOCTYPE, CDATA and processing instructions are not allowed in art");
            } else {
                std::string child;
                if (!Element(why, depth + 1, name, child)) return false;
                // svg is in kElements for the root's sake, so nesting has to be refused here.
                if (child == "svg") return Fail(why, "an <svg> inside another");
                if (child == "stop") ++stops;
            }
        }
    }

    const std::string& s_;
    size_t at_ = 0;
};

}  // namespace

// why is written only on failure and keeps its old content otherwise.
bool CheckSvgSyntax(const std::string& text, std::string& why) {
    return Reader(text).Document(why);
}

}  // namespace ng::render
