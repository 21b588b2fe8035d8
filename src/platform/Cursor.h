// Mouse cursor shapes, by the values the window code uses.
#pragma once

namespace zn {

enum TCursor : int {
    crDefault = 0,
    crHourGlass = -11,
    crHandPoint = -21,
};

}  // namespace zn
