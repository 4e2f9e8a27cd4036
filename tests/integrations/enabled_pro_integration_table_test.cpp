/*
 * Checks that the text form of an enabled integration gives its id first and then its name.
 */
#include "integrations/data/enabled_pro_integration_table.h"

#include <gtest/gtest.h>

namespace vadavuv::integrations {
namespace {

TEST(EnabledProIntegrationTableTest, TextFormFollowsFieldOrder) {
  EnabledProIntegration integration{3, "oura"};
  EXPECT_EQ(integration.toString(), "EnabledProIntegration(id: 3, name: oura)");
}

}  // namespace
}  // namespace vadavuv::integrations
