#pragma once
// The shape an SVG art file must have before the rasteriser may read it. The rasteriser's own reader
// is lenient and unsafe on broken text (it splits tags at any '>', reads past garbage and can crash
// or leak), so art is held to a small, strict XML form that it reads the way a real XML reader
// would: an optional declaration and comments, one <svg> root, nested elements of the kinds it
// draws, quoted attributes without '<', '>' or '&', no duplicates, no DOCTYPE or CDATA.
#include <string>

namespace ng::render {

// False with a one-line reason (no file name) when `text` is not in that form.
bool CheckSvgSyntax(const std::string& text, std::string& why);

}  // namespace ng::render
