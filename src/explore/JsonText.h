// JSON text written piece by piece for the page's answers: objects, arrays, whole numbers, reals
// that read back as the same 64-bit value, and strings in UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zn::explore {

class JsonText {
  public:
    JsonText& beginObject();
    JsonText& endObject();
    JsonText& beginArray();
    JsonText& endArray();
    // Within an object: the name of the value that follows.
    JsonText& key(std::string_view name);
    JsonText& number(std::int64_t value);
    // The shortest text that reads back as the value. JSON has no infinities: they are written
    // as 1e999 and -1e999, which every reader takes for them; NaN, which no number can stand
    // for, is null.
    JsonText& real(double value);
    JsonText& boolean(bool value);
    JsonText& null();
    // UTF-8 text with quotes, backslashes and control characters escaped.
    JsonText& string(std::string_view utf8);

    const std::string& text() const { return text_; }

  private:
    // The comma between the values of an object or an array.
    void beforeValue();
    JsonText& open(char bracket);
    JsonText& close(char bracket);

    std::string text_;
    // For each object or array still open: whether it holds a value yet.
    std::vector<bool> filled_;
    bool afterKey_ = false;
    // The last real written and its text: a run of one value (a weight over many cycles) is
    // converted once.
    double lastReal_ = 0;
    std::string lastRealText_ = "0";
};

}  // namespace zn::explore
