// The cell list and its owner: list order, lookup by name, and dropping a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/Network.h"

namespace zn {
namespace {

TEST(Network, NewCellsAndSynapsesGoToTheFront) {
    Network network;
    TZelle& a = network.addCell("A");
    TZelle& b = network.addCell("B");
    EXPECT_EQ(network.cells, &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(a.next, nullptr);
    TSynapse& first = network.addSynapse(a);
    TSynapse& second = network.addSynapse(a);
    EXPECT_EQ(a.synapses, &second);
    EXPECT_EQ(second.next, &first);
    EXPECT_EQ(network.cellCount(), 2u);
    EXPECT_EQ(network.synapseCount(), 2u);
}

TEST(Network, FindCellMatchesExactlyAndFindsTheNewestOfAName) {
    Network network;
    network.addCell("sde");
    TZelle& older = network.addCell("Sde");
    network.addCell("SDE");
    EXPECT_EQ(network.findCell("Sde"), &older);
    EXPECT_EQ(network.findCell("sd"), nullptr);
    EXPECT_EQ(network.findCell("sdeX"), nullptr);
    TZelle& newer = network.addCell("Sde");
    EXPECT_EQ(network.findCell("Sde"), &newer);
}

TEST(Network, TheFlatSynapseOrderFollowsTheListsAndTheirChanges) {
    Network network;
    TZelle& a = network.addCell("A");
    TSynapse& a1 = network.addSynapse(a);
    TZelle& b = network.addCell("B");
    TSynapse& b1 = network.addSynapse(b);
    TSynapse& a2 = network.addSynapse(a);
    EXPECT_EQ(network.synapsesInListOrder(), (std::vector<TSynapse*>{&b1, &a2, &a1}));
    EXPECT_EQ(network.cellsInListOrder(), (std::vector<TZelle*>{&b, &a}));
    TSynapse& b2 = network.addSynapse(b);
    EXPECT_EQ(network.synapsesInListOrder(), (std::vector<TSynapse*>{&b2, &b1, &a2, &a1}));
    TZelle& c = network.addCell("C");
    EXPECT_EQ(network.cellsInListOrder(), (std::vector<TZelle*>{&c, &b, &a}));
    network.clear();
    EXPECT_TRUE(network.synapsesInListOrder().empty());
    EXPECT_TRUE(network.cellsInListOrder().empty());
}

// For walks where no cell is decaying.
ActiveCells::Next neverDecaying(CellState&, std::size_t place) {
    ADD_FAILURE() << "place " << place << " is decaying";
    return ActiveCells::Next::decay;
}

TEST(Network, ACellsUpdateFieldsAreItsStateInTheDenseStore) {
    Network network;
    TZelle& a = network.addCell("A");
    TZelle& b = network.addCell("B");
    a.potential() = 1.5;
    b.refractoryLeft() = 3;
    network.countPlaces();
    EXPECT_EQ(&network.stateAt(0), &b.state());
    EXPECT_EQ(&network.stateAt(1), &a.state());
    std::vector<std::pair<CellState*, std::size_t>> visited;
    network.activeCells().visitAwakeStates(
        0, 2, false,
        [&](CellState& state, std::size_t place) {
            visited.emplace_back(&state, place);
            return ActiveCells::Next::update;
        },
        neverDecaying);
    EXPECT_EQ(visited,
              (std::vector<std::pair<CellState*, std::size_t>>{{&b.state(), 0}, {&a.state(), 1}}));
    EXPECT_EQ(network.stateAt(1).potential, 1.5);
    EXPECT_EQ(network.stateAt(0).refractoryLeft, 3);
    network.stateAt(1).potential = 7.0;
    EXPECT_EQ(a.potential(), 7.0);
    // A fresh load starts from the unset values again.
    network.clear();
    TZelle& c = network.addCell("C");
    EXPECT_EQ(c.potential(), 0.0);
    EXPECT_EQ(c.refractoryLeft(), 0);
    EXPECT_EQ(c.state().kind, 0u);
}

// Cells of one kind share it; a kind differs by the very bits of s and a, so 0.0 and -0.0,
// whose products differ in sign, are two kinds; a new load starts without kinds.
TEST(Network, CellsOfOneKindShareIt) {
    Network network;
    TZelle& a = network.addCell("A");
    TZelle& b = network.addCell("B");
    TZelle& c = network.addCell("C");
    TZelle& d = network.addCell("D");
    network.setKind(a, {50, 0.5, true, false});
    network.setKind(b, {50, -0.0, true, false});
    network.setKind(c, {50, 0.5, true, false});
    network.setKind(d, {50, 0.0, true, false});
    EXPECT_EQ(a.state().kind, c.state().kind);
    EXPECT_NE(b.state().kind, d.state().kind);
    EXPECT_NE(a.state().kind, 0u);
    EXPECT_EQ(network.kinds().size(), 4u);
    EXPECT_EQ(network.kindOf(b).a, 0.0);
    EXPECT_TRUE(std::signbit(network.kindOf(b).a));
    network.setKind(a, {50, 0.5, false, false});
    EXPECT_NE(a.state().kind, c.state().kind);
    network.clear();
    EXPECT_EQ(network.kinds().size(), 1u);
}

// The index finds the newest cell of a name, names with any bytes included; a longer name keeps
// its first 4 bytes, which alone find the cell.
TEST(Network, FindCellByExactName) {
    Network network;
    const std::string odd("a\0b", 3);
    TZelle& first = network.addCell("gko");
    TZelle& zero = network.addCell(odd);
    TZelle& empty = network.addCell("");
    TZelle& longName = network.addCell("ABCDEFGHIJ");
    for (int k = 0; k < 500; ++k)
        network.addCell("n" + std::to_string(k));
    TZelle& again = network.addCell("gko");
    EXPECT_EQ(network.findCell("gko"), &again);
    EXPECT_NE(network.findCell("gko"), &first);
    EXPECT_EQ(network.findCell(odd), &zero);
    EXPECT_EQ(network.findCell(std::string("a\0", 2)), nullptr);
    // The same bytes with a trailing zero byte are another name.
    TZelle& a = network.addCell("a");
    TZelle& aZero = network.addCell(std::string("a\0", 2));
    EXPECT_EQ(network.findCell("a"), &a);
    EXPECT_EQ(network.findCell(std::string("a\0", 2)), &aZero);
    EXPECT_EQ(network.findCell(std::string("a\0\0\0", 4)), nullptr);
    EXPECT_EQ(network.findCell(""), &empty);
    EXPECT_EQ(longName.name(), "ABCD");
    EXPECT_EQ(network.findCell("ABCD"), &longName);
    EXPECT_EQ(network.findCell("ABCDEFGHIJ"), nullptr);
    EXPECT_EQ(network.findCell("ABC"), nullptr);
    EXPECT_EQ(network.findCell("n499")->name(), "n499");
    EXPECT_EQ(network.findCell("GKO"), nullptr);
}

// Past the first block of states (131,072 of them), walked from any place to any other: the
// walk crosses from one block into the next where list order runs from newer blocks to older
// ones, at place 63 here, the last of the first word of places.
TEST(Network, StatesAreWalkedInListOrderAcrossTheirBlocks) {
    Network network;
    constexpr std::size_t count = 131135;
    for (std::size_t k = 0; k < count; ++k)
        network.addCell("").potential() = static_cast<double>(k);
    network.countPlaces();
    for (const auto& [from, to] :
         {std::pair{0ul, count}, std::pair{4463ul, 4466ul}, std::pair{count - 1, count},
          std::pair{10ul, 10ul}, std::pair{8900ul, 8960ul}, std::pair{8927ul, 8928ul}}) {
        std::size_t expected = from;
        network.activeCells().visitAwakeStates(
            from, to, false,
            [&](CellState& state, std::size_t place) {
                EXPECT_EQ(place, expected);
                EXPECT_EQ(state.potential, static_cast<double>(count - 1 - place));
                ++expected;
                return ActiveCells::Next::update;
            },
            neverDecaying);
        EXPECT_EQ(expected, to);
    }
}

// 130 cells fill three words of the awake bits: a cell that rests is passed over, in a walk
// over all places or over a few, until it is woken or the order is built again.
TEST(Network, RestingCellsArePassedOverUntilWoken) {
    Network network;
    for (int k = 0; k < 130; ++k)
        network.addCell("");
    network.countPlaces();
    const auto visited = [&](std::size_t from, std::size_t to, std::vector<std::size_t> resting) {
        std::vector<std::size_t> places;
        network.activeCells().visitAwakeStates(
            from, to, false,
            [&](CellState& state, std::size_t place) {
                EXPECT_EQ(&state, &network.stateAt(place));
                places.push_back(place);
                const bool rests =
                    std::find(resting.begin(), resting.end(), place) != resting.end();
                return rests ? ActiveCells::Next::rest : ActiveCells::Next::update;
            },
            neverDecaying);
        return places;
    };
    std::vector<std::size_t> all(130);
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k] = k;
    std::vector<std::size_t> resting = all;
    std::erase_if(resting, [](std::size_t k) { return k == 62 || k == 65 || k == 129; });
    EXPECT_EQ(visited(0, 130, resting), all);
    EXPECT_EQ(visited(0, 130, {}), (std::vector<std::size_t>{62, 65, 129}));
    EXPECT_EQ(visited(63, 129, {}), (std::vector<std::size_t>{65}));
    network.activeCells().wakeAt(0);
    network.wake(*network.cellsInListOrder()[64]);
    EXPECT_EQ(visited(0, 130, {}), (std::vector<std::size_t>{0, 62, 64, 65, 129}));
    network.addCell("");  // a new order wakes every cell
    network.countPlaces();
    EXPECT_EQ(visited(0, 131, {}).size(), 131u);
}

// Cells made decaying are walked apart from the awake ones, from the next walk on: their
// visits say whether they go on decaying, rest, or need a full update again. A woken cell is
// awake, whatever it was; words of two walks (places 0 to 69 and 70 to 129) keep each
// other's bits.
TEST(Network, DecayingCellsAreWalkedApartUntilWoken) {
    Network network;
    for (int k = 0; k < 130; ++k)
        network.addCell("");
    network.countPlaces();
    struct Walk {
        std::vector<std::size_t> updated, decayed;
    };
    const auto walk = [&](std::size_t from, std::size_t to, std::vector<std::size_t> toDecay,
                          std::vector<std::size_t> toRest, std::vector<std::size_t> toUpdate) {
        Walk seen;
        const auto listed = [](const std::vector<std::size_t>& places, std::size_t place) {
            return std::find(places.begin(), places.end(), place) != places.end();
        };
        const auto next = [&](std::size_t place, ActiveCells::Next otherwise) {
            if (listed(toRest, place))
                return ActiveCells::Next::rest;
            if (listed(toDecay, place))
                return ActiveCells::Next::decay;
            if (listed(toUpdate, place))
                return ActiveCells::Next::update;
            return otherwise;
        };
        network.activeCells().visitAwakeStates(
            from, to, true,
            [&](CellState&, std::size_t place) {
                seen.updated.push_back(place);
                return next(place, ActiveCells::Next::rest);
            },
            [&](CellState&, std::size_t place) {
                seen.decayed.push_back(place);
                return next(place, ActiveCells::Next::decay);
            });
        return seen;
    };
    using Places = std::vector<std::size_t>;
    // Every cell is awake: four of them decay from now on, the others rest.
    Walk seen = walk(0, 70, {3, 63, 64}, {}, {});
    EXPECT_EQ(seen.updated.size(), 70u);
    EXPECT_TRUE(seen.decayed.empty());
    seen = walk(70, 130, {129}, {}, {});
    EXPECT_EQ(seen.updated.size(), 60u);
    EXPECT_TRUE(seen.decayed.empty());
    // The decaying ones: 63 rests now, 64 needs a full update next, the others go on.
    seen = walk(0, 130, {}, {63}, {64});
    EXPECT_EQ(seen.updated, Places{});
    EXPECT_EQ(seen.decayed, (Places{3, 63, 64, 129}));
    seen = walk(0, 130, {}, {}, {});
    EXPECT_EQ(seen.updated, Places{64});
    EXPECT_EQ(seen.decayed, (Places{3, 129}));
    // Woken: 3 from decaying, 63 from rest; 129 stays decaying.
    network.activeCells().wakeAt(3);
    network.activeCells().wakeAtShared(63);
    seen = walk(0, 130, {}, {}, {});
    EXPECT_EQ(seen.updated, (Places{3, 63}));
    EXPECT_EQ(seen.decayed, Places{129});
    seen = walk(0, 130, {}, {}, {});
    EXPECT_EQ(seen.updated, Places{});
    EXPECT_EQ(seen.decayed, Places{129});
}

// 130 synapses of one cell fill three words of the in-flight bits; the places at the ends of a
// word are where a slip would show.
class SpikesInFlight : public ::testing::Test {
  protected:
    SpikesInFlight() {
        TZelle& cell = network.addCell("A");
        for (int k = 0; k < 130; ++k)
            network.addSynapse(cell).target = &cell;
        order = network.synapsesInListOrder();
    }

