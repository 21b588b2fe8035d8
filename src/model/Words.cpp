// The word readers of the description and the schedule. Numbers are converted with
// std::from_chars (reals through readDecimalReal), so "." is the decimal point whatever the
// locale.
#include "model/Words.h"

#include <charconv>
#include <string_view>

#include "model/DecimalReal.h"

namespace zn {

namespace {

constexpr std::size_t keptAfterWord = 99;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void dropLeadingSpaces(std::string_view& line) {
    const std::size_t first = line.find_first_not_of(' ');
    line.remove_prefix(first == std::string_view::npos ? line.size() : first);
}

// The length of the number word at the front of a line that starts with no space.
std::size_t numberWordLength(std::string_view line) {
    const std::size_t space = line.find(' ');
    return space == std::string_view::npos ? line.size() : space;
}

std::size_t digitsFrom(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

// Optional sign, digits, optionally a point with digits after it, optionally an exponent.
bool isRealWord(std::string_view word) {
    std::size_t at = 0;
    if (at < word.size() && (word[at] == '+' || word[at] == '-'))
        ++at;
    const std::size_t whole = digitsFrom(word, at);
    if (whole == 0)
        return false;
    at += whole;
    if (at < word.size() && word[at] == '.')
        at += 1 + digitsFrom(word, at + 1);
    if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
        ++at;
        if (at < word.size() && (word[at] == '+' || word[at] == '-'))
            ++at;
        const std::size_t exponent = digitsFrom(word, at);
        if (exponent == 0)
            return false;
        at += exponent;
    }
    return at == word.size();
}

}  // namespace

std::string_view nextWord(std::string_view& line) {
    dropLeadingSpaces(line);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        const std::string_view word = line;
        line = {};
        return word;
    }
    const std::string_view word = line.substr(0, space);
    line = line.substr(space + 1, keptAfterWord);
    return word;
}

std::int32_t nextInteger(std::string_view& line, bool& error) {
    error = false;
    dropLeadingSpaces(line);
    if (line.empty())
        return -1;
    const std::size_t length = numberWordLength(line);
    std::string_view digits = line.substr(0, length);
    // from_chars takes a minus but no plus.
    const bool plus = digits.front() == '+';
    if (plus)
        digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool converted = !digits.empty() && (!plus || isDigit(digits.front())) &&
                           status == std::errc() && end == digits.data() + digits.size();
    line.remove_prefix(length);
    if (!converted) {
        error = true;
        return 0;
    }
    return value;
}

double nextReal(std::string_view& line, bool& error) {
    error = false;
    dropLeadingSpaces(line);
    if (line.empty())
        return -1.0;
    const std::size_t length = numberWordLength(line);
    std::string_view number = line.substr(0, length);
    double value = 0.0;
    bool converted = isRealWord(number);
    if (converted) {
        // from_chars takes a minus but no plus.
        if (number.front() == '+')
            number.remove_prefix(1);
        converted = readDecimalReal(number, value);
    }
    line.remove_prefix(length);
    if (!converted) {
        error = true;
        return 0.0;
    }
    return value;
}

// The string readers leave the line as their view readers leave the view.
std::string nextWord(std::string& line) {
    std::string_view rest = line;
    std::string word(nextWord(rest));
    line = std::string(rest);
    return word;
}

std::int32_t nextInteger(std::string& line, bool& error) {
    std::string_view rest = line;
    const std::int32_t value = nextInteger(rest, error);
    line = std::string(rest);
    return value;
}

double nextReal(std::string& line, bool& error) {
    std::string_view rest = line;
    const double value = nextReal(rest, error);
    line = std::string(rest);
    return value;
}

}  // namespace zn
