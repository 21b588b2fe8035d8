// Parsing with CLI11 behind one front: the arguments checked for options taken as values, the
// help and version requests, and CLI11's refusals reworded where they would puzzle a user.
#include "cli/CommandLine.h"

#include <cctype>
#include <memory>

#include "cli/Version.h"

namespace zn::cli {

namespace {

constexpr std::size_t helpColumn = 28;

// "--spikes --no-pacing" would name a file "--no-pacing": refuse it before CLI11 sees it.
std::string optionTakenAsValue(const CLI::App& app, const std::vector<std::string>& arguments) {
    for (std::size_t k = 0; k + 1 < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (argument == "--")
            break;
        if (!looksLikeOption(argument) || argument.find('=') != std::string::npos)
            continue;
        const CLI::Option* option = app.get_option_no_throw(argument);
        if (option && option->get_expected_min() > 0 && looksLikeOption(arguments[k + 1]))
            return argument + " needs a value, not the option " + arguments[k + 1] +
                   " (write a file name that begins with '-' as ./" + arguments[k + 1] + ")";
    }
    return {};
}

// CLI11 says "At Most 1 required but received 2"; say which option came twice.
std::string givenTwice(const CLI::App& app) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() > 1 &&
            option->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw)
            return option->get_name() + " may be given only once";
    }
    return {};
}

std::string unexpected(const std::string& argument) {
    if (looksLikeOption(argument))
        return "unknown option " + argument.substr(0, argument.find('='));
    return "unexpected argument '" + argument + "' (options begin with --)";
}

// CLI11's words for a value missing, a value too many or an option given twice.
std::string mismatch(const CLI::App& app, const std::string& what) {
    if (std::string twice = givenTwice(app); !twice.empty())
        return twice;
    const std::string name = what.substr(0, what.find(':'));
    if (what.ends_with(" missing"))
        return name + " needs a value";
    if (what.ends_with("disallowed flag override"))
        return "--" + what.substr(0, what.find(' ')) + " takes no value";
    return what;
}

// The help text without CLI11's "Needs:" and "Excludes:" lists after each option: the
// descriptions say what goes with what.
class HelpLayout : public CLI::Formatter {
  public:
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_type_size() == 0 || option->get_type_name().empty())
            return {};
        return " " + option->get_type_name();
    }
};

}  // namespace

bool looksLikeOption(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    const unsigned char second = static_cast<unsigned char>(argument[1]);
    return !std::isdigit(second) && second != '.';
}

void setUp(CLI::App& app, std::string_view program) {
    app.name(std::string(program));
    // The help flag comes back in addStandardFlags, so that its group is the last one.
    app.set_help_flag();
    auto layout = std::make_shared<HelpLayout>();
    layout->column_width(helpColumn);
    app.formatter(layout);
}

void addStandardFlags(CLI::App& app, std::string_view program, const std::string& group) {
    app.set_help_flag("-h,--help", "this text, then end")->group(group);
    app.set_version_flag("--version", versionText(program), "the version, then end")->group(group);
}

Outcome parse(CLI::App& app, const std::vector<std::string>& arguments) {
    if (std::string refusal = optionTakenAsValue(app, arguments); !refusal.empty())
        return {Outcome::Kind::refused, refusal};
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {Outcome::Kind::help, app.help()};
    } catch (const CLI::CallForVersion& version) {
        return {Outcome::Kind::version, std::string(version.what()) + "\n"};
    } catch (const CLI::ExtrasError&) {
        return {Outcome::Kind::refused, unexpected(app.remaining().front())};
    } catch (const CLI::ArgumentMismatch& error) {
        return {Outcome::Kind::refused, mismatch(app, error.what())};
    } catch (const CLI::ParseError& error) {
        return {Outcome::Kind::refused, error.what()};
    }
    return {};
}

}  // namespace zn::cli
