// Tick spacing and value labels of the figures' axes.
#include "figures/FigureAxis.h"

#include <charconv>
#include <cmath>

namespace zn::batch {

std::int64_t tickStep(std::int64_t span, double length, double minGap) {
    if (span <= 0 || !(length > 0.0))
        return 1;
    // Steps stop growing at 10^18, which any 64-bit span fits below.
    for (std::int64_t step = 1; step < 1'000'000'000'000'000'000; step *= 10) {
        for (std::int64_t factor : {1, 2, 5}) {
            const std::int64_t candidate = step * factor;
            if (static_cast<double>(candidate) * length >= minGap * static_cast<double>(span))
                return candidate;
        }
    }
    return 1'000'000'000'000'000'000;
}

std::string counted(std::uint64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string valueLabel(double value) {
    if (!std::isfinite(value))
        return "?";
    if (value == 0.0)
        return "0";  // also for -0
    // std::to_chars, so a locale with a decimal comma never enters.
    char text[32];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4);
    return std::string(text, result.ptr);
}

}  // namespace zn::batch
