// The pieces of JSON text: separators, numbers and escaped strings.
#include "explore/JsonText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/DecimalReal.h"

namespace zn::explore {

// Called before each value and each key. In {"a":1,"b":2} the key a finds the object empty and
// marks it filled, the 1 follows a key and takes no comma, and the key b finds the object filled
// and writes one. At the top level, with nothing open, no separator is written.
void JsonText::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        if (filled_.back())
            text_ += ',';
        filled_.back() = true;
    }
}

JsonText& JsonText::open(char bracket) {
    // Must come before the push: the comma belongs to the enclosing level, not to the one being
    // opened.
    beforeValue();
    text_ += bracket;
    filled_.push_back(false);
    return *this;
}

JsonText& JsonText::close(char bracket) {
    text_ += bracket;
    // Needs an open object or array; calls to begin and end must pair up.
    filled_.pop_back();
    return *this;
}

JsonText& JsonText::beginObject() {
    return open('{');
}

JsonText& JsonText::endObject() {
    return close('}');
}

JsonText& JsonText::beginArray() {
    return open('[');
}

JsonText& JsonText::endArray() {
    return close(']');
}

JsonText& JsonText::key(std::string_view name) {
    string(name);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

JsonText& JsonText::number(std::int64_t value) {
    beforeValue();
    text_ += std::to_string(value);
    return *this;
}

JsonText& JsonText::real(double value) {
    // Tested before beforeValue, because null calls it too and a second call would add a stray
    // comma.
    if (std::isnan(value))
        return null();
    beforeValue();
    if (std::isinf(value)) {
        text_ += value > 0 ? "1e999" : "-1e999";
        return *this;
    }
    // Compares the bits, not the values, so that -0.0 is not given the text kept for 0.0.
    if (std::memcmp(&value, &lastReal_, sizeof value) != 0) {
        lastReal_ = value;
        lastRealText_ = writeDecimalReal(value);
    }
    text_ += lastRealText_;
    return *this;
}

JsonText& JsonText::boolean(bool value) {
    beforeValue();
    text_ += value ? "true" : "false";
    return *this;
}

JsonText& JsonText::null() {
    beforeValue();
    text_ += "null";
    return *this;
}

JsonText& JsonText::string(std::string_view utf8) {
    beforeValue();
    text_ += '"';
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            text_ += escape;
        } else {
            text_ += c;
        }
    }
    text_ += '"';
    return *this;
}

}  // namespace zn::explore
