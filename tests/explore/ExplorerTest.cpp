// The page's commands and answers on the worked example of docs/model.md, against its run as the
// page worked it out: cells A, B, C (ids 2, 1, 0), synapses B->A (id 0), A->C (1) and A->B (2).
//   cycle 0: A = 20 (the stimulus; the schedule ends).
//   cycle 1: A fires (refractory 3); A->C arrives at once: C = 6; A->B counts down to 1.
//   cycle 2: C = 3; A->B arrives: B = 12.
//   cycle 3: C = 1.5; B fires (refractory 2); B->A arrives while A is refractory: lost.
//   cycle 4 and on: nothing fires and nothing is in flight.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/TForm1.h"
#include "explore/Answers.h"
#include "explore/Explorer.h"
#include "explore/JsonText.h"
#include "model/Text.h"
#include "platform/Application.h"
#include "platform/HeadlessBackend.h"

namespace zn::explore {
namespace {

// Ids run against the order of the description: C is described last and gets 0, A comes first and
// gets 2. With three cells, 3 is the lowest id that names nothing.
constexpr std::int64_t C = 0, B = 1, A = 2;

// Sets the example up at cycle 0 for each test: an application on the headless backend, its window
// with the three cells, and an explorer on that window. The tests drive the explorer and read the
// result back from the window's simulation.
class WorkedExample : public ::testing::Test {
  protected:
    WorkedExample() {
        auto b = std::make_unique<HeadlessBackend>();
        // The raw pointer is taken before the move: app owns the backend from the next line on,
        // and b is null then.
        backend = b.get();
        app = std::make_unique<Application>(std::move(b));
        // In the first text, "c B 12 1" under "z A" is a synapse from A to B with weight 12 and
        // delay 1, and "z C 1 5" puts C in row 1, column 5. The second text is the schedule: A is
        // stimulated in cycle 0, and the dot ends it.
        window = &app->CreateForm<TForm1>(
            Text({"z A 1 1", "s 10", "a 0.5", "r 3", "c B 12 1", "c C 6 0", "z B 1 3", "s 10",
                  "a 0.5", "r 2", "c A 12 0", "z C 1 5", "s 10", "a 0.5", "r 1"}),
            Text({"A 0 ."}));
        explorer = std::make_unique<Explorer>(*window);
        // Run returns here on the headless backend, so the tests can go on driving the window
        // themselves.
        app->Run();
        window->simulation().settings.speed = -1;
    }

    std::int32_t cycle() const { return window->simulation().cycle; }
    // The outcome of a command that went through, with the cycle it ended in. That is not always
    // the cycle the simulation stands at afterwards: a run ends with cycle 3 done and leaves 4 as
    // the next one.
    static Outcome ended(std::int32_t cycle) { return {Outcome::Kind::cycle, cycle}; }

