// Colour words of the canvas (0x00BBGGRR) and the named colours the program uses.
#pragma once

#include <cstdint>

namespace zn {

using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clSilver = 0xC0C0C0;
// What Pixels reads outside the client area: no colour at all, and in particular not white.
constexpr TColor clInvalid = 0xFFFFFFFF;

}  // namespace zn
