// The 48-pixel icon, carried in the program as the words make-icon wrote.
#include "app/WindowIcon.h"

#include <cstdint>
#include <iterator>

namespace zn {

namespace {

constexpr int side = 48;

constexpr std::uint32_t pixels[] = {
#include "icons/zellnetz-48.inc"
};

static_assert(std::size(pixels) == side * side);

}  // namespace

IconImage windowIcon() {
    return {side, side, {std::begin(pixels), std::end(pixels)}};
}

}  // namespace zn
