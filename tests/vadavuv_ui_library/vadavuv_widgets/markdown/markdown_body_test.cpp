/*
 * Checks the way from markdown source to the shown document: the text is split into prose and
 * formula segments, a formula is typeset as an image, and the body lays both out. A formula the
 * typesetter refuses is shown as its source. The later tests cover which links are opened, that
 * images do not read files, and how the height follows the width. The link opener is set for the
 * whole class, so the test that replaces it also resets it.
 */
#include "vadavuv_ui_library/vadavuv_widgets/markdown/math_segments.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/tex_typesetter.h"
#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"
#include "support/rendered_text.h"

#include <QApplication>
#include <QTextBlock>
#include <QWidget>
#include <QTextDocument>
#include <QUrl>

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::ui {
namespace {

using Kind = MathSegment::Kind;

struct SplitCase {
  const char* name;
  QString text;
  std::vector<std::pair<Kind, QString>> expected;  // kind and text
};

// A dollar pair on one line makes an inline formula and a double pair a display one, unless it
// lies in code or has only blanks inside. In "x $$a$ y" the double dollar has no partner, so its
// first dollar stays text and its second opens the formula a.
TEST(MathSegments, TextIsCutAtFormulasAndOnlyThere) {
  const std::vector<SplitCase> cases = {
      {"plain", "Just words.", {{Kind::text, "Just words."}}},
      {"inline", "Pace $v = d/t$ here", {{Kind::text, "Pace "}, {Kind::inlineMath, "v = d/t"}, {Kind::text, " here"}}},
      {"display dollars", "Before\n$$\\frac{a}{b}$$\nafter",
       {{Kind::text, "Before\n"}, {Kind::displayMath, "\\frac{a}{b}"}, {Kind::text, "\nafter"}}},
      {"display over lines, trimmed", "$$\n  x^2 +\n  y\n$$", {{Kind::displayMath, "x^2 +\n  y"}}},
      {"blank display pair stays text", "a $$  $$ b", {{Kind::text, "a $$  $$ b"}}},
      // Only dollars open formulas: backslashed brackets are prose (markdown drops the backslashes).
      {"brackets are prose", "A \\(x^2\\) and \\[y\\]", {{Kind::text, "A \\(x^2\\) and \\[y\\]"}}},
      {"brackets beside dollars", "\\(a\\) then $b$ and \\[c\\]",
       {{Kind::text, "\\(a\\) then "}, {Kind::inlineMath, "b"}, {Kind::text, " and \\[c\\]"}}},
      {"two prices are one formula", "It costs $5 and $10 today.",
       {{Kind::text, "It costs "}, {Kind::inlineMath, "5 and"}, {Kind::text, "10 today."}}},
      {"a backslash escapes nothing", "A \\$3 fee and \\$4",
       {{Kind::text, "A \\"}, {Kind::inlineMath, "3 fee and \\"}, {Kind::text, "4"}}},
      {"blanks inside the dollars are trimmed", "$ a$ and $b $", {{Kind::inlineMath, "a"}, {Kind::text, " and "}, {Kind::inlineMath, "b"}}},
      {"blank formula stays text", "a $ $ b", {{Kind::text, "a $ $ b"}}},
      {"code span keeps dollars", "Run `echo $HOME$` now", {{Kind::text, "Run `echo $HOME$` now"}}},
      {"after a closed code span", "`code` then $x$", {{Kind::text, "`code` then "}, {Kind::inlineMath, "x"}}},
      {"code spans keep double dollars", "Run `echo $$` and `kill $$`", {{Kind::text, "Run `echo $$` and `kill $$`"}}},
      {"fenced code keeps dollars", "```\nx = $a$ and $$b$$\n```\nthen $b$",
       {{Kind::text, "```\nx = $a$ and $$b$$\n```\nthen "}, {Kind::inlineMath, "b"}}},
      {"tilde fence, then display math", "~~~ tex\n$$y$$\n~~~\n$$z$$", {{Kind::text, "~~~ tex\n$$y$$\n~~~\n"}, {Kind::displayMath, "z"}}},
      {"a fence only closes on its own kind", "```\n~~~\n$$y$$\n```\n$x$", {{Kind::text, "```\n~~~\n$$y$$\n```\n"}, {Kind::inlineMath, "x"}}},
      {"unclosed fence runs to the end", "Code:\n```\n$$a$$", {{Kind::text, "Code:\n```\n$$a$$"}}},
      {"unclosed opener", "Only $half", {{Kind::text, "Only $half"}}},
      {"lone double dollar lets its second open", "x $$a$ y", {{Kind::text, "x $"}, {Kind::inlineMath, "a"}, {Kind::text, " y"}}},
      {"no inline formula across a line break", "a $\n$ b", {{Kind::text, "a $\n$ b"}}},
      {"no formula across paragraphs", "$a\n\nb$", {{Kind::text, "$a\n\nb$"}}},
  };
  for (const auto& c : cases) {
    const auto segments = splitMathSegments(c.text);
    std::vector<std::pair<Kind, QString>> got;
    // The source is joined, not the text, because the text has lost its dollars and outer blanks:
    // "$ a$" has the text "a". The joined sources must give back the input exactly.
    QString rejoined;
    for (const auto& s : segments) {
      got.emplace_back(s.kind, s.text);
      rejoined += s.source;
    }
    EXPECT_EQ(got, c.expected) << c.name;
    // Reading order and every character are kept.
    EXPECT_EQ(rejoined, c.text) << c.name;
  }
}

// Among the refused are a fraction with one argument, unbalanced braces, a \left without its
// \right, a second superscript on the same base and an empty formula. isSupportedTex and
// typesetTex are run on the same sources and must agree.
TEST(TexTypesetter, TheSubsetIsDrawnAndAnythingElseIsRefused) {
  const std::vector<std::pair<QString, bool>> cases = {
      {"\\frac{a}{b}", true},
      {"x^2 + y_i^{n+1}", true},
      {"\\sqrt{x}", true},
      {"\\sqrt[3]{x}", true},
      {"\\alpha + \\beta \\leq \\Omega", true},
      {"\\text{pace} = \\frac{d}{t}", true},
      {"\\left( \\frac{1}{2} \\right)", true},
      {"\\left. x \\right|", true},
      {"a \\times b \\cdot c \\pm d", true},
      {"\\sum_{i=1}^{n} x_i", true},
      {"\\begin{matrix} a \\end{matrix}", false},
      {"\\unknowncommand", false},
      {"\\frac{a}", false},
      {"{unbalanced", false},
      {"a}", false},
      {"\\left( x", false},
      {"x^2^3", false},
      {"a & b", false},
      {"", false},
  };
  QFont font;
  font.setPointSizeF(12);
  for (const auto& [source, supported] : cases) {
    EXPECT_EQ(isSupportedTex(source), supported) << source.toStdString();
    const auto image = typesetTex(source, font, Qt::black, false);
    EXPECT_EQ(image.has_value(), supported) << source.toStdString();
    // A refused formula has no image to measure.
    if (!image) continue;
    EXPECT_GT(image->image.width(), 0);
    EXPECT_GT(image->baseline, 0);
    EXPECT_LT(image->baseline, image->image.height());
  }
  // A fraction stands taller than its parts written in a row.
  const auto fraction = typesetTex("\\frac{a}{b}", font, Qt::black, false);
  const auto row = typesetTex("a/b", font, Qt::black, false);
  ASSERT_TRUE(fraction && row);
  EXPECT_GT(fraction->image.height(), row->image.height());
}

// A root's bar and a fraction's line stay apart, with clear space between them, whichever holds
// the other: down a column through both, the first two strokes met are separate.
TEST(TexTypesetter, ARootsBarNeverRunsIntoAFractionLine) {
  // The sources put a root inside a fraction and a fraction inside a root. Small sizes are
  // included because a gap of a few pixels at 14 points may shrink to nothing at 9.
  for (const QString source : {"\\frac{1}{\\sqrt{x}}", "\\sqrt{\\frac{a}{b}}", "\\frac{\\sqrt{a}}{b}", "\\frac{a_1}{\\sqrt{b^2 + c}}"}) {
    for (const qreal size : {9.0, 11.0, 14.0}) {
      for (const bool display : {false, true}) {
        QFont font;
        font.setPointSizeF(size);
        const auto image = typesetTex(source, font, Qt::black, display);
        ASSERT_TRUE(image) << source.toStdString();
        const QImage& im = image->image;
        // Three quarters across is to the right of the root's sign, where the column crosses both
        // horizontal strokes.
        const int x = im.width() * 3 / 4;
        std::vector<std::pair<int, int>> strokes;  // first and last row of each run of ink
        for (int y = 0; y < im.height(); ++y) {
          // Faint pixels at the smoothed edge of a stroke count as clear, so they neither widen a
          // stroke nor join two of them.
          const bool ink = qAlpha(im.pixel(x, y)) > 40;
          if (!ink) continue;
          // A row directly below the last inked one extends that stroke, and any gap starts a new
          // one: ink in rows 3, 4 and 7 gives (3, 4) and (7, 7).
          if (!strokes.empty() && strokes.back().second == y - 1) {
            strokes.back().second = y;
          } else {
            strokes.emplace_back(y, y);
          }
        }
        ASSERT_GE(strokes.size(), 2u) << source.toStdString() << " at " << size << (display ? " display" : "");
        // A difference of 2 means one clear row: a stroke ending in row 4 and the next starting in
        // row 6 leave row 5 empty.
        EXPECT_GE(strokes[1].first - strokes[0].second, 2) << source.toStdString() << " at " << size << (display ? " display" : "");
      }
    }
  }
}

TEST(MarkdownLinks, OnlyWebAddressesAreFollowed) {
  const std::vector<std::pair<QString, bool>> cases = {
      {"https://example.com/page", true}, {"http://example.com", true},   {"HTTPS://EXAMPLE.COM", true},
      {"file:///etc/passwd", false},      {"vadavuv://open/session", false}, {"javascript:alert(1)", false},
      {"mailto:me@example.com", false},   {"https://", false},            {"relative/path", false},
  };
  for (const auto& [url, followed] : cases) EXPECT_EQ(isFollowableLink(QUrl(url)), followed) << url.toStdString();

  QList<QUrl> opened;
  VadavuvMarkdownBody::setLinkOpener([&](const QUrl& url) { opened << url; });
  VadavuvMarkdownBody body;
  body.setMarkdownText("[web](https://example.com) and [local](file:///tmp/x)");
  // Emitting the signal takes the same path as a click without having to find the link's place on
  // screen.
  Q_EMIT body.anchorClicked(QUrl("https://example.com"));
  Q_EMIT body.anchorClicked(QUrl("file:///tmp/x"));
  // The opener outlives this test and captures the local list by reference, so it has to be
  // cleared before the list goes out of scope.
  VadavuvMarkdownBody::setLinkOpener({});
  EXPECT_EQ(opened, QList<QUrl>({QUrl("https://example.com")}));
  // The refused link is still shown.
  EXPECT_EQ(body.plainText(), "web and local");
}

TEST(MarkdownBody, AnImageNeverReadsAFileOnlyTheFormulasOwn) {
  QTemporaryDir dir;
  const QString path = dir.filePath("picture.png");
  QImage picture(8, 8, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(path));
  VadavuvMarkdownBody body;
  body.resize(400, 100);
  // The file is named once as a file URL and once as a bare path, since either form could lead to
  // the disk.
  for (const QString& name : {QUrl::fromLocalFile(path).toString(), path}) {
    body.setMarkdownText("A ![picture](" + name + ") and $x^2$");
    // Showing and repainting makes the document lay out and draw its images, so a file read at
    // that stage would be noticed too.
    body.show();
    body.repaint();
    // The formula's image still appears, so the picture is missing because it was refused and not
    // because images fail altogether.
    EXPECT_EQ(test::typesetFormulasShown(*body.document()), 1);
    const QVariant loaded = body.document()->resource(QTextDocument::ImageResource, QUrl(name));
    EXPECT_TRUE(loaded.value<QImage>().isNull()) << name.toStdString() << " was read";
  }
}

TEST(MarkdownBody, FormulasBecomeImagesInReadingOrderAndUnknownOnesShowTheirSource) {
  VadavuvMarkdownBody body;
  body.resize(400, 100);
  body.setMarkdownText("Speed $\\frac{d}{t}$ then $\\weird{x}$ and **bold** `code`");
  EXPECT_EQ(test::typesetFormulasShown(*body.document()), 1);
  const QString shown = body.document()->toPlainText();
  // The image stands where the formula was; the unknown one reads as written.
  EXPECT_TRUE(shown.startsWith("Speed ")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("then $\\weird{x}$ and bold code")) << shown.toStdString();
  // The document's own plain text has only a placeholder character where the formula's image
  // stands; the body's plainText puts the formula's source back there.
  EXPECT_EQ(body.plainText(), "Speed $\\frac{d}{t}$ then $\\weird{x}$ and bold code");
  // As tall as its text: more text, more height.
  const int oneLine = body.heightForWidth(400);
  body.setMarkdownText("One\n\nTwo\n\nThree\n\nFour");
  EXPECT_GT(body.heightForWidth(400), oneLine);
  // New text replaces the old entirely, including its formula image.
  EXPECT_EQ(test::typesetFormulasShown(*body.document()), 0);
}

// Shown at the width it was built at, a body keeps its layout; a new width wraps it anew, in
// Latin text and in scripts that need shaping alike.
TEST(MarkdownBody, ANewWidthWrapsTheTextAgainAndTheHeightFollows) {
  const QString latin = QString("Your week had three runs and a long ride, with the tempo holding. ").repeated(6);
  const QString shaped = QString::fromUtf8("आपके सप्ताह में तीन दौड़ें थीं 🏃\u200d♀️ और एक लंबी सवारी। ").repeated(6);
  for (const QString& text : {latin, shaped}) {
    QWidget window;
    window.resize(800, 800);
    // The window owns the body as its child and deletes it at the end of each round.
    auto* body = new VadavuvMarkdownBody(&window);
    body->resize(600, 100);
    body->setMarkdownText(text);
    window.show();
    // The height is read only after pending events have run, since layout and resizing may wait
    // for them.
    QApplication::processEvents();
    const int wide = body->height();
    // The text wraps at the viewport's width, which can be smaller than the widget's.
    EXPECT_EQ(body->document()->textWidth(), body->viewport()->width());
    body->resize(200, body->height());
    QApplication::processEvents();
    EXPECT_EQ(body->document()->textWidth(), body->viewport()->width());
    const int narrow = body->height();
    // At a third of the width the text needs about three times the lines; asking for more than
    // twice leaves room for fixed margins and uneven line ends.
    EXPECT_GT(narrow, wide * 2) << "the text was not wrapped again at the narrower width";
    body->resize(600, body->height());
    QApplication::processEvents();
    // Going back to the first width must give the first height again, so nothing of the narrow
    // layout may remain.
    EXPECT_EQ(body->height(), wide);
    EXPECT_EQ(body->plainText().trimmed(), text.trimmed());
  }
}

}  // namespace
}  // namespace vadavuv::ui
