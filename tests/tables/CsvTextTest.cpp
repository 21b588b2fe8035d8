// The CSV fields and reals as the tables write them: quoted only where they must be, reals that
// read back as the same value.
#include <gtest/gtest.h>

#include <string>

#include "tables/CsvRecorders.h"

namespace zn::batch {
namespace {

TEST(Csv, FieldsAreQuotedOnlyWhenNeeded) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {{"AA", "AA"}, {"a,b", "\"a,b\""}, {"x\"y", "\"x\"\"y\""}, {"\xE4h", "\xE4h"}};
    for (const auto& c : cases)
        EXPECT_EQ(csvField(c.text), c.field);
}

TEST(Csv, RealsReadBackExactly) {
    for (double value : {0.0, 60.0, -50.0, 0.1, 1.0 / 3.0, 1e-300, 12.5 * 0.985})
        EXPECT_EQ(std::stod(realText(value)), value) << realText(value);
    EXPECT_EQ(realText(60.0), "60");
    EXPECT_EQ(realText(-0.5), "-0.5");
}

}  // namespace
}  // namespace zn::batch