    std::vector<std::size_t> visited() {
        std::vector<std::size_t> places;
        network.spikesInFlight().visit(
            [&](std::int32_t&, std::size_t place) { places.push_back(place); });
        return places;
    }

    Network network;
    std::vector<TSynapse*> order;
};

// A new synapse at the front moves every other one place on: their countdowns and gauge
// levels go with them, read the same before and after the order is built again.
TEST_F(SpikesInFlight, CountdownsAndGaugeLevelsFollowTheirSynapsesIntoANewOrder) {
    const std::size_t places[] = {0, 63, 64, 127, 128, 129};
    for (std::size_t place : places)
        network.setCountdown(*order[place], place == 127 ? -4 : 2);
    EXPECT_EQ(network.gaugeLevel(*order[5]), 0);
    network.setGaugeLevel(*order[5], 7);
    TSynapse& fresh = network.addSynapse(*network.cells);  // the order is stale again
    EXPECT_EQ(network.countdown(fresh), 0);
    EXPECT_EQ(network.countdown(*order[127]), -4);
    EXPECT_EQ(network.gaugeLevel(*order[5]), 7);
    EXPECT_EQ(visited(), (std::vector<std::size_t>{1, 64, 65, 128, 129, 130}));
    EXPECT_EQ(order[127]->place, 128u);
    EXPECT_EQ(network.countdown(*order[127]), -4);
    EXPECT_EQ(network.countdown(*order[126]), 0);
    EXPECT_EQ(network.countdown(fresh), 0);
    EXPECT_EQ(network.gaugeLevel(*order[5]), 7);
    EXPECT_EQ(network.gaugeLevel(*order[4]), 0);
    EXPECT_EQ(network.gaugeLevel(fresh), 0);
}

TEST_F(SpikesInFlight, SentSpikesJoinAndSpentOnesLeave) {
    for (std::size_t place : {129u, 0u, 64u, 63u})
        network.setCountdown(*order[place], 3);
    EXPECT_EQ(visited(), (std::vector<std::size_t>{0, 63, 64, 129}));
    // A visit that spends a spike takes its synapse out; one sent again comes back.
    network.spikesInFlight().visit([](std::int32_t& countdown, std::size_t place) {
        if (place == 63 || place == 129)
            countdown = 0;
    });
    EXPECT_EQ(visited(), (std::vector<std::size_t>{0, 64}));
    network.setCountdown(*order[129], 1);
    EXPECT_EQ(visited(), (std::vector<std::size_t>{0, 64, 129}));
    EXPECT_EQ(network.countdown(*order[129]), 1);
}

// A synapse whose target is missing carries no spike: a countdown set on it stays as it is and
// the transmission never visits it, however the countdown was set.
TEST_F(SpikesInFlight, ASynapseWithoutTargetIsNeverVisited) {
    TSynapse& lost = network.addSynapse(*network.cells);
    network.countPlaces();
    network.setCountdown(lost, 2);
    network.setCountdown(*order[64], 2);
    lost.d = 4;
    network.sendSpikes(network.cells->place, false);  // the cell fires
    EXPECT_EQ(network.countdown(lost), 5);
    network.setCountdown(*order[64], 2);
    EXPECT_EQ(visited(), (std::vector<std::size_t>{65}));
    network.addCell("B");  // a new order reads every countdown again
    EXPECT_EQ(visited(), (std::vector<std::size_t>{65}));
    EXPECT_EQ(network.countdown(lost), 5);
}

// A firing sends a spike down each synapse of its own cell, a countdown of d + 1 (wrapping at
// the top), and none down its neighbours'. A cell with a kind reads its delays from the
// network's copy, taken again when the kind is given; one without reads them from its synapses.
TEST(Network, AFiringSendsASpikeDownEachOfItsCellsSynapses) {
    Network network;
    TZelle& last = network.addCell("L");
    TZelle& middle = network.addCell("M");
    TZelle& first = network.addCell("F");
    for (TZelle* cell : {&last, &middle, &first}) {
        for (int k = 0; k < 3; ++k)
            network.addSynapse(*cell).target = &last;
    }
    network.countPlaces();  // every delay -1 so far
    const auto countdowns = [&] {
        std::vector<std::int32_t> values;
        for (const TSynapse* synapse : network.synapsesInListOrder())
            values.push_back(network.countdown(*synapse));
        return values;
    };
    const auto visited = [&](bool spend) {
        std::vector<std::size_t> places;
        network.spikesInFlight().visit([&](std::int32_t& countdown, std::size_t place) {
            places.push_back(place);
            if (spend)
                countdown = 0;
        });
        return places;
    };
    // The first cell's synapses lie at places 0 to 2, the middle one's at 3 to 5.
    const std::int32_t delays[] = {7, 8, 9, 2, INT32_MAX, 0, 5, 5, 5};
    for (std::size_t place = 0; place < 9; ++place)
        network.synapsesInListOrder()[place]->d = delays[place];
    network.setKind(middle, {50, 0.5, true, true});
    network.sendSpikes(middle.place, false);
    EXPECT_EQ(countdowns(), (std::vector<std::int32_t>{0, 0, 0, 3, INT32_MIN, 1, 0, 0, 0}));
    EXPECT_EQ(visited(true), (std::vector<std::size_t>{3, 4, 5}));

    // A new synapse of the first cell moves the others one place on; the middle one's second
    // synapse, at place 5 now, has lost its target.
    middle.synapses->next->target = nullptr;
    network.addSynapse(first);
    network.countPlaces();
    network.sendSpikes(middle.place, false);
    EXPECT_EQ(visited(false), (std::vector<std::size_t>{4, 6}));
    EXPECT_EQ(countdowns(), (std::vector<std::int32_t>{0, 0, 0, 0, 3, INT32_MIN, 1, 0, 0, 0}));

    // The first cell has no kind: a delay changed after the order was built counts.
    network.synapsesInListOrder()[1]->d = 11;
    network.sendSpikes(first.place, true);
    EXPECT_EQ(countdowns(), (std::vector<std::int32_t>{0, 12, 9, 10, 3, INT32_MIN, 1, 0, 0, 0}));
}

TEST(Network, ClearDropsEverything) {
    Network network;
    network.addSynapse(network.addCell("A"));
    network.clear();
    EXPECT_EQ(network.cells, nullptr);
    EXPECT_EQ(network.findCell("A"), nullptr);
    EXPECT_EQ(network.cellCount(), 0u);
    EXPECT_EQ(network.synapseCount(), 0u);
}

}  // namespace
}  // namespace zn
