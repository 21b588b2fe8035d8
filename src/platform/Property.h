// A value that tells its owner when it changes, so that `control.Visible = false` can repaint
// what the control uncovers, as the window code expects of its controls and form.
#pragma once

#include <functional>
#include <utility>

namespace zn {

template <class T>
class Property {
  public:
    Property(T initial, std::function<void()> changed)
        : value_(std::move(initial)), changed_(std::move(changed)) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // Assigning the value it already holds changes nothing and tells no one.
    Property& operator=(T value) {
        if (value == value_)
            return *this;
        value_ = std::move(value);
        if (changed_)
            changed_();
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

    friend bool operator==(const Property& p, const T& v) { return p.value_ == v; }

  private:
    T value_;
    std::function<void()> changed_;
};

}  // namespace zn
