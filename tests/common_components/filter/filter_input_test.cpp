/*
 * Tests the filter field as a whole: conditions typed as text, chips for the conditions held,
 * suggestions, the visual form and saved filter sets. Each test sets text or sends keys, then
 * compares the input's own list with the lists it passed to the change callback. The fixture
 * supplies suggestion and saved-filter services that the test controls, so late answers, failures
 * and a dismissed dialog can be produced at will.
 */
#include "common_components/filter/filter_input.h"

#include "common_components/filter/filter_editor_visual.h"
#include "common_components/filter/filter_suggestion_panel.h"
#include "common_components/filter/vadavuv_filter_chip.h"
#include "filter_test_support.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <gtest/gtest.h>


#include "support/event_driving.h"

#include <QListWidget>
#include <QPointer>

#include <stdexcept>

namespace vadavuv::ui::components {
namespace {

using C = QueryableItemFilterComparison;

// Reads the values as strings, so it suits conditions whose values are stored as text; a stored
// number such as Json(5) would make get throw.
QStringList texts(const VadavuvFilter& f) {
  QStringList out;
  for (const auto& v : f.values) out << QString::fromStdString(v.get<std::string>());
  return out;
}

// Each entry in `reports` is a complete list of conditions, not a difference, so the number of
// entries counts the changes reported.
class FilterInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1200, 800);
    suggestions = std::make_shared<test_support::FakeValueSuggestions>();
    saved = std::make_shared<test_support::FakeSavedFilters>();
    EditorServices services;
    services.valueSuggestions = suggestions;
    services.savedFilters = saved;
    new EditorServicesScope(&window, services);
    window.show();
  }
  FilterInput* make(std::vector<VadavuvFilter> initial = {}) {
    auto* input = new FilterInput(std::move(initial), [this](const std::vector<VadavuvFilter>& f) { reports.push_back(f); },
                                  &window);
    input->show();
    return input;
  }
  static void type(FilterInput* input, const QString& text) { input->setText(text); }
  static VadavuvIconButton* commit(FilterInput* input) {
    auto* button = input->findChild<VadavuvIconButton*>("filterTextCommit");
    // Throwing ends the one test with a message, where a null pointer would crash the whole run.
    if (!button) throw std::runtime_error("no commit button");
    return button;
  }
  // The suggestion the list tints as highlighted; -1 when none is.
  static int highlightedRow(FilterInput* input) {
    auto* list = input->findChild<QListWidget*>("filterSuggestionList");
    if (!list) throw std::runtime_error("no suggestion list");
    for (int i = 0; i < list->count(); ++i) {
      // An item whose background was not set has the NoBrush style, so a row with another style is
      // the tinted one.
      if (list->item(i)->background().style() != Qt::NoBrush) return i;
    }
    return -1;
  }
  // The key goes to the widget that takes the focus inside the field, so it passes through the
  // same handling as a real key press.
  static void key(FilterInput* input, Qt::Key k) { test_support::pressKey(input->field()->editor()->focusTarget(), k); }

  QWidget window;
  std::shared_ptr<test_support::FakeValueSuggestions> suggestions;
  std::shared_ptr<test_support::FakeSavedFilters> saved;
  std::vector<std::vector<VadavuvFilter>> reports;
};

// The button and Enter follow different rules, hence two flags for each case. "hr > +5" fails the
// grammar, so the button stays hidden, yet Enter adds it as a number. A refused text stays in the
// field, while an accepted one is cleared.
TEST_F(FilterInputTest, CommitButtonFollowsTheGrammarAndEnterAddsConditions) {
  auto* input = make();
  struct Case {
    const char* text;
    bool commitShown;
    bool enterAdds;
  } cases[] = {
      {"training.type = running, cycling", true, true},
      {"hr = 5", true, true},             // one character
      {"hr <= 150", true, true},          // the ordering operators of the visual editor
      {"hr > +5", false, true},           // a number is added by Enter without the grammar
      {"a = x,,y", false, false},
      {"training.type", false, false},
      {"heart rate > 150", false, false},  // a metric with a blank names nothing
      {"d < 31.2.2024", false, false},     // no such date
  };
  std::size_t expected = 0;
  for (const auto& c : cases) {
    type(input, c.text);
    EXPECT_EQ(commit(input)->isVisible(), c.commitShown) << c.text;
    key(input, Qt::Key_Return);
    // Counts up over the whole table, since the same input keeps its conditions from case to case.
    // It ends at 4.
    if (c.enterAdds) ++expected;
    EXPECT_EQ(input->filters().size(), expected) << c.text;
    EXPECT_EQ(reports.size(), expected) << c.text;
    EXPECT_EQ(input->text().isEmpty(), c.enterAdds) << c.text;
    // Clears what a refused case left behind, so the next case starts from an empty field.
    input->setText(QString());
  }
  ASSERT_EQ(input->filters().size(), 4u);
  EXPECT_EQ(input->filters()[0].metric, "training.type");
  EXPECT_EQ(texts(input->filters()[0]), (QStringList{"running", "cycling"}));
  // Index 2 is "hr <= 150" and index 3 is "hr > +5", whose sign is kept in the stored text.
  EXPECT_EQ(input->filters()[2].comparison, C::lessThanOrEqual);
  EXPECT_EQ(texts(input->filters()[3]), QStringList{"+5"});
  EXPECT_EQ(input->chips().size(), 4u);
  EXPECT_EQ(input->chips()[0]->label(), "training.type = (running OR cycling)");
}

