// The option parser: accepted forms, the default names of the hidden commands' files, and the
// message of every kind of bad line.
#include <gtest/gtest.h>

#include "batch/Options.h"

namespace zn::batch {
namespace {

TEST(Options, ValuesInBothFormsAndDefaults) {
    const ParseResult r =
        parseOptions({"--network", "n.txt", "--schedule=s.txt", "--cycles", "12", "--no-pacing",
                      "--quiet", "--spikes", "a.csv", "--trace=b.csv", "--dump", "--pcl=p.pcl",
                      "--bmp", "--png", "w.png", "--raster", "r.png"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.network, "n.txt");
    EXPECT_EQ(o.schedule, "s.txt");
    EXPECT_EQ(o.cycles, 12);
    EXPECT_FALSE(o.pacing);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.spikes, "a.csv");
    EXPECT_EQ(o.trace, "b.csv");
    EXPECT_EQ(o.dump, "zustand.txt");
    EXPECT_EQ(o.pcl, "p.pcl");
    EXPECT_EQ(o.bmp, "bild.bmp");
    EXPECT_EQ(o.png, "w.png");
    EXPECT_EQ(o.raster, "r.png");
    EXPECT_TRUE(o.needsWindow());
}

TEST(Options, NothingGivenRunsTheBuiltInNetworkToTheEnd) {
    const ParseResult r = parseOptions({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.network);
    EXPECT_FALSE(r.options.cycles);
    EXPECT_TRUE(r.options.pacing);
    EXPECT_FALSE(r.options.needsWindow());
}

TEST(Options, CyclesAndThreadsAtTheEndsOfTheirRanges) {
    EXPECT_EQ(parseOptions({"--cycles", "0"}).options.cycles, 0);
    EXPECT_EQ(parseOptions({"--cycles=2147483647"}).options.cycles, 2147483647);
    EXPECT_FALSE(parseOptions({}).options.threads);
    EXPECT_EQ(parseOptions({"--threads", "1"}).options.threads, 1);
    EXPECT_EQ(parseOptions({"--threads=256"}).options.threads, 256);
}

struct BadLine {
    std::vector<std::string> arguments;
    const char* message;
};

class BadOptions : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadOptions, GiveAClearMessage) {
    const ParseResult r = parseOptions(GetParam().arguments);
    EXPECT_EQ(r.error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadOptions,
    ::testing::Values(
        BadLine{{"--frobnicate"}, "unknown option '--frobnicate'"},
        BadLine{{"net.txt"}, "unexpected argument 'net.txt' (options begin with --)"},
        BadLine{{"-q"}, "unexpected argument '-q' (options begin with --)"},
        BadLine{{"--network"}, "option '--network' needs a value"},
        BadLine{{"--spikes="}, "option '--spikes' needs a value after '='"},
        BadLine{{"--quiet=yes"}, "option '--quiet' takes no value"},
        BadLine{{"--cycles", "-1"},
                "option '--cycles' expects a whole number from 0 to 2147483647, not '-1'"},
        BadLine{{"--cycles", "12x"},
                "option '--cycles' expects a whole number from 0 to 2147483647, not '12x'"},
        BadLine{{"--cycles=2147483648"},
                "option '--cycles' expects a whole number from 0 to 2147483647, not "
                "'2147483648'"},
        BadLine{{"--threads", "0"},
                "option '--threads' expects a whole number from 1 to 256, not '0'"},
        BadLine{{"--threads=257"},
                "option '--threads' expects a whole number from 1 to 256, not '257'"},
        BadLine{{"--copies", "0"},
                "option '--copies' expects a whole number from 1 to 2147483647, not '0'"},
        BadLine{{"--make-schedule", "s.txt"},
                "option '--make-schedule' goes with '--make-network'"}));

TEST(Options, HelpNamesEveryOptionWithAnExample) {
    const std::string help = helpText();
    for (const char* option :
         {"--network", "--schedule", "--cycles", "--no-pacing", "--threads", "--spikes", "--trace",
          "--dump", "--pcl", "--bmp", "--png", "--raster", "--quiet", "--help", "--make-network",
          "--make-schedule", "--copies", "--extra-synapses"}) {
        EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
    }
    EXPECT_NE(help.find("e.g. --cycles 200"), std::string::npos);
}

}  // namespace
}  // namespace zn::batch
