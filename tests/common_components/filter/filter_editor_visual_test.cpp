/*
 * Drives the form that builds one filter condition from a metric, a comparison and a value,
 * through its public methods, its named child widgets and key presses. The fixture hosts each
 * editor in a shown window whose services answer suggestion requests from a table, and collects
 * the committed conditions in a list. Tests choose the metric first, because that choice resets
 * the comparison and the value. They then read back the error text, the suggestion rows and the
 * committed conditions.
 */
#include "common_components/filter/filter_editor_visual.h"

#include "common_components/filter/filter_suggestion_panel.h"
#include "core/canonical_metrics.h"
#include "filter_test_support.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <stdexcept>
#include <string>


namespace vadavuv::ui::components {
namespace {

using C = QueryableItemFilterComparison;

// An unknown key records a test failure and returns an empty metric, so the test runs on and
// reports the key by name.
VadavuvQueryableMetric catalogue(const QString& key) {
  for (const auto& m : core::canonicalMetrics())
    if (m.variable == key) return m;
  ADD_FAILURE() << key.toStdString();
  return {};
}

// The editor's child by its name; a missing one fails the test rather than crashing it.
template <class T>
T* named(QWidget* editor, const char* name) {
  auto* child = editor->findChild<T*>(name);
  if (!child) throw std::runtime_error(std::string("no child named ") + name);
  return child;
}

// The value field's text set as the user's typing sets it.
void typeValue(QWidget* editor, const QString& text) { named<VadavuvDenseTextField>(editor, "filterValue")->setText(text); }

// The suggestion rows the list under the field holds.
int shownRows(QWidget* editor) { return named<QListWidget>(editor, "filterSuggestionList")->count(); }

// The suggestion source is shared between the fixture and the editor services, so a test can
// change its table or flags after SetUp and the next request sees the change.
class FilterEditorVisualTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(1200, 800);
    suggestions = std::make_shared<test_support::FakeValueSuggestions>();
    EditorServices services;
    services.valueSuggestions = suggestions;
    // The window is passed as the parent here and is also the parent of each editor from make(),
    // so the scope is in place before the first editor is built.
    new EditorServicesScope(&window, services);
    window.show();
  }
  // Without a filter the editor opens for a new condition; with one it opens filled in for
  // editing. Each commit is appended to `created`.
  FilterEditorVisual* make(std::optional<VadavuvFilter> filter = std::nullopt) {
    auto* editor = new FilterEditorVisual([this](const VadavuvFilter& f) { created.push_back(f); }, std::move(filter),
                                          900, &window);
    // Qt does not show a child that is added to a window already on screen, and the isVisible()
    // checks on its buttons would fail without this call.
    editor->show();
    return editor;
  }
  QWidget window;
  std::shared_ptr<test_support::FakeValueSuggestions> suggestions;
  std::vector<VadavuvFilter> created;
};

TEST_F(FilterEditorVisualTest, ANewEditorStartsEmptyWithTheComparisonDisabled) {
  auto* editor = make();
  EXPECT_FALSE(editor->selectedMetric());
  EXPECT_EQ(named<VadavuvDropdownButton>(editor, "filterComparison")->shownText(), ">");
  EXPECT_FALSE(named<VadavuvDropdownButton>(editor, "filterComparison")->enabledInput());
  EXPECT_FALSE(named<VadavuvIconButton>(editor, "filterCommit")->isVisible());
  named<VadavuvDropdownButton>(editor, "filterComparison")->choose(2);  // ignored without a metric
  // The disabled dropdown ignores the choice, so the comparison keeps its starting value, shown as
  // ">".
  EXPECT_EQ(editor->comparison(), C::moreThan);
}

