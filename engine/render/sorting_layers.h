#pragma once
// Sorting layers: named draw bands, drawn in their order (back to front). A project-wide setting
// like the layer names. The built-in bands, back to front: "Background", "Floor", "Default",
// "Characters", "Foreground", "Effects". More may be appended at start-up (before drawing).
#include <string>
#include <vector>

namespace ng::render {

class SortingLayers {
  public:
    // Draw rank of a named band. An unknown name logs once and gives the rank of "Default".
    static int ValueOf(const std::string& name);
    // True when the band exists.
    static bool Has(const std::string& name);
    // Appends a band in front of every existing one; returns its rank (an existing name keeps its).
    static int Add(const std::string& name);
    static const std::vector<std::string>& Names();
    static int DefaultValue();
};

}  // namespace ng::render
