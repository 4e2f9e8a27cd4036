#include "utils/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace vadavuv {
namespace {

std::string nestedArrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonReader, ReadsDocumentsWithinTheLimits) {
  auto result = readJson(R"({"a": [1, 2.5, {"b": null}], "z": "x"})");
  ASSERT_TRUE(result.isSuccess());
  EXPECT_EQ(result.value().begin().key(), "a");  // key order kept
  EXPECT_TRUE(result.value()["a"][0].is_number_integer());
  EXPECT_TRUE(readJson(nestedArrays(64)).isSuccess());
}

TEST(JsonReader, ARepeatedKeyKeepsItsPlaceAndTakesTheLaterValueInSmallAndLargeObjects) {
  // Large objects are read through a key index; both sizes must read as the library does.
  for (const int keys : {3, 5000}) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k1\":\"again\",\"last\":[{\"x\":1,\"x\":2}]}";
    auto result = readJson(text);
    ASSERT_TRUE(result.isSuccess()) << keys;
    const Json& value = result.value();
    EXPECT_EQ(value, Json::parse(text)) << keys;
    EXPECT_EQ(value.size(), static_cast<std::size_t>(keys) + 1);
    EXPECT_EQ(std::next(value.begin()).key(), "k1");
    EXPECT_EQ(value["k1"], "again");
    EXPECT_EQ(value["last"][0]["x"], 2);
  }
}

TEST(JsonReader, RefusesTooDeepTooLargeAndBrokenDocuments) {
  struct Case {
    std::string text;
    JsonLimits limits;
    JsonReadError::Kind kind;
  };
  const Case cases[] = {
      {nestedArrays(65), kDefaultJsonLimits, JsonReadError::Kind::tooDeep},
      // Deep enough to overflow the stack of any recursive reader.
      {nestedArrays(200000), kDefaultJsonLimits, JsonReadError::Kind::tooDeep},
      {R"({"a":{"b":{"c":1}}})", JsonLimits{2, 1000}, JsonReadError::Kind::tooDeep},
      {std::string(101, ' ') + "1", JsonLimits{64, 100}, JsonReadError::Kind::tooLarge},
      {"{\"a\": ", kDefaultJsonLimits, JsonReadError::Kind::syntax},
  };
  for (const auto& c : cases) {
    auto result = readJson(c.text, c.limits);
    ASSERT_TRUE(result.isFailure()) << c.text.substr(0, 40);
    EXPECT_EQ(result.error().kind, c.kind) << c.text.substr(0, 40);
    EXPECT_EQ(result.error().message.find("json.exception"), std::string::npos);
  }
  EXPECT_EQ(readJson("{\"a\": ]").error().position, 7u);
}

TEST(JsonReader, DepthCheckOfBuiltValues) {
  Json value = Json::array();
  Json* inner = &value;
  for (int i = 0; i < 9; ++i) inner = &inner->emplace_back(Json::array());
  EXPECT_TRUE(jsonDepthWithin(value, 10));
  EXPECT_FALSE(jsonDepthWithin(value, 9));
  EXPECT_TRUE(jsonDepthWithin(Json(3), 0));
}

}  // namespace
}  // namespace vadavuv
