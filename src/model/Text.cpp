// The one buffer of a text and the walk over its lines.
#include "model/Text.h"

#include <stdexcept>

namespace zn {

namespace {

// Sizes are summed first, one byte extra per line for its line feed, so the appends fit the
// reserved room: "ab" and "" give 3 + 1 = 4 bytes.
std::string joined(auto first, auto last) {
    std::size_t size = 0;
    for (auto line = first; line != last; ++line)
        size += std::string_view(*line).size() + 1;
    std::string bytes;
    bytes.reserve(size);
    for (auto line = first; line != last; ++line) {
        const std::string_view text(*line);
        // Kept, it would split this line in two when the text is walked.
        if (text.find('\n') != std::string_view::npos)
            throw std::invalid_argument("a line of a text holds a line feed");
        bytes.append(text);
        bytes.push_back('\n');
    }
    return bytes;
}

}  // namespace

// An empty buffer, not a null pointer, because bytes() dereferences it.
Text::Text() : bytes_(std::make_shared<const std::string>()) {}

Text::Text(std::initializer_list<std::string_view> lines)
    : Text(ofEndedLines(joined(lines.begin(), lines.end()))) {}

Text::Text(const std::vector<std::string>& lines)
    : Text(ofEndedLines(joined(lines.begin(), lines.end()))) {}

Text Text::ofEndedLines(std::string bytes) {
    // lineAt and Iterator search for a line feed without checking for failure; empty bytes pass as
    // no lines.
    if (!bytes.empty() && bytes.back() != '\n')
        throw std::invalid_argument("the last line of a text has no line end");
    Text text;
    text.bytes_ = std::make_shared<const std::string>(std::move(bytes));
    return text;
}

std::string_view Text::lineAt(std::size_t position, std::size_t& next) const {
    const std::string_view all = bytes();
    // In "ab\nc\n", position 3 gives end 4 and next 5, the size, where a walk stops.
    const std::size_t end = all.find('\n', position);
    next = end + 1;
    return all.substr(position, end - position);
}

Text::Iterator::Iterator(std::string_view bytes, std::size_t at) : bytes_(bytes), at_(at) {
    // At the end the line stays empty, and at_ alone makes it equal end().
    if (at_ < bytes_.size())
        line_ = bytes_.substr(at_, bytes_.find('\n', at_) - at_);
}

// Must not be called at end(): at_ would pass the size and never equal it.
Text::Iterator& Text::Iterator::operator++() {
    *this = Iterator(bytes_, at_ + line_.size() + 1);
    return *this;
}

Text::Iterator Text::Iterator::operator++(int) {
    Iterator before = *this;
    ++*this;
    return before;
}

}  // namespace zn
