/*
 * Serves 16-bit samples, either given ready or rendered on first request, with a once-flag
 * choosing the one caller that renders.
 */
#include "engine/audio/clip.h"

namespace ng::audio {

Clip::Clip(std::string name, AudioFormat format, std::vector<int16_t> samples)
    : name_(std::move(name)), format_(format), rendered_(true), samples_(std::move(samples)) {
    size_t frames = format_.channels > 0 ? samples_.size() / static_cast<size_t>(format_.channels) : 0;
    seconds_ = format_.frequency > 0 ? static_cast<double>(frames) / format_.frequency : 0;
    // Spends the flag: otherwise the first samples() call would replace the ready samples with an
    // empty vector, since render_ is unset here.
    std::call_once(once_, [] {});
}

Clip::Clip(std::string name, AudioFormat format, double seconds, RenderFn render)
    : name_(std::move(name)), format_(format), seconds_(seconds), render_(std::move(render)) {}

const std::vector<int16_t>& Clip::samples() const {
    std::call_once(once_, [this] {
        std::vector<int16_t> out;
        if (render_) render_(format_, out);
        // Taken only after rendering, so rendered() does not wait for a whole render.
        std::lock_guard<std::mutex> lock(stateMutex_);
        samples_ = std::move(out);
        rendered_ = true;
    });
    return samples_;
}

bool Clip::rendered() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return rendered_;
}

}  // namespace ng::audio
