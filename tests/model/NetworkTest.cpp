// The cell list and its owner: list order, lookup by name, and dropping a list.
#include <gtest/gtest.h>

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
