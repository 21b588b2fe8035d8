// A backend wrapper that shows only what really changed: of each presented box it passes on the
// tiles whose pixels differ from what it showed before, all in one update.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Backend.h"

namespace zn {

// A cycle changes a few rows of many small gauges spread over the network; their bounding box
// is most of the window, but the tiles that differ are a small part of it.
class DiffingBackend : public Backend {
  public:
    explicit DiffingBackend(std::unique_ptr<Backend> inner) : inner_(std::move(inner)) {}

    Rect usableBounds() override { return inner_->usableBounds(); }
    void openWindow(const WindowOptions& options) override { inner_->openWindow(options); }
    void setTitle(const std::string& utf8) override { inner_->setTitle(utf8); }
    void setCursor(TCursor shape) override { inner_->setCursor(shape); }
    void present(const Canvas& canvas, const Rect& box) override;
    std::optional<Event> nextEvent() override { return inner_->nextEvent(); }
    void pump() override { inner_->pump(); }
    std::optional<Point> pointer() override { return inner_->pointer(); }
    void showError(const std::string& utf8) override { inner_->showError(utf8); }
    void halt(int code) override { inner_->halt(code); }

    static constexpr int tileWidth = 16;
    static constexpr int tileHeight = 16;

  private:
    void remember(const Canvas& canvas, const Rect& area);

    std::unique_ptr<Backend> inner_;
    // What the window shows, as far as this wrapper showed it; a value no canvas pixel has
    // where it does not know.
    std::vector<std::uint32_t> shown_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Rect> boxes_;
};

}  // namespace zn
