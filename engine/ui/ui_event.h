#pragma once
// A list of callbacks a widget raises (onClick, onValueChanged). Listeners added or removed while
// the event runs take effect from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace ng::ui {

template <class... Args>
class UiEvent {
  public:
    using Fn = std::function<void(Args...)>;
    int AddListener(Fn fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

  private:
    std::vector<std::pair<int, Fn>> listeners_;
    int nextId_ = 0;
};

}  // namespace ng::ui
