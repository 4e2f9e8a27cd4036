/*
 * Drives the JSON tree and the help page as a user would: the widgets are built and clicked, and
 * the cases read back visible labels, the arrows' accessible names and the clipboard. Two helpers
 * find labels and arrows by what they show, so the cases need little of the widgets' insides. In
 * the tree cases a click is followed by processEvents, so that the rebuilt rows are there before
 * they are counted.
 */
#include "features/custom_scripting/screens/custom_script_json_result_widget.h"
#include "features/custom_scripting/screens/custom_script_text_field.h"
#include "features/custom_scripting/screens/custom_vadavuv_script_help_widget.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vadavuv::custom_scripting {
namespace {

// Visibility is asked relative to root, so this also works for a tree that was never shown on
// screen.
QStringList shownTexts(QWidget* root) {
  QStringList texts;
  for (QLabel* label : root->findChildren<QLabel*>())
    if (label->isVisibleTo(root)) texts << label->text();
  return texts;
}

// Matches the end of the accessible name after a space, so "3" finds "Collapse 3" but not one
// ending in 13. The root has an empty key and so a name that ends in the space. nth counts visible
// matches from 0; with too few the result is null.
QToolButton* arrowFor(JsonTreeWidget& tree, const QString& key, int nth = 0) {
  int seen = 0;
  for (QToolButton* b : tree.findChildren<QToolButton*>())
    if (b->isVisibleTo(&tree) && b->accessibleName().endsWith(QLatin1Char(' ') + key) && seen++ == nth) return b;
  return nullptr;
}

TEST(JsonTreeWidget, StartsCollapsedAndOpensTheSameKeyInEveryItemOfAList) {
  Json days = Json::array();
  for (int i = 0; i < 30; ++i) days.push_back(Json{{"date", "2024-03-01"}, {"laps", Json::array({1, 2})}});
  JsonTreeWidget tree(days, "Script Result");
  tree.resize(400, 600);
  tree.show();
  EXPECT_TRUE(shownTexts(&tree).contains("Array (30)"));
  EXPECT_FALSE(shownTexts(&tree).contains("0: "));

  QToolButton* root = arrowFor(tree, "");
  ASSERT_TRUE(root);
  QTest::mouseClick(root, Qt::LeftButton);
  QApplication::processEvents();
  const QStringList opened = shownTexts(&tree);
  EXPECT_TRUE(opened.contains("0: ") && opened.contains("29: "));
  EXPECT_EQ(opened.count("Object (2)"), 30);

  // Items have keys of their own; a field of theirs shares one key at one depth.
  for (const char* item : {"3", "5"}) {
    QToolButton* arrow = arrowFor(tree, item);
    ASSERT_TRUE(arrow) << item;
    QTest::mouseClick(arrow, Qt::LeftButton);
    QApplication::processEvents();
  }
  EXPECT_FALSE(tree.isExpanded(JsonTreeWidget::nodePath("7", 1)));
  EXPECT_EQ(shownTexts(&tree).count("Array (2)"), 2);
  QToolButton* laps = arrowFor(tree, "laps");
  ASSERT_TRUE(laps);
  QTest::mouseClick(laps, Qt::LeftButton);
  QApplication::processEvents();
  // The path is key and depth without the item's index, so one click on laps opens it in both
  // opened items, 3 and 5. The items themselves sit at depth 1 under their own index, which is why
  // 7 stayed closed.
  EXPECT_TRUE(tree.isExpanded("laps_2"));
  int openLaps = 0;
  for (QToolButton* b : tree.findChildren<QToolButton*>())
    if (b->isVisibleTo(&tree) && b->accessibleName() == "Collapse laps") ++openLaps;
  EXPECT_EQ(openLaps, 2);
}

TEST(JsonTreeWidget, LeavesReadAsTheirKindAndHugeListsStayBounded) {
  const struct {
    Json value;
    const char* text;
  } cases[] = {{Json(), "null"}, {Json(true), "true"}, {Json(false), "false"}, {Json(42), "42"},
               {Json(0.5), "0.5"}, {Json("run"), "\"run\""}};
  for (const auto& c : cases) {
    JsonTreeWidget tree(Json{{"v", c.value}}, "Script Result");
    tree.resize(400, 200);
    // "_0" is the root: an empty key at depth 0.
    tree.setExpanded("_0", true);
    tree.show();
    QApplication::processEvents();
    EXPECT_TRUE(shownTexts(&tree).contains("v: ")) << c.text;
    bool found = false;
    for (QLabel* label : tree.findChildren<QLabel*>())
      if (label->isVisibleTo(&tree) && label->text() == c.text) found = true;
    EXPECT_TRUE(found) << c.text;
  }

  Json many = Json::array();
  for (int i = 0; i < 5000; ++i) many.push_back(i);
  JsonTreeWidget tree(many, "Script Result");
  tree.setExpanded("_0", true);
  EXPECT_TRUE(shownTexts(&tree).contains(QStringLiteral("… %1 more").arg(5000 - JsonTreeWidget::kMaxChildren)));
  QApplication::processEvents();  // the collapsed rows go
  // Hidden labels are counted as well, so this bounds the widgets that exist and not just the rows
  // in view.
  EXPECT_LE(tree.findChildren<QLabel*>().size(), 2 * JsonTreeWidget::kMaxChildren + 10);  // a key and a value a row
}

TEST(ScriptHelp, EveryExampleIsACodeBlockWhoseButtonCopiesIt) {
  const auto blocks = splitHelpMarkdown("# T\n\ntext\n```lua\nfunction a()\n  return 1\nend\n```\nmore\n```\nunclosed");
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_FALSE(blocks[0].code);
  EXPECT_EQ(blocks[1].text, "function a()\n  return 1\nend");
  EXPECT_TRUE(blocks[1].code);
  EXPECT_EQ(blocks[2].text, "more");
  // A fence that is never closed still makes a code block of the rest of the text.
  EXPECT_TRUE(blocks[3].code);

  CustomVadavuvScriptHelpWidget help;
  help.resize(700, 900);
  help.show();
  const auto codeBlocks = help.findChildren<CustomCodeBlock*>();
  ASSERT_GE(codeBlocks.size(), 3);
  const auto tss = std::find_if(codeBlocks.begin(), codeBlocks.end(),
                                [](CustomCodeBlock* b) { return b->code().startsWith("function hr_tss"); });
  ASSERT_NE(tss, codeBlocks.end());
  auto* copy = (*tss)->findChild<ui::VadavuvIconButton*>();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->toolTip(), "Copy code");
  // Emptied first, so that text left from an earlier copy cannot pass for this one.
  QApplication::clipboard()->clear();
  QTest::mouseClick(copy, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), (*tss)->code());
}

}  // namespace
}  // namespace vadavuv::custom_scripting