// Ordering comparisons take a decimal number or a day.month.year date that exists. "29.2.2024"
// passes as a leap day, "31.2.2024" has the right shape but no such day, and the year-first form
// is refused. Blank text gets its own message.
TEST_F(FilterEditorVisualTest, ValidatesOrderingValuesAsNumbersOrRealDates) {
  auto* editor = make();
  editor->handleMetricSelected(catalogue("training.start_time"));
  struct Case {
    const char* text;
    const char* error;  // empty: committed
  } cases[] = {
      {"1.2.2024", ""},
      {"1e3", ""},
      {"-12.5", ""},
      {"29.2.2024", ""},
      {"2024-02-01", "Value must be a number or date"},
      {"31.2.2024", "Value must be a number or date"},  // no such date
      {"running", "Value must be a number or date"},
      {"   ", "Value is required"},
  };
  for (const auto& c : cases) {
    created.clear();
    // Set again in each round, since a commit clears the form and choosing the metric puts the
    // comparison back to moreThan. A refused value leaves the metric chosen, so only the committed
    // cases choose it again below.
    editor->handleComparisonSelected(C::lessThanOrEqual);
    typeValue(editor, c.text);
    editor->validateAndCreateFilter();
    EXPECT_EQ(editor->errorText(), c.error) << c.text;
    EXPECT_EQ(created.size(), QString(c.error).isEmpty() ? 1u : 0u) << c.text;
    if (!created.empty()) {
      EXPECT_EQ(created[0].comparison, C::lessThanOrEqual);
      EXPECT_EQ(created[0].metric, "training.start_time");
      // A new condition clears the form; choose the metric again for the next case.
      editor->handleMetricSelected(catalogue("training.start_time"));
    }
  }
}

TEST_F(FilterEditorVisualTest, ListComparisonsSplitAtCommasAndKeepBlanksInside) {
  auto* editor = make();
  editor->handleMetricSelected(catalogue("training.type"));
  editor->handleComparisonSelected(C::equal);
  // Splitting this at the commas leaves nothing but blank pieces, which do not count as values, so
  // the error is about having none.
  typeValue(editor, " , ,");
  editor->validateAndCreateFilter();
  EXPECT_EQ(editor->errorText(), "At least one value is required");
  EXPECT_FALSE(named<VadavuvIconButton>(editor, "filterCommit")->isVisible());
  typeValue(editor, "Morning run, cycling,");
  EXPECT_TRUE(editor->errorText().isEmpty());  // typing clears the error
  EXPECT_TRUE(named<VadavuvIconButton>(editor, "filterCommit")->isVisible());
  editor->validateAndCreateFilter();
  ASSERT_EQ(created.size(), 1u);
  // The comma at the end adds no third value, and the blank inside "Morning run" does not split
  // it.
  ASSERT_EQ(created[0].values.size(), 2u);
  EXPECT_EQ(created[0].values[0], Json("Morning run"));
  // A new condition was given no id by the test, so the editor must supply one.
  EXPECT_FALSE(created[0].id.isEmpty());
}

// A comparison or value chosen for one metric may make no sense for the next, so both go back to
// their defaults: moreThan and an empty text.
TEST_F(FilterEditorVisualTest, ChoosingAMetricResetsComparisonAndValue) {
  auto* editor = make();
  editor->handleMetricSelected(catalogue("training.type"));
  editor->handleComparisonSelected(C::equal);
  typeValue(editor, "running");
  editor->handleMetricSelected(catalogue("training.distance"));
  EXPECT_EQ(editor->comparison(), C::moreThan);
  EXPECT_TRUE(editor->valueText().isEmpty());
}

