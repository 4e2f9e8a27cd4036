/*
 * Checks that each listed domain type survives conversion to text and back, with or without its
 * prefix, and which texts parsing turns down.
 */
#include "data/domain_type/domain_type.h"

#include <gtest/gtest.h>

namespace vadavuv::db {
namespace {

TEST(DomainType, TextsRoundTripAndParseTolerantly) {
  ASSERT_EQ(db::allDomainTypes().size(), 5u);
  for (db::DomainType type : db::allDomainTypes()) {
    EXPECT_EQ(toString(type), "DomainType." + domainTypeName(type));
    EXPECT_EQ(db::parseDomainType(toString(type)), type);
    EXPECT_EQ(db::parseDomainType(domainTypeName(type)), type);
  }
  EXPECT_EQ(db::toString(DomainType::training), "DomainType.training");
  // The prefix isn't compared, so "Other.sleep" still parses, but the name is case-sensitive:
  // "Sleep" gives nullopt.
  EXPECT_EQ(db::parseDomainType("Other.sleep"), DomainType::sleep);
  EXPECT_EQ(db::parseDomainType("DomainType.Sleep"), std::nullopt);
  EXPECT_EQ(db::parseDomainType(""), std::nullopt);
  EXPECT_EQ(db::parseDomainType("DomainType.unknown"), std::nullopt);
}

}  // namespace
}  // namespace vadavuv::db
