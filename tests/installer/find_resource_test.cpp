/*
 * Looks up names in a two-entry table and checks which bytes come back. The parameterized test
 * compares data pointers rather than contents, so a hit must point into the very array the table
 * entry was built from. A separate test checks the length.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "installer/carried_resource.h"
#include "support/case_name.h"

namespace tvime::installer {
namespace {

using test::PrintTo;

const std::array<unsigned char, 3> programBytes{0x7f, 'E', 'L'};
// Its length differs from that of programBytes, so the size check below also tells the two entries
// apart.
const std::array<unsigned char, 2> agreementBytes{'\r', '\n'};
const CarriedResource table[] = {
    {"forskrift", programBytes},
    {"brukaravtale", agreementBytes},
};

struct LookupCase {
    const char* name;
    const char* resourceName;
    // Null means that the lookup must find nothing.
    const unsigned char* expectedData;
};

class FindResource : public testing::TestWithParam<LookupCase> {};

TEST_P(FindResource, MatchesNamesWithoutRegardToCase) {
    const LookupCase& row = GetParam();
    const auto found = findResource(table, row.resourceName);
    if (row.expectedData == nullptr) {
        EXPECT_FALSE(found.has_value());
        return;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->data(), row.expectedData);
}

// "forskrif" and "forskrifta" rule out prefix matching in either direction, and the empty name
// must not match as a prefix of everything.
INSTANTIATE_TEST_SUITE_P(Names, FindResource,
                         testing::Values(LookupCase{"exact", "forskrift", programBytes.data()},
                                         LookupCase{"upper_case", "FORSKRIFT", programBytes.data()},
                                         LookupCase{"mixed_case", "BrukarAvtale",
                                                    agreementBytes.data()},
                                         LookupCase{"prefix_only", "forskrif", nullptr},
                                         LookupCase{"longer_name", "forskrifta", nullptr},
                                         LookupCase{"empty_name", "", nullptr},
                                         LookupCase{"unknown_name", "Tvime.exe", nullptr}),
                         test::caseName);

TEST(FindResource, GivesTheWholeResource) {
    const auto found = findResource(table, "Brukaravtale");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->size(), agreementBytes.size());
}

} // namespace
} // namespace tvime::installer