TEST_F(FilterInputTest, BlanksInsideValuesAreKept) {
  auto* input = make();
  type(input, "training.name = Morning run ,  Long ride");
  // Commits the text without a key press. Each piece between commas loses its outer blanks, so "
  // Morning run " becomes "Morning run" with the inner blank kept.
  input->selectText();
  ASSERT_EQ(input->filters().size(), 1u);
  EXPECT_EQ(texts(input->filters()[0]), (QStringList{"Morning run", "Long ride"}));
}

TEST_F(FilterInputTest, TheParentsListIsCopiedAndNeverWritten) {
  const std::vector<VadavuvFilter> initial = {{"training.type", C::equal, {Json("running")}, "id-1"}};
  auto copy = initial;
  auto* input = make(copy);
  type(input, "hr > 100");
  key(input, Qt::Key_Return);
  // The input works on its own list; the added condition reaches the parent through the report
  // alone, which holds the old condition followed by the new one.
  EXPECT_EQ(copy, initial);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].size(), 2u);
  EXPECT_EQ(reports[0][0], initial[0]);
}

TEST_F(FilterInputTest, EditingReplacesTheConditionInPlaceKeepingItsId) {
  // The second value is a JSON number rather than a string, which checks how the edit text is
  // rendered.
  auto* input = make({{"a", C::equal, {Json("x")}, "id-a"}, {"b", C::moreThan, {Json(5)}, "id-b"}});
  auto* edit = input->chips()[1]->findChild<VadavuvIconButton*>("filterChipEdit");
  ASSERT_TRUE(edit);
  edit->click();
  EXPECT_EQ(input->text(), "b > 5");  // a stored number renders as its text
  EXPECT_EQ(commit(input)->accessibleName(), "Update filter");
  // The operator and the value both change, so the condition can be matched by its id but not by
  // its content. It must stay at index 1 with "id-b" instead of being added as a third.
  type(input, "b >= 7");
  key(input, Qt::Key_Return);
  ASSERT_EQ(input->filters().size(), 2u);
  EXPECT_EQ(input->filters()[1].id, "id-b");
  EXPECT_EQ(input->filters()[1].comparison, C::moreThanOrEqual);
  EXPECT_EQ(commit(input)->accessibleName(), "Save filter") << "the next condition is a new one";
}

TEST_F(FilterInputTest, RemovingTheEditedChipEndsEditingAfterItsAnimation) {
  auto* input = make({{"a", C::equal, {Json("x")}, "id-a"}});
  input->editFilter(input->filters()[0]);
  input->chips()[0]->removeButton()->click();
  EXPECT_EQ(input->filters().size(), 1u);  // not before the chip has shrunk away
  // Runs the chip's closing animation to its end; the removal and its single report belong to that
  // end and not to the click.
  test::finishAnimations(input);
  EXPECT_TRUE(input->filters().empty());
  // The edited condition no longer exists, so the input must leave edit mode, or the next commit
  // would try to update something that is gone.
  EXPECT_EQ(commit(input)->accessibleName(), "Save filter");
  EXPECT_TRUE(input->text().isEmpty());
  ASSERT_EQ(reports.size(), 1u);
}

TEST_F(FilterInputTest, SuggestsMetricsThenOperatorsThenValues) {
  // The "null" entry and the repeated "running" are both left out of the list offered, and the
  // order of the rest is kept.
  suggestions->values["training.type"] = {"running", "null", "cycling", "running"};
  auto* input = make();
  type(input, "TRAINING.TY");
  EXPECT_TRUE(input->suggestions().contains("training.type"));
  input->chooseSuggestion("training.type");
  // The blank added after the metric moves the suggestions on to the operators, and the one after
  // "=" moves them on to the values.
  EXPECT_EQ(input->text(), "training.type ");
  EXPECT_EQ(input->suggestions(), (QStringList{"=", "!=", "<", ">", "<=", ">="}));
  input->chooseSuggestion("=");
  EXPECT_EQ(input->text(), "training.type = ");
  EXPECT_EQ(input->suggestions(), (QStringList{"running", "cycling"}));
  key(input, Qt::Key_Down);
  key(input, Qt::Key_Down);
  // The first Down goes from no row to row 0 and the second to row 1, which is "cycling".
  EXPECT_EQ(highlightedRow(input), 1);
  key(input, Qt::Key_Return);  // adds the text with the highlighted value
  ASSERT_EQ(input->filters().size(), 1u);
  EXPECT_EQ(texts(input->filters()[0]), QStringList{"cycling"});
}

