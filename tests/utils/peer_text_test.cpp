/*
 * Checks that long texts are cut to a limit and marked with an ellipsis, and that a JSON excerpt
 * stays short however deep or wide the document is.
 */
#include "utils/peer_text.h"

#include <gtest/gtest.h>

namespace vadavuv {
namespace {

TEST(PeerText, LongTextsAreCutAndMarkedShortOnesKept) {
  struct Case {
    QString text;
    // Counted in UTF-16 units, without the mark: "eleven char" has 11, so 10 are kept and the
    // ellipsis follows.
    qsizetype max;
    QString expected;
  };
  // With a limit of 4 the cut after "abc" would fall between these two units, so the whole pair is
  // dropped rather than leaving half a character.
  const QString pair = QString::fromUtf8("\U0001F600");  // two UTF-16 units
  const Case cases[] = {
      {"short", 10, "short"},
      {"exactly10!", 10, "exactly10!"},
      {"eleven char", 10, QString::fromUtf8("eleven cha…")},
      {QStringLiteral("abc") + pair + QStringLiteral("def"), 4, QString::fromUtf8("abc…")},
  };
  for (const Case& c : cases) EXPECT_EQ(boundedPeerText(c.text, c.max), c.expected) << c.text.toStdString();
  EXPECT_EQ(boundedPeerText(QString(4 * 1024 * 1024, QLatin1Char('m'))).size(), kMaxPeerTextChars + 1);
}

TEST(PeerText, AnExcerptShowsTheTopLevelAndNeverTheWholeDocument) {
  Json deep = Json::array();
  for (int i = 0; i < 60; ++i) deep = Json::array({deep});
  const Json document{{"summaryId", "s1"},
                      {"steps", 9000},
                      {"timeOffsetHeartRateSamples", Json{{"0", 60}, {"900", 64}}},
                      {"nested", deep},
                      {"note", std::string(500, 'n')}};
  const QString excerpt = jsonExcerpt(document);
  // Nested containers shrink to their element count, so the 60 levels under "nested" appear as
  // just […1].
  EXPECT_TRUE(excerpt.startsWith(R"({"summaryId":"s1", "steps":9000, "timeOffsetHeartRateSamples":{…2}, "nested":[…1], )"))
      << excerpt.toStdString();
  EXPECT_LT(excerpt.size(), 200);

  Json wide = Json::object();
  for (int i = 0; i < 2000; ++i) wide.push_back({"key" + std::to_string(i), i});
  // The extra unit is the ellipsis after 1024 kept ones.
  EXPECT_LE(jsonExcerpt(wide, 1024).size(), 1025);
  EXPECT_EQ(jsonExcerpt(Json(7)), "7");
}

}  // namespace
}  // namespace vadavuv
