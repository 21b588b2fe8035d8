// The names of the cases of parameterised suites, the same in every build: each case of a table
// carries a name, which names its test and is what its PrintTo prints for gtest.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace zn::test {

// The name generator of a table whose cases hold their name in `name`: letters, digits and
// underscores, unique in the table (gtest refuses anything else).
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace zn::test
