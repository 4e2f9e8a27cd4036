/*
 * Drives the limit editor through its public calls and child widgets, and checks each list of
 * limits it reports. The fixture plays the owner: its callback records a reported list and hands
 * it straight back with setLimits, so a test sees both the report and the refilled editor. Colour
 * picks come from a scripted picker, pending timers are fired by hand and dialogs are worked from
 * an open hook, so no test waits for a user or for the real pause. The last tests cover the text
 * form of a limit's value, with the point and with the Finnish comma.
 */
#include "common_components/graph/graph_limit_widget/graph_limit_widget.h"

#include "common_components/editor_services/editor_services.h"
#include "common_components/graph/graph_limit_widget/debouncer.h"
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QLabel>
#include <QTimer>
#include <QUuid>

#include "support/event_driving.h"

namespace vadavuv::ui::components {
namespace {

// Picks the colours it is given, then saves or cancels.
class ScriptedColorPicker : public ColorPickerLayer {
 public:
  std::vector<QColor> picks;
  bool save = true;
  int opened = 0;
  std::optional<QColor> pickColor(QWidget*, const QColor&, std::function<void(const QColor&)> onPicked) override {
    ++opened;
    // Picks are passed on before the outcome is known, so a cancelled dialog has still called
    // onPicked for each of them.
    for (const auto& c : picks) onPicked(c);
    if (!save || picks.empty()) return std::nullopt;
    return picks.back();
  }
};

class GraphLimitEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests of the phone form narrow this to 700 before they build an editor.
    window.resize(1200, 800);
    picker = std::make_shared<ScriptedColorPicker>();
    EditorServices services;
    services.colorPicker = picker;
    // Through this scope the editors, which are children of the window, reach the scripted picker.
    // The fixture keeps its own pointer to it, so a test can still change picks and save
    // afterwards.
    new EditorServicesScope(&window, services);
    window.show();
  }
  GraphLimitEditor* make(std::vector<GraphLimit> limits) {
    auto* editor = new GraphLimitEditor(std::move(limits), [this](const std::vector<GraphLimit>& l) {
      reports.push_back(l);
      current->setLimits(l);  // the owner stores the list and passes it back
    }, &window);
    current = editor;
    editor->show();
    return editor;
  }
  QWidget window;
  std::shared_ptr<ScriptedColorPicker> picker;
  std::vector<std::vector<GraphLimit>> reports;
  // Target of the hand-back in the report callback. make() can fill it only once the constructor
  // has returned, so the callback relies on no report coming during construction.
  GraphLimitEditor* current = nullptr;
};

// The ids differ so that the order of a reported list can be read from them.
const GraphLimit kLimitA{"a", 10, 0xFFFF0000, LimitType::moreThan};
const GraphLimit kLimitB{"b", 20, 0xFF00FF00, LimitType::lessThan};
const GraphLimit kLimitC{"c", 30, 0xFF0000FF, LimitType::moreThan};

TEST_F(GraphLimitEditorTest, AddingReadsTheNumberAndResetsTheEntry) {
  auto* editor = make({});
  editor->addLimit();
  auto* entry = editor->findChild<VadavuvDenseTextField*>("newLimitValue");
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->hasError()) << "an empty entry turns the outline red";
  EXPECT_TRUE(reports.empty());
  editor->setNewValueText("1");
  EXPECT_FALSE(entry->hasError());  // typing clears the error
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"12.5", 12.5}, {" 7 ", 7.0}, {"-1e2", -100.0}, {"abc", std::nullopt}, {"1,5", std::nullopt}, {"-", std::nullopt}};
  for (const auto& c : cases) {
    // Taken anew for each case, since an accepted text adds a report: three of the six do.
    const auto before = reports.size();
    editor->setNewValueText(c.text);
    editor->addLimit();
    if (!c.value) {
      EXPECT_EQ(reports.size(), before) << c.text;
      EXPECT_EQ(editor->newValueText(), c.text);  // refused text stays
      continue;
    }
    ASSERT_EQ(reports.size(), before + 1) << c.text;
    EXPECT_DOUBLE_EQ(reports.back().back().value, *c.value);
    EXPECT_TRUE(editor->newValueText().isEmpty());
  }
  const auto& first = reports.front().front();
  EXPECT_EQ(first.type, LimitType::lessThan);
  // As rgba() this is 0xFF448AFF, fully opaque.
  EXPECT_EQ(first.color, QColor(68, 138, 255).rgba());
  EXPECT_EQ(QUuid::fromString(first.id).version(), QUuid::Random);
  // reports[1] is the list after " 7 " was added, so its last limit is the second one made.
  EXPECT_EQ(reports[1].back().color, 0xFF000000u);  // later entries start black
}

