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

void dropLeadingSpaces(std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    line.erase(0, first == std::string::npos ? line.size() : first);
}

// The length of the number word at the front of a line that starts with no space.
std::size_t numberWordLength(const std::string& line) {
    const std::size_t space = line.find(' ');
    return space == std::string::npos ? line.size() : space;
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

std::string nextWord(std::string& line) {
    dropLeadingSpaces(line);
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) {
        std::string word = std::move(line);
        line.clear();
        return word;
    }
    std::string word = line.substr(0, space);
    line.erase(0, space + 1);
    if (line.size() > keptAfterWord)
        line.resize(keptAfterWord);
    return word;
}

std::int32_t nextInteger(std::string& line, bool& error) {
    error = false;
    dropLeadingSpaces(line);
    if (line.empty())
        return -1;
    const std::size_t length = numberWordLength(line);
    std::string_view digits(line.data(), length);
    // from_chars takes a minus but no plus.
    const bool plus = digits.front() == '+';
    if (plus)
        digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool converted = !digits.empty() && (!plus || isDigit(digits.front())) &&
                           status == std::errc() && end == digits.data() + digits.size();
    line.erase(0, length);
    if (!converted) {
        error = true;
        return 0;
    }
    return value;
}

double nextReal(std::string& line, bool& error) {
    error = false;
    dropLeadingSpaces(line);
    if (line.empty())
        return -1.0;
    const std::size_t length = numberWordLength(line);
    std::string_view number(line.data(), length);
    double value = 0.0;
    bool converted = isRealWord(number);
    if (converted) {
        // from_chars takes a minus but no plus.
        if (number.front() == '+')
            number.remove_prefix(1);
        converted = readDecimalReal(number, value);
    }
    line.erase(0, length);
    if (!converted) {
        error = true;
        return 0.0;
    }
    return value;
}

}  // namespace zn
