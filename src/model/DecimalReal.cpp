// The library's from_chars and to_chars where it has them, else strtod with the same range rule
// and printf at growing precision, in the "C" locale.
#include "model/DecimalReal.h"

#include <locale.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zn {

namespace {

// The mantissa holds a digit other than 0: the value is not zero, so zero means underflow.
bool nonzeroMantissa(std::string_view text) {
    for (char c : text) {
        if (c == 'e' || c == 'E')
            return false;
        if (c >= '1' && c <= '9')
            return true;
    }
    return false;
}

// The "C" locale while it lives, so strtod's decimal point is "." whatever the program's locale.
class CLocaleScope {
  public:
    CLocaleScope() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (c_)
            previous_ = uselocale(c_);
    }
    ~CLocaleScope() {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

  private:
    locale_t c_;
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

}  // namespace

bool readDecimalRealFallback(std::string_view text, double& value) {
    const std::string terminated(text);
    double result = 0.0;
    {
        CLocaleScope c;
        result = std::strtod(terminated.c_str(), nullptr);
    }
    if (std::isinf(result) || (result == 0.0 && nonzeroMantissa(text)))
        return false;
    value = result;
    return true;
}

bool readDecimalReal(std::string_view text, double& value) {
#if defined(__cpp_lib_to_chars)
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
#else
    return readDecimalRealFallback(text, value);
#endif
}

std::string writeDecimalRealFallback(double value) {
    CLocaleScope c;
    char buffer[32];
    // 17 significant digits always read back.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        const double back = std::strtod(buffer, nullptr);
        if (std::memcmp(&back, &value, sizeof back) == 0)
            break;
    }
    return buffer;
}

std::string writeDecimalReal(double value) {
#if defined(__cpp_lib_to_chars)
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    return writeDecimalRealFallback(value);
#endif
}

}  // namespace zn