    // Not owned, and valid as long as app lives.
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<Application> app;
    TForm1* window = nullptr;
    // Declared after app and so destroyed before it, while the window it was made with still
    // stands.
    std::unique_ptr<Explorer> explorer;
};

// A command of one kind with the remaining fields at their defaults; the helpers below set the
// fields their condition needs.
Command command(Command::Kind kind) {
    Command c;
    c.kind = kind;
    return c;
}

Command runUntilFires(std::int64_t cell) {
    Command c = command(Command::Kind::runUntil);
    c.cell = cell;
    c.fires = true;
    return c;
}

// Goes to the state before the given cycle is run, so goTo(1) leaves the simulation at 1. It also
// goes back.
Command goTo(std::int32_t cycle) {
    Command c = command(Command::Kind::goTo);
    c.cycle = cycle;
    return c;
}

// Runs the given cycle too, so runTo(7) leaves the simulation at 8. A cycle already passed is no
// valid end and gives an empty outcome.
Command runTo(std::int32_t cycle) {
    Command c = command(Command::Kind::runUntil);
    c.cycle = cycle;
    return c;
}

// The steps share one simulation and build on each other, so their order matters: a step's
// expected cycle is the starting point of the next. Commands that are turned down must leave the
// cycle where it was.
TEST_F(WorkedExample, CommandsEndWithTheCycleTheirConditionHeldInAndLeaveTheNextOne) {
    Command potential = command(Command::Kind::runUntil);
    potential.cell = C;
    potential.potential = 6;
    // Two conditions in one command: the run ends with whichever holds first. A does not fire
    // again, so the cycle, 20, ends it.
    Command bounded = runUntilFires(A);
    bounded.cycle = 20;
    Command atStopMark = runUntilFires(A);
    atStopMark.stopMarks = true;
    struct Step {
        const char* name;
        Command command;
        Outcome outcome;
        std::int32_t cycleAfter;
    };
    // From the start, B fires in cycle 3, so 4 is next and also the furthest cycle reached. That
    // is why goTo(5) is out of range from cycle 2, while goTo(4) still works. An empty outcome
    // stands for a run that has no valid condition or could not come to an end.
    const Step steps[] = {
        {"B fires", runUntilFires(B), ended(3), 4},
        {"back to 1", goTo(1), ended(1), 1},
        {"C reaches 6", potential, ended(1), 2},
        {"beyond the furthest", goTo(5), {Outcome::Kind::outOfRange, 0}, 2},
        {"before the start", goTo(-1), {Outcome::Kind::outOfRange, 0}, 2},
        {"to the furthest", goTo(4), ended(4), 4},
        {"a Space", command(Command::Kind::step), ended(4), 5},
        {"to cycle 7", runTo(7), ended(7), 8},
        {"to a cycle passed", runTo(3), {}, 8},
        {"a cell that is not there", runUntilFires(3), {}, 8},
        {"a negative cell", runUntilFires(-1), {}, 8},
        {"without a condition", command(Command::Kind::runUntil), {}, 8},
        {"A never fires again before 20", bounded, ended(20), 21},
        {"u after the schedule's end", command(Command::Kind::runUntilStop), {}, 21},
        {"stop marks after the schedule's end", atStopMark, {}, 21},
        {"the start", goTo(0), ended(0), 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(explorer->perform(s.command), s.outcome) << s.name;
        EXPECT_EQ(cycle(), s.cycleAfter) << s.name;
        // Checked after the refused commands as well: none may leave the busy cursor behind.
        EXPECT_EQ(window->Cursor.get(), crDefault) << s.name;
    }
}

// C peaks at 6 under its threshold of 10 and never fires, so without the stop this run would find
// no end.
TEST_F(WorkedExample, ARunUntilShowsTheBusyCursorAndStopEndsItAfterTheCycle) {
    std::vector<TCursor> cursors;
    // The window shows each cycle of a run; there the page would ask to stop.
    backend->onPresent = [&](const std::vector<Rect>&) {
        cursors.push_back(window->Cursor.get());
        // The cycle is already counted on when the window is shown, so 6 here means that cycles 0
        // to 5 are done.
        if (cycle() == 6)
            explorer->stop();
    };
    // A stopped run did not meet its condition and gives the empty outcome, although the cycles it
    // ran stay done.
    EXPECT_EQ(explorer->perform(runUntilFires(C)), Outcome{});
    EXPECT_EQ(cycle(), 6);
    // Six cycles ran and were shown once each, all under the busy cursor.
    EXPECT_EQ(cursors, std::vector<TCursor>(6, crHourGlass));
    EXPECT_EQ(window->Cursor.get(), crDefault);
}

TEST_F(WorkedExample, ACellIsAnsweredWithItsFieldsFiringsAndSynapses) {
    explorer->perform(goTo(0));
    ASSERT_EQ(explorer->perform(runTo(2)), ended(2));
    // C got 6 in cycle 1 and has decayed by a = 0.5 to 3 after cycle 2.
    EXPECT_EQ(explorer->cell(C),
              R"({"id":0,"name":"C","row":1,"column":5,"potential":3,"threshold":10,)"
              R"("refractory":1,"refractoryLeft":0,"a":0.5,"v":0,"vRest":0,"g":1,"h":0,)"
              R"("firings":[],"out":[],"in":[{"id":1,"source":2,"target":0,"w":6,"d":0,"i":1,)"
              R"("m":6,"l":-1,"countdown":0,"arrivals":[]}]})");
    // A fired in cycle 1 with r = 3, so after cycle 2 two refractory cycles are left. Its
    // potential is 0 again, and both outgoing synapses have delivered: their countdowns are 0 and
    // no arrivals wait.
    EXPECT_EQ(explorer->cell(A),
              R"({"id":2,"name":"A","row":1,"column":1,"potential":0,"threshold":10,)"
              R"("refractory":3,"refractoryLeft":2,"a":0.5,"v":0,"vRest":0,"g":1,"h":0,)"
              R"("firings":[1],"out":[{"id":1,"source":2,"target":0,"w":6,"d":0,"i":1,"m":6,)"
              R"("l":-1,"countdown":0,"arrivals":[]},{"id":2,"source":2,"target":1,"w":12,)"
              R"("d":1,"i":1,"m":12,"l":-1,"countdown":0,"arrivals":[]}],"in":[{"id":0,)"
              R"("source":1,"target":2,"w":12,"d":0,"i":1,"m":12,"l":-1,"countdown":0,)"
              R"("arrivals":[]}]})");
    // After cycle 1, A's spike to B is one cycle from arriving: in cycle 2.
    explorer->perform(goTo(2));
    // Going back from 3 to 2 must restore the spike in flight as well, not just the potentials. A
    // search is enough here, since the whole form of a cell is compared above.
    EXPECT_NE(explorer->cell(B).find(R"("in":[{"id":2,"source":2,"target":1,"w":12,"d":1,)"
                                     R"("i":1,"m":12,"l":-1,"countdown":1,"arrivals":[2]}])"),
              std::string::npos)
        << explorer->cell(B);
}

// The flag asks for the weight history: one entry for each cycle done, so three after cycles 0 to
// 2.
TEST_F(WorkedExample, ASynapseIsAnsweredWithItsWeightAfterEachCyclePassed) {
    explorer->perform(runTo(2));
    EXPECT_EQ(explorer->synapse(2, true),
              R"({"id":2,"source":2,"target":1,"w":12,"d":1,"i":1,"m":12,"l":-1,)"
              R"("countdown":0,"arrivals":[],"weights":[12,12,12]})");
    // Without the flag the weights member is left out altogether, not written as an empty list.
    EXPECT_EQ(explorer->synapse(2, false),
              R"({"id":2,"source":2,"target":1,"w":12,"d":1,"i":1,"m":12,"l":-1,)"
              R"("countdown":0,"arrivals":[]})");
}

TEST_F(WorkedExample, IdsThatNameNothingAreAnsweredWithNull) {
    // One below the range, one above it, and two whose low 32 bits are all zero: cut to 32 bits,
    // these would wrongly name cell 0.
    const std::int64_t ids[] = {-1, 3, std::int64_t{1} << 32,
                                std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t id : ids) {
        EXPECT_EQ(explorer->cell(id), "null") << id;
        EXPECT_EQ(explorer->synapse(id, true), "null") << id;
        EXPECT_EQ(explorer->place(id), "null") << id;
    }
}

TEST_F(WorkedExample, FiringsPlacesAndHitsAreAnsweredFromTheGrid) {
    explorer->perform(runTo(4));
    EXPECT_EQ(explorer->firedIn(1), "[2]");
    EXPECT_EQ(explorer->firedIn(3), "[1]");
    EXPECT_EQ(explorer->firedIn(2), "[]");
    // Cycles 0 to 4 are done, so 5 has not run yet; it is answered like cycle 2, in which nothing
    // fired.
    EXPECT_EQ(explorer->firedIn(5), "[]");
    // The grid: x = 10 + 8 column, y = 20 + 18 row.
    EXPECT_EQ(explorer->place(C), R"({"x":50,"y":38,"radius":16})");
    // A sits in row 1, column 1: x = 10 + 8 = 18 and y = 20 + 18 = 38.
    EXPECT_EQ(explorer->place(A), R"({"x":18,"y":38,"radius":16})");
    EXPECT_EQ(explorer->at(50, 38), R"({"cell":0})");
    // A's centre is at y = 38 with radius 16: 15 below it still hits, 16 below it no longer does.
    EXPECT_EQ(explorer->at(18, 53), R"({"cell":2})");
    EXPECT_EQ(explorer->at(18, 54), "null");
    // The hit is written as given, without a look at the network, which has no synapse 7.
    EXPECT_EQ(hitJson({history::Hit::Kind::synapse, 7}), R"({"synapse":7})");
    EXPECT_EQ(explorer->cycle(), 5);
    EXPECT_EQ(explorer->furthest(), 5);
}

// The writer is a plain function pointer, so the lambdas in the table must not capture anything.
struct JsonCase {
    const char* name;
    void (*write)(JsonText&);
    const char* text;
};

const JsonCase jsonCases[] = {
    {"empty object", [](JsonText& j) { j.beginObject().endObject(); }, "{}"},
    {"nested",
     [](JsonText& j) {
         // The calls chain, and no case writes a comma: JsonText must place them itself, also
         // after a nested array or object has closed.
         j.beginObject().key("a").beginArray().number(1).number(-2).endArray();
         j.key("b").beginObject().key("c").null().endObject().key("d").boolean(true);
         j.endObject();
     },
     R"({"a":[1,-2],"b":{"c":null},"d":true})"},
    {"reals",
     [](JsonText& j) {
         // A real is written with as many digits as reading it back exactly takes: 0.1 + 0.2 needs
         // seventeen, 12 needs no decimal point. Negative zero keeps its sign.
         j.beginArray().real(0.985).real(-0.0).real(1e300).real(0.1 + 0.2).real(12).real(12);
         j.endArray();
     },
     "[0.985,-0,1e+300,0.30000000000000004,12,12]"},
    {"no number stands for",
     [](JsonText& j) {
         // JSON has no infinity, but 1e999 is valid JSON and overflows to infinity in a reader
         // that uses doubles. For NaN there is no such number, so it becomes null.
         const double inf = std::numeric_limits<double>::infinity();
         j.beginArray().real(inf).real(-inf).real(std::numeric_limits<double>::quiet_NaN());
         j.endArray();
     },
     "[1e999,-1e999,null]"},
    {"strings",
     [](JsonText& j) { j.beginArray().string("a\"b\\c\n\x01").string("\xC3\xB6").endArray(); },
     R"(["a\"b\\c\u000a\u0001",")"
     "\xC3\xB6"
     R"("])"},
    {"whole numbers",
     [](JsonText& j) {
         // The smallest 64-bit number has no positive counterpart, so a writer that negates it
         // first would overflow.
         j.beginArray().number(std::numeric_limits<std::int64_t>::min()).number(0).endArray();
     },
     "[-9223372036854775808,0]"},
};

TEST(JsonTextTest, WritesEachPieceAsJsonReadsIt) {
    for (const JsonCase& c : jsonCases) {
        JsonText json;
        c.write(json);
        EXPECT_EQ(json.text(), c.text) << c.name;
    }
}

}  // namespace
}  // namespace zn::explore
