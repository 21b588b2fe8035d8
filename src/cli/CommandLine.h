// The command-line pieces both programs share: the help layout with --help and --version, whole
// numbers read strictly, and one parse that turns every refusal into a one-line message.
#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zn::cli {

// The program's name and the layout of the help text; call before adding options.
void setUp(CLI::App& app, std::string_view program);
// -h, --help and --version, in `group`; call after the other options, so that the group comes
// last in the help.
void addStandardFlags(CLI::App& app, std::string_view program, const std::string& group);

struct Outcome {
    enum class Kind { run, help, version, refused };
    Kind kind = Kind::run;
    std::string text;  // the help or version text, or the reason for the refusal
};

// Parses the arguments (without the program name). An option that needs a value never takes
// the option after it as that value, and a single-valued option given twice is refused.
Outcome parse(CLI::App& app, const std::vector<std::string>& arguments);

// Whether an argument reads as an option rather than a value ("-5" and "-" are values).
bool looksLikeOption(std::string_view argument);

// A whole number in plain decimal digits (a leading "-" only where min < 0) from min to max.
template <typename T>
std::optional<T> wholeNumber(std::string_view text, T min, T max) {
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last || value < min || value > max)
        return std::nullopt;
    return value;
}

// An option that takes a whole number from min to max into `target`.
template <typename T, typename Target>
CLI::Option* addWholeNumber(CLI::App& app, const std::string& name, Target& target, T min, T max,
                            const std::string& help) {
    return app
        .add_option_function<std::string>(
            name,
            [name, &target, min, max](const std::string& text) {
                const std::optional<T> value = wholeNumber<T>(text, min, max);
                if (!value)
                    throw CLI::ValidationError(
                        name, "expects a whole number from " + std::to_string(min) + " to " +
                                  std::to_string(max) + ", not '" + text + "'");
                target = *value;
            },
            help)
        ->type_name("N");
}

}  // namespace zn::cli
