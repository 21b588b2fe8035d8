// The cell list and its owner: list order, lookup by name, and dropping a list.
#include <gtest/gtest.h>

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
    TSynapse& b2 = network.addSynapse(b);
    EXPECT_EQ(network.synapsesInListOrder(), (std::vector<TSynapse*>{&b2, &b1, &a2, &a1}));
    network.clear();
    EXPECT_TRUE(network.synapsesInListOrder().empty());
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
