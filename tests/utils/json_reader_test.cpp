#include "utils/json_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

// ---- the scanning reader against the library's ----

// The same value down to the number types, the key order and a real's bits.
bool sameValue(const Json& a, const Json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
      if (i.key() != j.key() || !sameValue(*i, *j)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    for (std::size_t k = 0; k < a.size(); ++k) {
      if (!sameValue(a[k], b[k])) return false;
    }
    return true;
  }
  if (a.is_number_float()) return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
  return a == b;
}

// Empty when the scanner reads `text` as the library's reader does; otherwise what differs.
std::string differenceFromLibrary(const std::string& text, JsonLimits limits = kDefaultJsonLimits) {
  const auto library = readJson(text, limits);
  const auto scanned = scanJson(text, limits);
  const auto said = [](const Result<Json, JsonReadError>& r) { return r.isSuccess() ? r.value().dump() : r.error().message; };
  if (library.isSuccess() != scanned.isSuccess() ||
      (library.isSuccess() && !sameValue(library.value(), scanned.value())) ||
      (library.isFailure() && library.error().kind != scanned.error().kind)) {
    return "library: " + said(library) + "; scanner: " + said(scanned);
  }
  return {};
}

TEST(JsonScanner, ReadsWhatTheLibrarysReaderReadsAndRefusesWhatItRefuses) {
  const std::vector<std::string> texts = {
      // Blanks, literals and what follows a value.
      "", " ", "null", "true", "false", "nul", "truex", "[1,2]  \n\t\r", "[1,2] x", "/* c */ 1", "[1]//",
      // Numbers: unsigned, signed, reals, and whole numbers too large for 64 bits.
      "0", "-0", "-0.0", "01", "-01", "1.", ".5", "+1", "-", "1e", "1E+", "1e5", "1E+5", "0e0", "-0e-0", "1e-400", "1e400",
      "-1e400", "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
      "9223372036854775808", "123456789012345678901234567890", "1.7976931348623157e308", "4.9e-324", "0.1",
      "3.141592653589793238462643383279",
      // Escapes, surrogate pairs and their halves, NUL.
      R"("\u00e4")", R"("\uD83C\uDFC3")", R"("\ud83c\udfc3")", R"("\uD83C")", R"("\uDFC3")", R"("\uD83C\u0041")",
      R"("\uD83Cx")", R"("\u0000")", R"("\u00")", R"("\uZZZZ")", R"("\x")", R"("\/\b\f\n\r\t\\\"")", "\"unterminated\\",
      // UTF-8: whole characters, overlong forms, surrogates, past U+10FFFF, cut, and controls.
      "\"\xc3\xa4\"", "\"\xf0\x9f\x8f\x83\"", "\"\xef\xbf\xbf\"", "\"\xff\"", "\"\xc0\x80\"", "\"\xe0\x80\x80\"",
      "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xc3\"", "\"\x7f\"", std::string("\"a\0b\"", 5),
      "\"\t\"", "\"abcdefghijklmnopqrstuvwxyz\xc3\xa4" "abcdefghijklmnopq\\n\"",
      // A byte-order mark, whole or not.
      "\xef\xbb\xbf{}", "\xef\xbb{}", "\xef",
      // Containers.
      R"({"a":1,"a":2,"b":3})", R"({"a":1,})", "[1,]", "[,1]", "{,}", R"({"a"})", R"({"a":})", "{1:2}", "[1 2]", "[[[]]]",
      R"({"a":{"b":[{}, [], ""]}})", R"( {"k" : [ true , false , null ] } )", R"({"x":"y")", "[", "]", "}", ":", ","};
  for (const auto& text : texts) EXPECT_EQ(differenceFromLibrary(text), "") << text;
  // Depth at the limit and past it, in arrays and objects, and a broken text inside the limit.
  for (const std::size_t depth : {63, 64, 65, 200000}) {
    EXPECT_EQ(differenceFromLibrary(nestedArrays(depth)), "") << depth;
    std::string objects;
    for (std::size_t i = 0; i < std::min<std::size_t>(depth, 100); ++i) objects += R"({"a":)";
    objects += "1" + std::string(std::min<std::size_t>(depth, 100), '}');
    EXPECT_EQ(differenceFromLibrary(objects), "") << depth;
  }
  EXPECT_EQ(differenceFromLibrary(R"({"a":{"b":{"c":1}}})", JsonLimits{2, 1000}), "");
  EXPECT_EQ(differenceFromLibrary("[[x", JsonLimits{2, 1000}), "");
  EXPECT_EQ(scanJson(std::string(101, ' ') + "1", JsonLimits{64, 100}).error().kind, JsonReadError::Kind::tooLarge);
  // Many keys (read through the builder's key index), repeated.
  std::string many = "{";
  for (int i = 0; i < 100; ++i) many += "\"k" + std::to_string(i % 60) + "\":" + std::to_string(i) + ",";
  EXPECT_EQ(differenceFromLibrary(many + "\"end\":1}"), "");
  // The error says where, in the same words.
  const auto broken = scanJson("{\"a\": ]");
  ASSERT_TRUE(broken.isFailure());
  EXPECT_EQ(broken.error().message, "not valid JSON (at byte 7)");
  EXPECT_EQ(broken.error().position, 7u);
}

// Documents damaged at random (a fixed seed): every one reads, or is refused, as the library does.
TEST(JsonScanner, DamagedDocumentsReadAsTheLibraryReadsThem) {
  const std::vector<std::string> seeds = {
      "{\"a\":[1,-2.5e3,\"x\\u00e4\\ud83c\\udfc3y\",true,null,{\"b\":\"\xc3\xa4\xf0\x9f\x8f\x83\"}],\"c\":18446744073709551615,"
      "\"d\":-9223372036854775808}",
      "[\"plain text long enough for the eight-byte runs \\\" and \\\\ and \\n\", 0, -0, 1e-5, 12345678901234567890123]"};
  const std::string alphabet = "{}[]:,\"\\u0123456789abcdefABCDEF-+.eE tnrfl\x80\xc3\xa4\xed\xf0\xff\x01\x7f";
  std::mt19937 random(83);
  int refused = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = seeds[static_cast<std::size_t>(round) % seeds.size()];
    for (unsigned edit = 0, edits = 1 + random() % 4; edit < edits; ++edit) {
      const std::size_t at = random() % (text.size() + 1);
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0: if (at < text.size()) text[at] = c; break;
        case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
        default: if (at < text.size()) text.erase(at, 1);
      }
    }
    const std::string difference = differenceFromLibrary(text);
    ASSERT_EQ(difference, "") << text;
    refused += readJson(text).isFailure();
  }
  // Both roads were taken.
  EXPECT_GT(refused, 1000);
  EXPECT_LT(refused, 19000);
}

TEST(JsonScanner, PlainRunsStopAtEveryByteThatNeedsALook) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool plain = byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
    for (std::size_t at = 0; at < 19; ++at) {
      std::string text(19, 'a');
      text[at] = static_cast<char>(byte);
      EXPECT_EQ(plainJsonRun(text.data(), text.size()), plain ? text.size() : at) << byte << " at " << at;
    }
  }
  EXPECT_EQ(plainJsonRun("", 0), 0u);
}

}  // namespace
}  // namespace vadavuv