TEST_F(FilterEditorVisualTest, SuggestionsPageByFiftyFilterAndAppendForLists) {
  QStringList many;
  // Padding to three digits gives Value000 to Value119, which makes the prefix count further down
  // exact.
  for (int i = 0; i < 120; ++i) many << QString("Value%1").arg(i, 3, 10, QChar('0'));
  many << "Value000";  // a duplicate is dropped
  suggestions->values["training.type"] = many;
  auto* editor = make();
  editor->handleMetricSelected(catalogue("training.type"));
  EXPECT_EQ(shownRows(editor), 50);
  EXPECT_TRUE(editor->moreAvailable());
  EXPECT_TRUE(named<VadavuvTextButton>(editor, "loadMoreSuggestions")->isVisible());
  editor->loadMoreSuggestions();
  EXPECT_EQ(shownRows(editor), 100);
  editor->loadMoreSuggestions();
  EXPECT_EQ(shownRows(editor), 120) << "121 values, one of them twice";
  EXPECT_FALSE(editor->moreAvailable());
  EXPECT_FALSE(named<VadavuvTextButton>(editor, "loadMoreSuggestions")->isVisible());

  typeValue(editor, "VALUE11");  // case-insensitive, back to the first page
  // "VALUE11" matches Value110 to Value119, ten rows, which fit on one page.
  EXPECT_EQ(shownRows(editor), 10);
  test_support::pressKey(editor->valueField()->editor()->focusTarget(), Qt::Key_Up);
  // Up with nothing highlighted goes to the last row, index 9 of ten.
  EXPECT_EQ(editor->highlighted(), 9);
  // With a row highlighted, Return takes the suggestion into the field and commits nothing, so
  // `created` stays empty.
  test_support::pressKey(editor->valueField()->editor()->focusTarget(), Qt::Key_Return);
  EXPECT_EQ(editor->valueText(), "Value119");  // ">" replaces the text
  EXPECT_TRUE(created.empty());

  editor->handleComparisonSelected(C::equal);
  typeValue(editor, "running");
  // With a list comparison the suggestion is added after the existing value with ", ", where an
  // ordering comparison would have replaced the text.
  editor->selectSuggestion("cycling");
  EXPECT_EQ(editor->valueText(), "running, cycling");
}

TEST_F(FilterEditorVisualTest, AFailedOrLateLookupLeavesNoSuggestionsAndNoCrash) {
  suggestions->fail = true;
  auto* editor = make();
  editor->handleMetricSelected(catalogue("training.type"));
  // A failed lookup must still end the loading state, or the editor would wait for an answer that
  // has already come.
  EXPECT_FALSE(editor->isLoading());
  EXPECT_EQ(shownRows(editor), 0);

  suggestions->fail = false;
  suggestions->deferred = true;
  suggestions->values["training.type"] = {"running"};
  editor->handleMetricSelected(catalogue("training.type"));
  EXPECT_TRUE(editor->isLoading());
  // The answer is still waiting when the editor goes. The suggestion source keeps its context in a
  // QPointer and skips the callback once that object is destroyed.
  delete editor;
  suggestions->release();  // the answer for a closed editor is dropped
}

TEST_F(FilterEditorVisualTest, EditsAConditionAndFollowsTheParentsNextCondition) {
  const VadavuvFilter edited{"training.type", C::notEqual, {Json("running"), Json("walking")}, "id-1"};
  auto* editor = make(edited);
  ASSERT_TRUE(editor->selectedMetric());
  EXPECT_EQ(editor->valueText(), "running, walking");
  typeValue(editor, "running");
  editor->validateAndCreateFilter();
  ASSERT_EQ(created.size(), 1u);
  // An edited condition keeps its id, which lets the parent find the one to replace.
  EXPECT_EQ(created[0].id, "id-1");
  EXPECT_EQ(editor->valueText(), "running");  // the form stays until the parent passes none
  // The passed condition still holds "running, walking", yet the field keeps the typed "running".
  // A parent that passes the same condition again therefore does not wipe out what the user has
  // typed.
  editor->setFilter(edited);                  // same id: nothing changes
  EXPECT_EQ(editor->valueText(), "running");
  editor->setFilter(std::nullopt);
  EXPECT_FALSE(editor->selectedMetric());
  // A condition on a metric the catalogue lacks opens without a metric and cannot be committed.
  editor->setFilter(VadavuvFilter{"tags", C::equal, {Json("long")}, "id-2"});
  EXPECT_FALSE(editor->selectedMetric());
  EXPECT_EQ(editor->valueText(), "long");
  editor->validateAndCreateFilter();
  // The one entry is the earlier commit; the attempt without a metric added nothing.
  EXPECT_EQ(created.size(), 1u);
}

}  // namespace
}  // namespace vadavuv::ui::components
