/*
 * Drives a tag field through expanding, typing, choosing a suggestion, submitting and cancelling.
 * The fixture passes in a callback that collects submitted names and a source that searches its
 * own tag list, so the tests control what is offered and see what is sent. Enter submits at once,
 * while a chosen suggestion is submitted by a timer that the test fires by hand.
 */
#include "common_components/input/tag_input_field/tag_input_field.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "support/drawn_icon.h"
#include "support/event_driving.h"

namespace vadavuv::ui::components {
namespace {

using test::finishAnimations;
using test::fireTimers;

// Sends the key straight to the edit, so the test does not depend on which widget has the focus.
void pressEnter(QLineEdit* edit) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(edit, &press);
}

class TagInputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(800, 600);
    field = new TagInputField([this](const QString& t) { submitted << t; }, 120, std::nullopt, &window);
    field->setSuggestionSource([this](const QString& text) {
      std::vector<TagSuggestion> out;
      for (const auto& t : tags) {
        // Empty text matches every tag here, so when the panel stays hidden for empty text, that
        // is the field's decision and not the source's.
        if (text.isEmpty() || t.displayName().contains(text, Qt::CaseInsensitive)) out.push_back(t);
      }
      return out;
    });
    window.show();
  }
  // The suggestions stand over the window, not inside the field.
  bool panelShown() const {
    // Searched from window, because the panel is not a child of the field. A panel that is not
    // found counts as not shown.
    auto* panel = test::namedChild<QWidget>(&window, "tagSuggestionPanel");
    return panel && panel->isVisible();
  }
  QWidget window;
  TagInputField* field = nullptr;
  QStringList submitted;
  // The first tag has an empty first string, so its display name falls back to "interval"; the
  // second shows "Long run" and not "long".
  std::vector<TagSuggestion> tags = {{"", "interval", QColor(Qt::red)}, {"Long run", "long", QColor(Qt::blue)}};
};

TEST_F(TagInputFieldTest, EnterSubmitsTrimmedNameOnceAndCollapses) {
  EXPECT_EQ(test::drawnIcon(*field->addButton()), LucideIcon::plus);
  field->expand();
  EXPECT_TRUE(field->isExpanded());
  field->textField()->setText("  tempo  ");
  pressEnter(field->textField());
  EXPECT_EQ(submitted, QStringList{"tempo"});
  EXPECT_FALSE(field->isExpanded());
  EXPECT_TRUE(field->textField()->text().isEmpty());
}

TEST_F(TagInputFieldTest, SpacesOnlyKeepsTheFieldOpen) {
  field->expand();
  field->textField()->setText("   ");
  pressEnter(field->textField());
  EXPECT_TRUE(submitted.isEmpty());
  EXPECT_TRUE(field->isExpanded());
}

TEST_F(TagInputFieldTest, SuggestionsFollowTheTextAndSubmitOnChoice) {
  field->expand();
  field->textField()->setText("LONG");
  ASSERT_TRUE(panelShown());
  ASSERT_EQ(field->suggestions().size(), 1u);
  EXPECT_EQ(field->suggestions()[0].displayName(), "Long run");
  field->textField()->setText("zzz");
  EXPECT_FALSE(panelShown());
  field->textField()->setText("");
  EXPECT_FALSE(panelShown());  // empty text hides even though all match
  field->textField()->setText("int");
  ASSERT_TRUE(panelShown());
  field->selectSuggestion("interval");
  EXPECT_TRUE(submitted.isEmpty());  // a moment later, once the panel is gone
  EXPECT_FALSE(panelShown());
  fireTimers(field);
  EXPECT_EQ(submitted, QStringList{"interval"});
  EXPECT_FALSE(field->isExpanded());
}

TEST_F(TagInputFieldTest, NewNameWithoutMatchIsStillSubmitted) {
  field->expand();
  field->textField()->setText("brand new");
  EXPECT_FALSE(panelShown());
  pressEnter(field->textField());
  EXPECT_EQ(submitted, QStringList{"brand new"});
}

TEST_F(TagInputFieldTest, CancelDiscardsText) {
  field->expand();
  field->textField()->setText("abc");
  field->cancelButton()->click();
  EXPECT_FALSE(field->isExpanded());
  EXPECT_TRUE(submitted.isEmpty());
  // Expanding again shows that the text was really cleared and not just hidden with the field.
  field->expand();
  EXPECT_TRUE(field->textField()->text().isEmpty());
}

TEST_F(TagInputFieldTest, WidensToExpandedWidthAndFitsNarrowParents) {
  field->expand();
  EXPECT_LT(field->textField()->width(), 120);  // still widening
  finishAnimations(field);
  EXPECT_EQ(field->textField()->width(), 120);
  field->collapse();
  finishAnimations(field);
  EXPECT_EQ(field->textField()->maximumWidth(), 0);
  // Without a parent width there is no limit. Otherwise 58 px are set aside, 100 - 58 = 42, and
  // with true another 24, which leaves 18. For a width of 30 the result would be negative, so it
  // stops at 0.
  EXPECT_EQ(TagInputField::availableWidth(std::nullopt, false), std::nullopt);
  EXPECT_EQ(TagInputField::availableWidth(100, false), 42);
  EXPECT_EQ(TagInputField::availableWidth(100, true), 18);
  EXPECT_EQ(TagInputField::availableWidth(30, false), 0);
}

}  // namespace
}  // namespace vadavuv::ui::components
