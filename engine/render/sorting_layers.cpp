/*
 * Maps band names to draw ranks, a rank being the band's index in one shared list that grows only
 * at its end, so ranks already handed out stay valid.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/log.h"

namespace ng::render {

namespace {
std::vector<std::string>& Bands() {
    static std::vector<std::string> bands = {"Background", "Floor",      "Default",
                                             "Characters", "Foreground", "Effects"};
    return bands;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() {
    return Bands();
}

bool SortingLayers::Has(const std::string& name) {
    return std::find(Bands().begin(), Bands().end(), name) != Bands().end();
}

int SortingLayers::DefaultValue() {
    // Index of "Default" in Bands(); the two must change together if the built-in list is
    // reordered.
    return 2;
}

int SortingLayers::ValueOf(const std::string& name) {
    auto& b = Bands();
    auto it = std::find(b.begin(), b.end(), name);
    if (it != b.end()) return static_cast<int>(it - b.begin());
    static std::unordered_set<std::string> warned;
    // insert succeeds only the first time a name is seen, which keeps repeated lookups from
    // flooding the log.
    if (warned.insert(name).second)
        log::Warning("SortingLayers: unknown sorting layer \"" + name + "\", using Default");
    return DefaultValue();
}

int SortingLayers::Add(const std::string& name) {
    auto& b = Bands();
    auto it = std::find(b.begin(), b.end(), name);
    if (it != b.end()) return static_cast<int>(it - b.begin());
    // The first band added to the six built-in ones gets rank 6.
    b.push_back(name);
    return static_cast<int>(b.size()) - 1;
}

}  // namespace ng::render
