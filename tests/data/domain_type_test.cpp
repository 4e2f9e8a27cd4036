#include "data/domain_type/domain_type.h"

#include <gtest/gtest.h>

namespace vadavuv {
namespace {

TEST(DomainType, TextsRoundTripAndParseTolerantly) {
  ASSERT_EQ(allDomainTypes().size(), 5u);
  for (DomainType type : allDomainTypes()) {
    EXPECT_EQ(toString(type), "DomainType." + domainTypeName(type));
    EXPECT_EQ(parseDomainType(toString(type)), type);
    EXPECT_EQ(parseDomainType(domainTypeName(type)), type);
  }
  EXPECT_EQ(toString(DomainType::training), "DomainType.training");
  EXPECT_EQ(parseDomainType("Other.sleep"), DomainType::sleep);
  EXPECT_EQ(parseDomainType("DomainType.Sleep"), std::nullopt);
  EXPECT_EQ(parseDomainType(""), std::nullopt);
  EXPECT_EQ(parseDomainType("DomainType.unknown"), std::nullopt);
}

}  // namespace
}  // namespace vadavuv
