// The window's own icon: three cells and their synapses in the window's colours (drawn by
// tools/make-icon, which also writes the picture's files under data/icons).
#pragma once

#include "platform/IconImage.h"

namespace zn {

IconImage windowIcon();

}  // namespace zn
