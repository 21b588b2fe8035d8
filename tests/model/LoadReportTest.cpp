// The reader's report for checkers: each call with the line it concerns, across both passes,
// and a load with a report building the same network as one without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/BuiltinNetwork.h"
#include "model/DescriptionReader.h"

namespace zn {
namespace {

// Every call as "line: what".
class Recorder : public LoadReport {
  public:
    void cellCreated(std::size_t line, const TZelle& cell, const std::string& word) override {
        calls.push_back(std::to_string(line) + ": cell " + cell.name() + " from " + word);
    }
    void blockStarted(std::size_t line, const TZelle* cell, const std::string& word) override {
        calls.push_back(std::to_string(line) + ": block " + word + (cell ? "" : " (none)"));
    }
    void missingTarget(std::size_t line, const std::string& word) override {
        calls.push_back(std::to_string(line) + ": missing " + word);
    }
    void lineIgnored(std::size_t line, char keyword, Ignored why) override {
        const char* reason = why == Ignored::noCell      ? "no cell"
                             : why == Ignored::noSynapse ? "no synapse"
                                                         : "defaults";
        calls.push_back(std::to_string(line) + ": ignored " + keyword + " (" + reason + ")");
    }
    void notANumber(std::size_t line, const std::string& word) override {
        calls.push_back(std::to_string(line) + ": not a number " + word);
    }
    std::vector<std::string> calls;
};

TEST(LoadReport, HearsOfEveryLineThatDoesNotDoWhatItSays) {
    const std::vector<std::string> text = {
        "s 5 ",            // 1: before any z line
        "z Neuron1 1 x ",  // 2: name cut, column no number
        "c B 1 2 ",        // 3: its block is looked up by the full name
        "",                // 4
        " comment",        // 5
        "z B 1 3 ",        // 6
        "i 0.5 ",          // 7: no c line above it in the block
        "c ZZ 1.5e 2 ",    // 8: missing target, weight no number
        "d 2 ",            // 9
        "c B 1 1 ",        // 10: after a d line, no cell
        "f ",              // 11
        "c B 1 1 ",        // 12: in a defaults section
        "<<<",             // 13
        "z late 1 1 ",     // never read
    };
    Network network;
    Recorder recorder;
    LoadOptions options;
    options.report = &recorder;
    EXPECT_TRUE(loadNetwork(network, text, options));
    const std::vector<std::string> expected = {
        "1: ignored s (no cell)",
        "2: not a number x",
        "2: cell Neur from Neuron1",
        "6: cell B from B",
        "2: block Neuron1 (none)",
        "3: ignored c (no cell)",
        "6: block B",
        "7: ignored i (no synapse)",
        "8: missing ZZ",
        "8: not a number 1.5e",
        "10: ignored c (no cell)",
        "12: ignored c (defaults)",
    };
    EXPECT_EQ(recorder.calls, expected);
}

TEST(LoadReport, ChangesNothingInTheNetwork) {
    Network plain;
    Network reported;
    Recorder recorder;
    LoadOptions options;
    options.report = &recorder;
    EXPECT_FALSE(loadNetwork(plain, networkText()));
    EXPECT_FALSE(loadNetwork(reported, networkText(), options));
    ASSERT_EQ(reported.cellCount(), plain.cellCount());
    ASSERT_EQ(reported.synapseCount(), plain.synapseCount());
    for (const TZelle *a = plain.cells, *b = reported.cells; a && b; a = a->next, b = b->next) {
        EXPECT_EQ(a->name(), b->name());
        EXPECT_EQ(a->s, b->s);
        EXPECT_EQ(a->row, b->row);
    }
    // The built-in text is clean: only its 73 cells and their blocks are heard of.
    EXPECT_EQ(recorder.calls.size(), 2u * 73);
}

}  // namespace
}  // namespace zn