TEST_F(FilterInputTest, ArrowUpFromNoneGoesToTheLastButOneAndEnterCompletesAMetric) {
  auto* input = make();
  // "abc" need not be a known metric: a name followed by a blank is enough for the six operators
  // to be offered.
  type(input, "abc ");
  ASSERT_EQ(input->suggestions().size(), 6);
  key(input, Qt::Key_Up);
  // Row 4 of =, !=, <, >, <=, >= is "<=", one short of the last. The visual editor differs here,
  // since its Up goes to the last row.
  EXPECT_EQ(highlightedRow(input), 4);
  key(input, Qt::Key_Return);
  EXPECT_EQ(input->text(), "abc <= ");
  // Enter on an operator completes the text and adds nothing, as the condition has no value yet.
  EXPECT_TRUE(input->filters().empty());
}

TEST_F(FilterInputTest, ALateValueAnswerForAnOlderTextIsDropped) {
  suggestions->deferred = true;
  suggestions->values["a"] = {"old"};
  suggestions->values["b"] = {"new"};
  auto* input = make();
  type(input, "a = ");
  type(input, "b = ");
  // Both requests are answered now, in the order they were made. The answer for "a" finds the text
  // changed to "b = " and must not stay in the list.
  suggestions->release();
  EXPECT_EQ(input->suggestions(), QStringList{"new"});
  // The suggestion source reads this flag when it is asked, not when it answers, so it has to be
  // set before the text changes.
  suggestions->fail = true;
  type(input, "c = ");
  suggestions->release();
  EXPECT_TRUE(input->suggestions().isEmpty());
}

TEST_F(FilterInputTest, VisualModeAddsAndUpdatesConditions) {
  auto* input = make({{"training.distance", C::moreThan, {Json("5")}, "id-d"}});
  input->switchMode();
  test::processPendingEvents();
  // A QPointer turns null if the form is deleted, which lets the last check accept a form that was
  // deleted as well as one that was hidden.
  QPointer<FilterEditorVisual> visual = test::namedChild<FilterEditorVisual>(input, "filterEditorVisual");
  ASSERT_NE(visual, nullptr);
  EXPECT_TRUE(visual->isVisible());
  EXPECT_FALSE(input->findChild<QWidget*>("filterField")->isVisible()) << "the text field gives way to the form";
  // In visual mode the condition is loaded into the form instead of the text field.
  input->editFilter(input->filters()[0]);
  ASSERT_TRUE(visual->selectedMetric());
  EXPECT_EQ(visual->valueText(), "5");
  visual->findChild<VadavuvDenseTextField*>("filterValue")->setText("7");
  visual->validateAndCreateFilter();
  ASSERT_EQ(input->filters().size(), 1u);
  // The commit from the form takes the same path as an edit in text: one condition, same id, new
  // value.
  EXPECT_EQ(input->filters()[0].id, "id-d");
  EXPECT_EQ(texts(input->filters()[0]), QStringList{"7"});
  EXPECT_FALSE(visual->selectedMetric());  // the form is cleared for a new one
  input->switchMode();
  EXPECT_TRUE(input->findChild<QWidget*>("filterField")->isVisible());
  EXPECT_TRUE(!visual || !visual->isVisible()) << "the form goes";
}

TEST_F(FilterInputTest, SavedFilterSetsAreSavedAndAppendedOnce) {
  auto* input = make({{"a", C::equal, {Json("x")}, "id-a"}});
  input->saveCurrentFilterAsSavedFilter();
  ASSERT_EQ(saved->saved.size(), 1u);
  EXPECT_EQ(saved->saved[0], input->filters());
  // Saving does not change the conditions, so the parent hears nothing.
  EXPECT_TRUE(reports.empty());
  saved->chosen = std::vector<VadavuvFilter>{{"b", C::notEqual, {Json("y")}, "id-b"}, {"a", C::equal, {Json("x")}, "id-a"}};
  input->showSavedFilters();
  // The chosen set holds two conditions, but "id-a" is already in the list, so just "id-b" is
  // appended.
  ASSERT_EQ(input->filters().size(), 2u);
  EXPECT_EQ(input->filters()[1].id, "id-b");
  input->showSavedFilters();  // the same set again adds nothing twice
  EXPECT_EQ(input->filters().size(), 2u);
  saved->chosen.reset();
  // Taken just before the call, so the check does not depend on whether the repeated set above was
  // reported.
  const auto before = reports.size();
  input->showSavedFilters();
  EXPECT_EQ(reports.size(), before);  // dismissed: no change
}

}  // namespace
}  // namespace vadavuv::ui::components
