// The command line: accepted forms, the default names of the hidden commands' files, every kind
// of bad line with its exit status and message, and output paths refused before a run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

#include "batch/Options.h"
#include "cli/Version.h"
#include "support/BatchFixture.h"
#include "support/CaseNames.h"

namespace zn::batch {
namespace {

// Both spellings, `--name value` and `--name=value`, go through one call, so a value that
// swallowed its neighbour would disturb the options after it. --dump and --bmp stand without a
// value, each directly before another option, and must fall back to their default names.
TEST(Options, ValuesInBothFormsAndDefaults) {
    const ParseResult r = parseOptions({"--network",
                                        "n.txt",
                                        "--schedule=s.txt",
                                        "--cycles",
                                        "12",
                                        "--no-pacing",
                                        "--quiet",
                                        "--spikes",
                                        "a.csv",
                                        "--trace=b.csv",
                                        "--dump",
                                        "--pcl=p.pcl",
                                        "--bmp",
                                        "--png",
                                        "w.png",
                                        "--raster",
                                        "r.png",
                                        "--seed",
                                        "7",
                                        "--transmit-percent",
                                        "0",
                                        "--threads",
                                        "3"});
    // Stops the test when the line was refused, as the fields below say nothing then.
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_EQ(o.network, "n.txt");
    EXPECT_EQ(o.schedule, "s.txt");
    EXPECT_EQ(o.cycles, 12);
    EXPECT_FALSE(o.pacing);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.tables.spikes, "a.csv");
    EXPECT_EQ(o.tables.trace, "b.csv");
    EXPECT_EQ(o.dump, "zustand.txt");
    EXPECT_EQ(o.pcl, "p.pcl");
    EXPECT_EQ(o.bmp, "bild.bmp");
    EXPECT_EQ(o.png, "w.png");
    EXPECT_EQ(o.figures.raster, "r.png");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.transmitPercent, 0);
    EXPECT_EQ(o.threads, 3);
    // True for this line, which asks for pictures with --pcl, --bmp and --png; a line without
    // options gives false, as the next test shows.
    EXPECT_TRUE(o.needsWindow());
    // Every file to write, each with the option that named it.
    ASSERT_EQ(o.outputs.size(), 7u);
    // The seven are --spikes, --trace, --dump, --pcl, --bmp, --png and --raster. --network and
    // --schedule name files that are read, so they don't count.
    EXPECT_EQ(o.outputs[0].option, "--spikes");
    EXPECT_EQ(o.outputs[0].path, "a.csv");
    // A default name is entered here just like one that was given, so the check of output paths
    // sees it too.
    EXPECT_EQ(o.outputs[2].option, "--dump");
    EXPECT_EQ(o.outputs[2].path, "zustand.txt");
}

// An option that is not given leaves its field without a value, not with 0. The difference matters
// for --cycles: 0 runs no cycle at all, while no value runs to the end of the schedule.
TEST(Options, NothingGivenRunsTheBuiltInNetworkToTheEnd) {
    const ParseResult r = parseOptions({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.network);
    EXPECT_FALSE(r.options.cycles);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.transmitPercent);
    EXPECT_FALSE(r.options.threads);
    // The field is the opposite of its option: it starts true and --no-pacing clears it.
    EXPECT_TRUE(r.options.pacing);
    EXPECT_FALSE(r.options.needsWindow());
    EXPECT_TRUE(r.options.outputs.empty());
}

// The ends themselves are accepted. Their neighbours outside, such as 2147483648 cycles, 101
// percent and 0 or 257 threads, stand among the refused lines below, so a changed range has to be
// changed in both places and in the messages.
TEST(Options, NumbersAtTheEndsOfTheirRanges) {
    EXPECT_EQ(parseOptions({"--cycles", "0"}).options.cycles, 0);
    EXPECT_EQ(parseOptions({"--cycles=2147483647"}).options.cycles, 2147483647);
    // A leading zero is decimal, not octal.
    EXPECT_EQ(parseOptions({"--cycles", "010"}).options.cycles, 10);
    // This is 2^64 - 1, so the seed needs the whole unsigned 64-bit range; reading it through a
    // signed type would refuse or change it.
    EXPECT_EQ(parseOptions({"--seed", "18446744073709551615"}).options.seed, 18446744073709551615u);
    EXPECT_EQ(parseOptions({"--transmit-percent", "100"}).options.transmitPercent, 100);
    EXPECT_EQ(parseOptions({"--threads", "1"}).options.threads, 1);
    EXPECT_EQ(parseOptions({"--threads=256"}).options.threads, 256);
}