TEST_F(GraphLimitEditorTest, ValueEditsAreDebouncedAndStopWithTheEditor) {
  auto* editor = make({kLimitA, kLimitB});
  // Three edits within one pause: each replaces the one before, and only 150 is reported.
  editor->valueField(0)->setText("1");
  editor->valueField(0)->setText("15");
  editor->valueField(0)->setText("150");
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(editor->debouncer()->timer()->interval(), 500);
  test::fireTimers(editor->debouncer());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_DOUBLE_EQ(reports[0][0].value, 150);
  EXPECT_EQ(reports[0][0].id, "a");
  EXPECT_EQ(editor->valueField(0)->text(), "150.0");  // refilled in the stored form

  editor->valueField(1)->setText("x");  // not a number: nothing
  test::fireTimers(editor->debouncer());
  EXPECT_EQ(reports.size(), 1u);

  editor->valueField(1)->setText("99");
  // The timer must still be running here, or the check after the delete would prove nothing.
  auto* timer = editor->debouncer()->timer();
  EXPECT_TRUE(timer->isActive());
  delete editor;  // a pending change goes with the editor
  // The editor is gone, so the pointer would dangle.
  current = nullptr;
  test::processPendingEvents();
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(GraphLimitEditorTest, TypeAndRemoveReportAtOnce) {
  auto* editor = make({kLimitA});
  // No timer is fired in this test: a type change or a removal that waited for the pause would
  // fail the size checks.
  editor->updateLimitType(0, LimitType::lessThan);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0][0].type, LimitType::lessThan);
  EXPECT_EQ(reports[0][0].id, "a");
  editor->removeLimit(0);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[1].empty());
}

TEST_F(GraphLimitEditorTest, ASavedColourMovesTheLimitToTheEndAndCancelChangesNothing) {
  auto* editor = make({kLimitA, kLimitB, kLimitC});
  picker->picks = {QColor(1, 2, 3)};
  picker->save = false;
  editor->pickLimitColor(0);
  EXPECT_TRUE(reports.empty());
  picker->save = true;
  editor->pickLimitColor(0);
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_EQ(reports[0].size(), 3u);
  // The list a, b, c has become b, c, a: the recoloured limit is taken out and appended, with its
  // id and value kept.
  EXPECT_EQ(reports[0][0].id, "b");
  EXPECT_EQ(reports[0][2].id, "a");
  EXPECT_EQ(reports[0][2].color, QColor(1, 2, 3).rgba());
  EXPECT_DOUBLE_EQ(reports[0][2].value, 10);

  // Two limits without ids: recolouring one keeps the other.
  const GraphLimit first{"", 1, 0xFF000000, LimitType::moreThan};
  const GraphLimit second{"", 2, 0xFF000000, LimitType::moreThan};
  editor->setLimits({first, second});
  reports.clear();
  // Finding the limit by its empty id would take out both and append one. Two entries, 1 before 2,
  // show that only the chosen one was replaced.
  editor->pickLimitColor(1);
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_EQ(reports[0].size(), 2u);
  EXPECT_DOUBLE_EQ(reports[0][0].value, 1);
  EXPECT_DOUBLE_EQ(reports[0][1].value, 2);

  // The entry's colour follows each pick, saved or not.
  picker->picks = {QColor(9, 9, 9)};
  picker->save = false;
  editor->pickNewLimitColor();
  editor->setNewValueText("5");
  editor->addLimit();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().back().color, QColor(9, 9, 9).rgba()) << "the next limit takes the picked colour";
}

TEST_F(GraphLimitEditorTest, PhoneSizedWindowsShowACountingButton) {
  window.resize(700, 800);
  test::processPendingEvents();
  auto* editor = make({kLimitA, kLimitB});
  ASSERT_TRUE(editor->isPhoneForm());
  // Looked up at each use, so a button replaced by setLimits would still be found.
  const auto button = [&] { return editor->findChild<VadavuvOutlinedIconButton*>("extraVisualizationsButton"); };
  ASSERT_TRUE(button());
  EXPECT_EQ(button()->text(), "Extra visualizations (2)");
  editor->setLimits({});
  EXPECT_EQ(button()->text(), "Extra visualizations (0)");
}

// Skips labels hidden within root, such as those of rows that a rebuild has replaced. The texts
// come in findChildren order, which the expected lists rely on.
QStringList labelTexts(QWidget* root, const char* name) {
  QStringList out;
  for (auto* label : root->findChildren<QLabel*>(name))
    if (label->isVisibleTo(root)) out << label->text();
  return out;
}

