#pragma once
// Weak references to scene objects and components.
//
// Every GameObject and Component owns a LifeToken. A Handle<T> keeps the raw pointer and a shared
// reference to the token; once the object is destroyed (at the end-of-frame flush) the token is
// marked dead and the handle compares equal to the empty handle, and Get() returns nullptr.
// Handles are cheap to copy and safe to keep across frames and scene changes.
#include <memory>

namespace ng {

struct LifeToken {
    bool alive = true;
};

// Base for anything handles may point at.
class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<LifeToken>()) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    bool IsAlive() const { return token_->alive; }

  protected:
    friend class Engine;
    void MarkDead() { token_->alive = false; }

  private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr_(p), token_(p ? p->Token() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : ptr_(o.Get()), token_(o.Get() ? o.Get()->Token() : nullptr) {}

    T* Get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace ng