// An optional value is taken only if the next argument is not an option: --dump takes end.txt,
// while --pcl finds --no-pacing and keeps its default name. The check of pacing at the end shows
// that --no-pacing still took effect and was not consumed.
TEST(Options, AnOptionalFileMayFollowAsTheNextArgument) {
    const ParseResult r = parseOptions({"--dump", "end.txt", "--pcl", "--no-pacing"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.dump, "end.txt");
    EXPECT_EQ(r.options.pcl, "bild.pcl");
    EXPECT_FALSE(r.options.pacing);
}

// The leading ./ keeps the name from being read as an option, and it stays in the stored path. A
// lone - is a value as well, which outputPathProblem lets through as standard output.
TEST(Options, AFileNamedLikeAnOptionIsWrittenWithItsFolder) {
    const ParseResult r = parseOptions({"--spikes", "./--no-pacing", "--trace=-"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.tables.spikes, "./--no-pacing");
    EXPECT_EQ(r.options.tables.trace, "-");
}

// One bad command line with its expected result. Both parameterized suites below use it:
// OptionLines for lines wrong in themselves, OutputPaths for lines whose files can't be written.
struct Line {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* message;  // the whole of standard error, without the program's name
    // GoogleTest finds this through argument-dependent lookup and prints the case's name in a
    // failure, instead of the bytes of the struct.
    friend void PrintTo(const Line& l, std::ostream* os) { *os << l.name; }
};

// BatchTest supplies run() and the test's folder, WithParamInterface supplies GetParam(); each
// Line thus runs as a test with a fixture of its own.
class OptionLines : public test::BatchTest, public ::testing::WithParamInterface<Line> {};

// Goes through the whole program and not just parseOptions, so that the exit status and the choice
// of stream are checked too. Standard error is compared in full: a second line or a changed word
// fails.
TEST_P(OptionLines, EndWithTheirStatusAndMessage) {
    const test::BatchResult result = run(GetParam().arguments);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.err, std::string("zellnetz-batch: ") + GetParam().message + "\n");
    EXPECT_EQ(result.out, "");
    // A refused line writes nothing, not even the files it named correctly.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

// Most messages end in "(see --help)", but the two about tables sharing a file do not. Those
// compare the files and not the spelling: a.csv and ./a.csv clash, and the message shows the path
// as the second option gave it. Note also that -1 after --cycles counts as a value and gets the
// range message, whereas --spikes in the same place is reported as a missing value.
INSTANTIATE_TEST_SUITE_P(
    Refused, OptionLines,
    ::testing::Values(
        Line{"UnknownOption", {"--frobnicate"}, 2, "unknown option --frobnicate (see --help)"},
        Line{"UnknownOptionWithAValue",
             {"--frobnicate=3"},
             2,
             "unknown option --frobnicate (see --help)"},
        Line{"StrayArgument",
             {"net.txt"},
             2,
             "unexpected argument 'net.txt' (options begin with --) (see --help)"},
        Line{"ShortOption", {"-q"}, 2, "unknown option -q (see --help)"},
        Line{"ValueMissingAtTheEnd", {"--network"}, 2, "--network needs a value (see --help)"},
        Line{"ValueEmptyAfterTheEqualsSign",
             {"--spikes="},
             2,
             "--spikes needs a value (see --help)"},
        Line{"EmptyFileName",
             {"--spikes", ""},
             2,
             "--spikes: needs a file name, not an empty one (see --help)"},
        Line{"ValueOfAFlag", {"--quiet=yes"}, 2, "--quiet takes no value (see --help)"},
        // An option is never the value of the one before it.
        Line{"OptionAsAFileName",
             {"--spikes", "--no-pacing"},
             2,
             "--spikes needs a value, not the option --no-pacing (write a file name that begins "
             "with '-' as ./--no-pacing) (see --help)"},
        Line{"OptionAsANumber",
             {"--cycles", "--spikes", "s.csv"},
             2,
             "--cycles needs a value, not the option --spikes (write a file name that begins "
             "with '-' as ./--spikes) (see --help)"},
        // A single-valued option given twice.
        Line{"FileOptionTwice",
             {"--spikes", "a.csv", "--spikes", "b.csv"},
             2,
             "--spikes may be given only once (see --help)"},
        Line{"NumberOptionTwice",
             {"--cycles=1", "--cycles=2"},
             2,
             "--cycles may be given only once (see --help)"},
        // Numbers.
        Line{"CyclesBelowZero",
             {"--cycles", "-1"},
             2,
             "--cycles: expects a whole number from 0 to 2147483647, not '-1' (see --help)"},
        Line{"CyclesWithATrailingLetter",
             {"--cycles", "12x"},
             2,
             "--cycles: expects a whole number from 0 to 2147483647, not '12x' (see --help)"},
        Line{"CyclesInHexadecimal",
             {"--cycles", "0x10"},
             2,
             "--cycles: expects a whole number from 0 to 2147483647, not '0x10' (see --help)"},
        Line{"CyclesWithAnExponent",
             {"--cycles", "1e3"},
             2,
             "--cycles: expects a whole number from 0 to 2147483647, not '1e3' (see --help)"},
        Line{"CyclesBeyondTheLargest",
             {"--cycles=2147483648"},
             2,
             "--cycles: expects a whole number from 0 to 2147483647, not '2147483648' (see "
             "--help)"},
        Line{"SeedBelowZero",
             {"--seed", "-1"},
             2,
             "--seed: expects a whole number from 0 to 18446744073709551615, not '-1' (see "
             "--help)"},
        Line{"PercentAbove100",
             {"--transmit-percent", "101"},
             2,
             "--transmit-percent: expects a whole number from 0 to 100, not '101' (see --help)"},
        Line{"NoThreads",
             {"--threads", "0"},
             2,
             "--threads: expects a whole number from 1 to 256, not '0' (see --help)"},
        Line{"ThreadsAbove256",
             {"--threads=257"},
             2,
             "--threads: expects a whole number from 1 to 256, not '257' (see --help)"},
        Line{"NoCopies",
             {"--make-network", "n.txt", "--copies", "0"},
             2,
             "--copies: expects a whole number from 1 to 200000, not '0' (see --help)"},
        // More copies would run out of four-character names.
        Line{"CopiesBeyondTheNames",
             {"--make-network", "n.txt", "--copies", "200001"},
             2,
             "--copies: expects a whole number from 1 to 200000, not '200001' (see --help)"},
        // Options that go only with another, or not with another.
        Line{"CopiesWithoutMakeNetwork",
             {"--copies", "3"},
             2,
             "--copies requires --make-network (see --help)"},
        Line{"ExtraSynapsesWithoutMakeNetwork",
             {"--extra-synapses", "3"},
             2,
             "--extra-synapses requires --make-network (see --help)"},
        Line{"MakeScheduleWithoutMakeNetwork",
             {"--make-schedule", "s.txt"},
             2,
             "--make-schedule requires --make-network (see --help)"},
        Line{"CyclesWithMakeNetwork",
             {"--make-network", "n.txt", "--cycles", "5"},
             2,
             "--cycles excludes --make-network (see --help)"},
        Line{"SpikesWithMakeNetwork",
             {"--make-network", "n.txt", "--spikes", "s.csv"},
             2,
             "--spikes excludes --make-network (see --help)"},
        // Two tables into one file.
        Line{"TwoTablesIntoOneFile",
             {"--spikes", "a.csv", "--trace", "a.csv"},
             2,
             "--spikes and --trace both write a.csv"},
        Line{"TwoTablesIntoOneFileByTwoNames",
             {"--spikes", "a.csv", "--counts", "./a.csv"},
             2,
             "--spikes and --counts both write ./a.csv"},
        Line{"DumpTwice",
             {"--dump", "--dump=x.txt"},
             2,
             "--dump may be given only once (see --help)"},
        Line{"SpikesWithExportNeuron",
             {"--export-neuron", "out", "--spikes", "s.csv"},
             2,
             "--spikes excludes --export-neuron (see --help)"},
        Line{"MakeNetworkWithExportNeuron",
             {"--export-neuron", "out", "--make-network", "n.txt"},
             2,
             "--make-network excludes --export-neuron (see --help)"},
        Line{"CheckWithExportNeuron",
             {"--export-neuron", "out", "--check"},
             2,
             "--check excludes --export-neuron (see --help)"}),
    test::CaseName());

// The files of the options are checked before anything runs or is written.
class OutputPaths : public test::BatchTest, public ::testing::WithParamInterface<Line> {
  protected:
    // The base class comes first because it provides the fresh current folder in which the
    // relative names below are created.
    void SetUp() override {
        BatchTest::SetUp();
        // These two are the obstacles for the cases: file stands where file/w.png needs a folder,
        // and folder is already there where --trace and --dump want to write a file.
        test::writeBytes("file", "");
        std::filesystem::create_directory("folder");
    }
};

TEST_P(OutputPaths, AreRefusedBeforeTheRun) {
    // spikes.csv could be written and is named before the bad path. If files were opened one by
    // one as they are checked, it would already exist when the refusal comes.
    std::vector<std::string> arguments = {"--no-pacing", "--spikes", "spikes.csv"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const test::BatchResult result = run(arguments);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.err, std::string("zellnetz-batch: ") + GetParam().message + "\n");
    EXPECT_FALSE(std::filesystem::exists("spikes.csv"));
}

// Each message gives the path as typed, then its option, then the obstacle. For no/r.png that is
// the missing parent no, for file/w.png a parent that is no folder. The slash of folder/ is kept
// in the message and does not hide that the target is a folder.
INSTANTIATE_TEST_SUITE_P(
    Refused, OutputPaths,
    ::testing::Values(
        Line{"RasterInAMissingFolder",
             {"--raster", "no/r.png"},
             2,
             "cannot write no/r.png (--raster): folder no: No such file or directory"},
        Line{"TraceIntoAFolder",
             {"--trace", "folder"},
             2,
             "cannot write folder (--trace): it is a folder"},
        Line{"PngBelowAFile",
             {"--png", "file/w.png"},
             2,
             "cannot write file/w.png (--png): file is not a folder"},
        Line{"PclInAMissingFolder",
             {"--pcl=no/p.pcl"},
             2,
             "cannot write no/p.pcl (--pcl): folder no: No such file or directory"},
        Line{"DumpIntoAFolder",
             {"--dump=folder/"},
             2,
             "cannot write folder/ (--dump): it is a folder"}),
    test::CaseName());

TEST(OutputPathProblem, AFolderWithoutWriteAccessRefusesNewFilesButNotExistingOnes) {
    // Permission bits don't hold the superuser back, so the refusal expected below would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real
    // folder name afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "zn-paths-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // Has to be created before the chmod, which forbids new entries in the folder.
    test::writeBytes(folder + "/there.csv", "");
    // 0555 leaves reading and entering but takes away writing. A new file needs write access to
    // its folder; an existing one is opened by its own permissions, so there.csv still passes.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    EXPECT_EQ(outputPathProblem(folder + "/new.csv"), "folder " + folder + ": Permission denied");
    EXPECT_EQ(outputPathProblem(folder + "/there.csv"), "");
    ::chmod(folder.c_str(), 0755);
    // Deleting there.csv changes the folder, so this works only once write access has been
    // restored.
    std::filesystem::remove_all(folder);
}

// An empty result means no objection. A name without a slash is judged by the current folder, and
// / is refused as a folder although no file name follows it.
TEST(OutputPathProblem, StandardOutputAndPlainNamesPass) {
    EXPECT_EQ(outputPathProblem("-"), "");
    EXPECT_EQ(outputPathProblem("in-the-current-folder.csv"), "");
    EXPECT_EQ(outputPathProblem("/"), "it is a folder");
}

class Requests : public test::BatchTest {};

TEST_F(Requests, HelpNamesEveryOptionWithAnExampleInItsGroup) {
    // The request for help comes last and still wins over --cycles: the output is the help text
    // alone, with status 0.
    const test::BatchResult result = run({"--cycles", "3", "-h"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::string& help = result.out;
    EXPECT_EQ(help, helpText());
    for (const char* option : {"--network",       "--schedule",    "--cycles",
                               "--no-pacing",     "--seed",        "--transmit-percent",
                               "--spikes",        "--cells",       "--trace",
                               "--trace-cells",   "--trace-every", "--counts",
                               "--dump",          "--pcl",         "--bmp",
                               "--png",           "--raster",      "--make-network",
                               "--make-schedule", "--copies",      "--extra-synapses",
                               "--check",         "--quiet",       "--export-neuron"}) {
        // The two spaces ask for the option as an entry of its own, since a mention within a
        // sentence has only one space before it.
        EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
        EXPECT_NE(help.find(std::string("e.g. ") + option), std::string::npos) << option;
    }
    for (const char* flag : {"-h,--help", "--version"})
        EXPECT_NE(help.find(std::string("  ") + flag), std::string::npos) << flag;
    // Groups in the order of a run: what to run, what to write, generated networks, the rest.
    const std::size_t run = help.find("What to run");
    const std::size_t data = help.find("Data files");
    const std::size_t generated = help.find("Generated networks");
    const std::size_t neuron = help.find("Running on NEURON");
    const std::size_t other = help.find("Other:");
    // find returns npos, the largest size_t, for a missing heading, so a missing one fails the
    // comparison with its successor. "Other:" has no successor and would pass as npos, hence the
    // separate check at the end.
    EXPECT_LT(run, data);
    EXPECT_LT(data, generated);
    EXPECT_LT(generated, neuron);
    EXPECT_LT(neuron, other);
    EXPECT_NE(other, std::string::npos);
}

TEST_F(Requests, VersionNamesTheProgramAndItsVersion) {
    const test::BatchResult result = run({"--version"});
    EXPECT_EQ(result.status, 0);
    // With an empty version the prefix check below would hold for the program's name alone.
    EXPECT_NE(*cli::buildVersion, '\0');
    // rfind with position 0 can match only at the very start, so it yields 0 for the right
    // beginning and npos otherwise, without searching the rest of the text.
    EXPECT_EQ(result.out.rfind(std::string("zellnetz-batch ") + cli::buildVersion, 0), 0u)
        << result.out;
    EXPECT_EQ(result.out.back(), '\n');
    // The commit is expected in the output only if the build recorded one.
    if (*cli::buildCommit != '\0') {
        EXPECT_NE(result.out.find(std::string("(commit ") + cli::buildCommit + ")"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace zn::batch