TEST_F(GraphLimitEditorTest, ThePhoneSheetAddsListsEditsAndRemoves) {
  window.resize(700, 800);
  test::processPendingEvents();
  auto* editor = make({kLimitA, kLimitB});
  ASSERT_TRUE(editor->isPhoneForm());
  int sheets = 0;
  int edits = 0;
  // Called for each dialog as it opens. The sheet's call is still running when the edit dialog
  // opens, so the hook is entered a second time from inside itself.
  VadavuvDialog::setOpenHookForTesting([&](QDialog* d) {
    auto* dialog = static_cast<VadavuvDialog*>(d);
    if (dialog->content() && dialog->content()->objectName() == "editLimitDialog") {
      ++edits;
      // The value is reported after its pause; the colour only with Save.
      dialog->findChild<OutlinedTextFieldBase*>("editLimitValue")->setText("25");
      dialog->findChild<QColorDialog*>("editLimitColor")->setCurrentColor(QColor(1, 2, 3));
      dialog->chooseAction(1);
      return;
    }
    ++sheets;
    // A failed ASSERT leaves only this call of the hook, before d->reject(), and the test body
    // goes on after the click.
    QWidget* sheet = editor->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(labelTexts(sheet, "sheetLimitTitle"), (QStringList{"Value: 10.0", "Value: 20.0"}));
    EXPECT_EQ(labelTexts(sheet, "sheetLimitSubtitle"), (QStringList{"Type: moreThan", "Type: lessThan"}));
    auto* value = sheet->findChild<OutlinedTextFieldBase*>("sheetLimitValue");
    auto* add = sheet->findChild<QAbstractButton*>("sheetAddLimit");
    EXPECT_EQ(value->text(), "7");  // the entry typed inline before
    value->setText("");
    add->click();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(value->errorText(), "Required");  // shown under the field
    value->setText("12.5");
    EXPECT_TRUE(value->errorText().isEmpty());
    add->click();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_DOUBLE_EQ(reports[0].back().value, 12.5);
    EXPECT_TRUE(value->text().isEmpty());
    test::processPendingEvents();
    EXPECT_EQ(labelTexts(sheet, "sheetLimitTitle"), (QStringList{"Value: 10.0", "Value: 20.0", "Value: 12.5"}));

    auto entries = sheet->findChildren<QWidget*>("sheetLimit");
    // Rows that were replaced may still be children of the sheet, so the hidden ones are dropped
    // before counting.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](QWidget* w) { return !w->isVisibleTo(sheet); }), entries.end());
    ASSERT_EQ(entries.size(), 3);
    entries[0]->findChild<QAbstractButton*>("removeLimit")->click();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].size(), 2u);
    EXPECT_EQ(reports[1][0].id, "b");
    test::processPendingEvents();
    entries = sheet->findChildren<QWidget*>("sheetLimit");
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](QWidget* w) { return !w->isVisibleTo(sheet); }), entries.end());
    ASSERT_EQ(entries.size(), 2);
    // With A removed, the first row is B, and the dialog opened from it takes the first branch of
    // the hook.
    entries[0]->findChild<QAbstractButton*>("editLimit")->click();
    test::processPendingEvents();  // opens the edit dialog, which saves
    d->reject();
  });
  editor->setNewValueText("7");
  auto* phoneButton = editor->findChild<VadavuvOutlinedIconButton*>("extraVisualizationsButton");
  ASSERT_TRUE(phoneButton);
  phoneButton->click();
  // The hook refers to locals of this test and must not outlive them.
  VadavuvDialog::setOpenHookForTesting(nullptr);
  EXPECT_EQ(sheets, 1);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(editor->sheet(), nullptr);
  // Save moved B, recoloured, to the end; its typed value follows it there after the pause.
  ASSERT_EQ(reports.size(), 3u);
  // The reports run: A, B, 12.5 after the add; B, 12.5 after the removal; 12.5, B after Save. The
  // fourth has the same order, with B's value at 25.
  EXPECT_EQ(reports[2].back().id, "b");
  EXPECT_EQ(reports[2].back().color, QColor(1, 2, 3).rgba());
  test::fireTimers(editor->debouncer());
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports[3].back().id, "b");
  EXPECT_DOUBLE_EQ(reports[3].back().value, 25);
  EXPECT_EQ(reports[3].back().color, QColor(1, 2, 3).rgba());
}

TEST(LimitValueText, ShortestFormWithPointZero) {
  // A whole number gets ".0" so that it reads as a decimal; other values keep just the digits they
  // need.
  EXPECT_EQ(formatLimitValue(120), "120.0");
  EXPECT_EQ(formatLimitValue(12.5), "12.5");
  EXPECT_EQ(formatLimitValue(0.1), "0.1");
  EXPECT_EQ(formatLimitValue(-3), "-3.0");
  EXPECT_EQ(parseLimitValue(" 1e3 "), 1000.0);
  EXPECT_FALSE(parseLimitValue(""));
  EXPECT_FALSE(parseLimitValue("1,5"));
}

// In Finnish a limit shows the decimal comma and is read with it or the point; its value is the
// same number.
TEST(LimitValueText, FinnishDecimalComma) {
  // The locale is shared by the whole test program. Only EXPECT checks follow, so the reset at the
  // end is reached even when one of them fails.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  EXPECT_EQ(formatLimitValue(120), "120,0");
  EXPECT_EQ(formatLimitValue(-12.5), "-12,5");
  // An exponent form without a decimal point gets neither a comma nor a ",0".
  EXPECT_EQ(formatLimitValue(1e-7), "1e-07");
  EXPECT_EQ(parseLimitValue(" 1,5 "), 1.5);
  EXPECT_EQ(parseLimitValue("1.5"), 1.5);
  // The value is written as "0,1" and must be read back as exactly the same number.
  EXPECT_EQ(parseLimitValue(formatLimitValue(0.1)), 0.1);
  EXPECT_FALSE(parseLimitValue("1,5,0"));
  EXPECT_FALSE(parseLimitValue(","));
  l10n::AppLocalizations::clearCurrent();
}

}  // namespace
}  // namespace vadavuv::ui::components
