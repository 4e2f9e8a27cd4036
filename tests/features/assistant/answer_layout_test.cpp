// The rest of a long answer, laid out in pieces: each piece bounded, nothing of the text lost, and
// a layout whose view went ends at its next piece.
#include "features/assistant/screens/answer_layout.h"
#include "support/event_driving.h"

#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

namespace vadavuv::assistant {
namespace {

QString table(int rows, const QString& head = QStringLiteral("| # | Distance |\n|---|---:|\n")) {
  QString out = head;
  for (int i = 0; i < rows; ++i) out += QStringLiteral("| %1 | %2 km |\n").arg(i).arg(i % 40);
  return out;
}

struct PiecesCase {
  const char* name;
  QString markdown;
  qsizetype maxChars;
  int maxTableRows;
  int pieces;
};

class AnswerLayoutPieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(AnswerLayoutPieces, CutsWhereTheLayoutStaysSmallAndLosesNothing) {
  const PiecesCase& c = GetParam();
  const QStringList pieces = answerLayoutPieces(c.markdown, c.maxChars, c.maxTableRows);
  EXPECT_EQ(pieces.size(), c.pieces) << pieces.join("\n=====\n").toStdString();
  // Every non-blank line of the text is in the pieces, in its order (a table's head and a fence
  // may come again).
  QStringList lines;
  for (const QString& piece : pieces) lines << piece.split('\n');
  qsizetype at = 0;
  for (const QString& line : c.markdown.split('\n')) {
    if (line.trimmed().isEmpty()) continue;
    at = lines.indexOf(line, at);
    ASSERT_GE(at, 0) << "lost: " << line.toStdString();
    ++at;
  }
}

QString paragraphs(int count, int words) {
  QStringList out;
  for (int p = 0; p < count; ++p) out << QStringLiteral("word ").repeated(words).trimmed();
  return out.join("\n\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerLayoutPieces,
    ::testing::Values(PiecesCase{"ShortTextIsOnePiece", QStringLiteral("# Title\n\nOne paragraph."), 8192, 100, 1},
                      PiecesCase{"ParagraphsGatherUpToTheBound", paragraphs(40, 100), 2000, 100, 10},
                      PiecesCase{"ATableOf250RowsIsThreeTables", table(250), 1 << 20, 100, 3},
                      PiecesCase{"ATableOf100RowsStaysWhole", table(100), 1 << 20, 100, 1},
                      PiecesCase{"AFenceIsClosedAndOpenedAgain",
                                 QStringLiteral("```lua\n") + QStringLiteral("local x = 1\n").repeated(400) + QStringLiteral("```\n"), 1000, 100, 5},
                      PiecesCase{"TextAroundATable", QStringLiteral("Before.\n\n") + table(150) + QStringLiteral("\nAfter."), 1 << 20, 100, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerLayoutPieces, EveryPieceOfACutTableIsATableWithItsHead) {
  const QString head = QStringLiteral("| Lap | Pace |\n|:--|--:|\n");
  const QStringList pieces = answerLayoutPieces(table(1000, head), 1 << 20, 100);
  ASSERT_EQ(pieces.size(), 10);
  for (const QString& piece : pieces) {
    EXPECT_TRUE(piece.startsWith(head)) << piece.left(80).toStdString();
    EXPECT_EQ(piece.trimmed().count('\n'), 2 + 100 - 1);
  }
}

TEST(AnswerLayoutPieces, ALineWithNoBreakIsCutAtSpacesIntoBoundedPieces) {
  const QString line = QStringLiteral("abc ").repeated(1000).trimmed();
  const QStringList pieces = answerLayoutPieces(line, 1000, 100);
  ASSERT_EQ(pieces.size(), 4);
  for (const QString& piece : pieces) EXPECT_LE(piece.size(), 1000);
  EXPECT_EQ(pieces.join(QString()), line);
}

TEST(AnswerLayoutPieces, EachPieceOfAFenceIsFenced) {
  const QString code = QStringLiteral("~~~~\n") + QStringLiteral("print(1)\n").repeated(300) + QStringLiteral("~~~~");
  for (const QString& piece : answerLayoutPieces(code, 500, 100)) {
    EXPECT_TRUE(piece.startsWith("~~~~\n")) << piece.left(40).toStdString();
    EXPECT_TRUE(piece.endsWith("\n~~~~")) << piece.right(40).toStdString();
  }
}

// Laid out piece by piece, a table of 100,000 rows is laid out in the time of its pieces; the
// layout holds every row and hands the document over on the window's thread.
TEST(AnswerLayout, LaysOutEveryRowOfALargeTableAndHandsTheDocumentOver) {
  QWidget view;
  std::unique_ptr<QTextDocument> got;
  auto layout = AnswerLayout::start(
      &view, [] { return QStringLiteral("Before.\n\n") + table(3000) + QStringLiteral("\nThe end."); },
      ui::createVadavuvMarkdownStyleSheet(), 600, [&](std::unique_ptr<QTextDocument> d) { got = std::move(d); });
  ASSERT_TRUE(test::pumpUntil([&] { return got != nullptr; }));
  EXPECT_EQ(got->thread(), view.thread());
  const QString text = got->toPlainText();
  EXPECT_TRUE(text.startsWith("Before."));
  EXPECT_TRUE(text.trimmed().endsWith("The end."));
  EXPECT_TRUE(text.contains("2999")) << "the last row is missing";
  EXPECT_EQ(layout->piecesDone(), layout->pieceCount());
  EXPECT_EQ(AnswerLayout::running(), 0);
}

// The view goes while its layout runs: the layout ends before its next piece and hands nothing.
TEST(AnswerLayout, AViewThatWentStopsItsLayout) {
  bool handed = false;
  auto view = std::make_unique<QWidget>();
  auto layout = AnswerLayout::start(
      view.get(), [] { return table(100000); }, ui::createVadavuvMarkdownStyleSheet(), 600,
      [&](std::unique_ptr<QTextDocument>) { handed = true; });
  ASSERT_TRUE(test::pumpUntil([&] { return layout->piecesDone() >= 2; }));
  // The view's handle goes with it.
  view.reset();
  layout.reset();
  ASSERT_TRUE(test::pumpUntil([] { return AnswerLayout::running() == 0; }));
  test::processPendingEvents();
  EXPECT_FALSE(handed);
}

}  // namespace
}  // namespace vadavuv::assistant
