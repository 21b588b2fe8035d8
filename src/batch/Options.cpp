// The batch program's option parser: "--name value", "--name=value", and the few options whose
// file name may be left out to take the hidden command's own.
#include "batch/Options.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <string_view>

namespace zn::batch {

namespace {

enum class Value { none, required, optional };

struct OptionRule {
    std::string_view name;
    Value value;
    std::string_view fallback;  // the file an optional value stands for when left out
    std::function<std::string(Options&, const std::string&)> apply;
};

// A count from min to max, or the message saying what was expected.
std::string parseCount(std::string_view option, const std::string& text, std::int32_t min,
                       std::int32_t& out, std::int32_t max = INT32_MAX) {
    std::int32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last || value < min || value > max)
        return "option '--" + std::string(option) + "' expects a whole number from " +
               std::to_string(min) + " to " + std::to_string(max) + ", not '" + text + "'";
    out = value;
    return {};
}

const std::vector<OptionRule>& rules() {
    using O = Options;
    using S = const std::string&;
    static const std::vector<OptionRule> table = {
        {"network", Value::required, "",
         [](O& o, S v) {
             o.network = v;
             return std::string();
         }},
        {"schedule", Value::required, "",
         [](O& o, S v) {
             o.schedule = v;
             return std::string();
         }},
        {"cycles", Value::required, "",
         [](O& o, S v) {
             std::int32_t n = 0;
             std::string error = parseCount("cycles", v, 0, n);
             if (error.empty())
                 o.cycles = n;
             return error;
         }},
        {"no-pacing", Value::none, "",
         [](O& o, S) {
             o.pacing = false;
             return std::string();
         }},
        {"threads", Value::required, "",
         [](O& o, S v) {
             std::int32_t n = 0;
             std::string error = parseCount("threads", v, 1, n, maxThreads);
             if (error.empty())
                 o.threads = n;
             return error;
         }},
        {"quiet", Value::none, "",
         [](O& o, S) {
             o.quiet = true;
             return std::string();
         }},
        {"help", Value::none, "",
         [](O& o, S) {
             o.help = true;
             return std::string();
         }},
        {"spikes", Value::required, "",
         [](O& o, S v) {
             o.spikes = v;
             return std::string();
         }},
        {"trace", Value::required, "",
         [](O& o, S v) {
             o.trace = v;
             return std::string();
         }},
        {"dump", Value::optional, "zustand.txt",
         [](O& o, S v) {
             o.dump = v;
             return std::string();
         }},
        {"pcl", Value::optional, "bild.pcl",
         [](O& o, S v) {
             o.pcl = v;
             return std::string();
         }},
        {"bmp", Value::optional, "bild.bmp",
         [](O& o, S v) {
             o.bmp = v;
             return std::string();
         }},
        {"png", Value::required, "",
         [](O& o, S v) {
             o.png = v;
             return std::string();
         }},
        {"raster", Value::required, "",
         [](O& o, S v) {
             o.raster = v;
             return std::string();
         }},
        {"make-network", Value::required, "",
         [](O& o, S v) {
             o.makeNetwork = v;
             return std::string();
         }},
        {"make-schedule", Value::required, "",
         [](O& o, S v) {
             o.makeSchedule = v;
             return std::string();
         }},
        {"copies", Value::required, "",
         [](O& o, S v) { return parseCount("copies", v, 1, o.copies); }},
        {"extra-synapses", Value::required, "",
         [](O& o, S v) { return parseCount("extra-synapses", v, 0, o.extraSynapses); }},
    };
    return table;
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& arguments) {
    ParseResult result;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        const std::string& argument = arguments[k];
        if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) {
            result.error = "unexpected argument '" + argument + "' (options begin with --)";
            return result;
        }
        const std::size_t equals = argument.find('=');
        const std::string name =
            argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRule* rule = nullptr;
        for (const OptionRule& candidate : rules()) {
            if (candidate.name == name)
                rule = &candidate;
        }
        if (!rule) {
            result.error = "unknown option '--" + name + "'";
            return result;
        }
        std::string value;
        if (equals != std::string::npos) {
            if (rule->value == Value::none) {
                result.error = "option '--" + name + "' takes no value";
                return result;
            }
            value = argument.substr(equals + 1);
            if (value.empty()) {
                result.error = "option '--" + name + "' needs a value after '='";
                return result;
            }
        } else if (rule->value == Value::required) {
            if (k + 1 >= arguments.size()) {
                result.error = "option '--" + name + "' needs a value";
                return result;
            }
            value = arguments[++k];
        } else if (rule->value == Value::optional) {
            value = rule->fallback;
        }
        std::string error = rule->apply(result.options, value);
        if (!error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    const Options& o = result.options;
    if (o.makeSchedule && !o.makeNetwork)
        result.error = "option '--make-schedule' goes with '--make-network'";
    return result;
}

std::string helpText() {
    return "Usage: zellnetz-batch [options]\n"
           "Runs the network without a window and writes what it did as files.\n"
           "\n"
           "What to run (default: the built-in network and schedule, until the schedule ends):\n"
           "  --network FILE       network description, e.g. --network mynet.txt\n"
           "  --schedule FILE      stimulus schedule, e.g. --schedule stimuli.txt\n"
           "  --cycles N           run N single cycles instead, e.g. --cycles 200\n"
           "  --no-pacing          leave out the pause at the start of every cycle\n"
           "  --threads N          threads for the cycle of a large network (default: the\n"
           "                       machine's cores; results are the same for every N),\n"
           "                       e.g. --threads 8\n"
           "\n"
           "What to write:\n"
           "  --spikes FILE        one row cycle,cell per firing, e.g. --spikes spikes.csv\n"
           "  --trace FILE         per cycle and cell: cycle,cell,potential,refractoryLeft,\n"
           "                       e.g. --trace trace.csv\n"
           "  --dump[=FILE]        state dump at the end (default zustand.txt),\n"
           "                       e.g. --dump=end.txt\n"
           "  --pcl[=FILE]         printer raster of the window at the end (default bild.pcl),\n"
           "                       e.g. --pcl\n"
           "  --bmp[=FILE]         bitmap of the window at the end (default bild.bmp),\n"
           "                       e.g. --bmp=end.bmp\n"
           "  --png FILE           the window's client area at the end, e.g. --png end.png\n"
           "  --raster FILE        spike raster plot, e.g. --raster raster.png\n"
           "\n"
           "Generated networks (written, then the program ends):\n"
           "  --make-network FILE  the built-in network repeated with renamed cells,\n"
           "                       e.g. --make-network big.txt --copies 1000\n"
           "  --make-schedule FILE the built-in schedule for every copy,\n"
           "                       e.g. --make-schedule big-schedule.txt\n"
           "  --copies N           number of copies (default 1), e.g. --copies 100\n"
           "  --extra-synapses N   further synapses of weight 0 between copies (default 0),\n"
           "                       e.g. --extra-synapses 15050\n"
           "\n"
           "Other:\n"
           "  --quiet              no progress line on standard error\n"
           "  --help               this text\n"
           "\n"
           "Exit status: 0 done, 2 bad options, unreadable or unwritable files, or a network\n"
           "whose synapse names a missing cell (the report is in the protocol file).\n";
}

}  // namespace zn::batch
