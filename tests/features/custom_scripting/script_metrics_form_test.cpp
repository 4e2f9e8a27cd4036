/*
 * Drives the metrics form through the widgets a user would touch and checks what it then stores
 * and shows. The helper struct finds fields and buttons by their visible or accessible text, fills
 * them in and clicks save; the tests then read the error labels, the pre-calculated list, the
 * result variables and the change signal. A form lives for one test, and the steps inside a test
 * build on the entries left by the steps before them, so their order matters.
 */
#include "features/custom_scripting/screens/script_metrics_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vadavuv::custom_scripting {
namespace {

// The form driven through its own fields and buttons, as the editor shows it.
struct Form {
  ScriptMetricsForm form{nullptr};

  // Looks the field up by accessible name, which makes those names part of what the tests fix.
  // Gives null when no field carries the name.
  QLineEdit* field(const QString& name) {
    for (auto* f : form.findChildren<QLineEdit*>())
      if (f->accessibleName() == name) return f;
    return nullptr;
  }
  // Matches the caption as it is now. The save button's caption differs between adding and
  // editing, so a lookup also tells which state the form is in.
  QPushButton* button(const QString& text) {
    for (auto* b : form.findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return nullptr;
  }
  // The n-th tool button named `name` (the lists' edit buttons, the add button).
  QToolButton* tool(const QString& name, int n = 0) {
    // The lists' old rows go on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The countdown of n stands after the name check, so it runs for matching buttons alone: with
    // n = 1 the first match is passed over and the second returned.
    for (auto* b : form.findChildren<QToolButton*>())
      if ((b->accessibleName() == name || b->toolTip() == name) && n-- == 0) return b;
    return nullptr;
  }
  QString error(const char* name) { return form.findChild<QLabel*>(QString::fromLatin1(name))->text(); }

  void savePreCalculated(const QString& name, const QString& days) {
    field("Metric Name")->setText(name);
    field("Lookback Days")->setText(days);
    QPushButton* save = button("Save Metric");
    // While an entry is being edited the button reads "Update Metric", so one helper serves both
    // adding and editing.
    if (!save) save = button("Update Metric");
    // A fatal assertion leaves this helper, not the test that called it; the test goes on with its
    // next check.
    ASSERT_TRUE(save);
    save->click();
  }
  void saveVariable(const QString& name, const QString& description, bool categorizable = false) {
    field("Variable Name")->setText(name);
    field("Description")->setText(description);
    for (auto* c : form.findChildren<QCheckBox*>())
      if (c->text() == "Is Categorizable") c->setChecked(categorizable);
    QPushButton* save = button("Save Variable");
    // The form is never shown here, so isVisible() would be false for each button. isVisibleTo()
    // asks whether the button would show if the form did, which tells a hidden save button from
    // the one in use.
    if (!save || !save->isVisibleTo(&form)) save = button("Update Variable");
    ASSERT_TRUE(save);
    save->click();
  }
};

TEST(ScriptMetricsForm, PreCalculatedMetricsAreCheckedAndStoredInTheirWrittenForm) {
  Form f;
  const struct {
    const char* name;
    const char* days;
    const char* error;  // empty: taken
    QStringList list;
  } cases[] = {
      {"", "1", "Metric name cannot be empty", {}},
      {"training.distance", "0", "Lookback days must be a positive number", {}},
      {"training.distance", "-2", "Lookback days must be a positive number", {}},
      {"training.distance", "week", "Lookback days must be a positive number", {}},
      {"training.distance", "7", "", {"training.distance.lookback(7)"}},
      // An empty lookback keeps the one written in the name.
      {"sleep.duration.lookback(3)", "", "", {"training.distance.lookback(7)", "sleep.duration.lookback(3)"}},
      {"training.distance", "7", "This metric is already added", {"training.distance.lookback(7)", "sleep.duration.lookback(3)"}},
      {"training.distance", "14", "",
       {"training.distance.lookback(7)", "sleep.duration.lookback(3)", "training.distance.lookback(14)"}},
  };
  // All cases run on one form, so each expected list holds what the earlier cases added. The
  // repeated 7-day metric is refused because a former case stored it.
  for (const auto& c : cases) {
    f.savePreCalculated(QString::fromUtf8(c.name), QString::fromUtf8(c.days));
    EXPECT_EQ(f.error("scriptPreCalculatedError"), QString::fromUtf8(c.error)) << c.name << " " << c.days;
    EXPECT_EQ(f.form.preCalculated(), c.list) << c.name << " " << c.days;
    // True when the expected error has a first character, that is, when the case is a refusal. The
    // typed name must then still be there to correct.
    if (*c.error) {
      EXPECT_EQ(f.field("Metric Name")->text(), QString::fromUtf8(c.name)) << "a refusal emptied the field";
    }
  }
  // A name of three parts reads as no metric: the parser's own words follow.
  f.savePreCalculated("polar.sleep.hrv_rmssd", "1");
  EXPECT_TRUE(f.error("scriptPreCalculatedError").startsWith("Invalid metric format: "))
      << f.error("scriptPreCalculatedError").toStdString();
  EXPECT_GT(f.error("scriptPreCalculatedError").size(), QString("Invalid metric format: ").size());
  // The three metrics taken in the loop are still there and the refused one was not added.
  EXPECT_EQ(f.form.preCalculated().size(), 3);
}

TEST(ScriptMetricsForm, EditingAPreCalculatedMetricReplacesItInPlace) {
  Form f;
  f.form.setMetrics({}, {"training.distance.lookback(7)", "sleep.duration.lookback(3)"});
  ASSERT_TRUE(f.tool("Edit Metric", 0));
  f.tool("Edit Metric", 0)->click();
  EXPECT_EQ(f.field("Metric Name")->text(), "training.distance.lookback(7)");
  EXPECT_EQ(f.field("Lookback Days")->text(), "7");
  // The heading has no name of its own to search for, so the labels are searched for its text.
  const auto titled = [&f](const QString& title) {
    for (auto* l : f.form.findChildren<QLabel*>())
      if (l->text() == title) return true;
    return false;
  };
  EXPECT_TRUE(titled("Edit Pre-calculated Metric"));
  ASSERT_TRUE(f.button("Update Metric"));
  // Its own text again is no duplicate; another entry's is.
  f.savePreCalculated("sleep.duration", "3");
  // Name and days are joined before the comparison: "sleep.duration" with 3 becomes
  // "sleep.duration.lookback(3)", which is the second entry.
  EXPECT_EQ(f.error("scriptPreCalculatedError"), "This metric is already added");
  f.savePreCalculated("training.distance", "28");
  EXPECT_EQ(f.error("scriptPreCalculatedError"), "");
  EXPECT_EQ(f.form.preCalculated(), (QStringList{"training.distance.lookback(28)", "sleep.duration.lookback(3)"}));
  EXPECT_TRUE(f.button("Save Metric")) << "the form stayed in its edit";
  EXPECT_TRUE(titled("Add Pre-calculated Metric"));
  EXPECT_EQ(f.field("Metric Name")->text(), "");
  // Leaving the edit resets the fields to those of a new metric, where the lookback starts at 1
  // rather than empty.
  EXPECT_EQ(f.field("Lookback Days")->text(), "1");
}

TEST(ScriptMetricsForm, AResultVariableIsEditedInPlaceAndKeepsItsOwnName) {
  Form f;
  int changes = 0;
  QObject::connect(&f.form, &ScriptMetricsForm::resultsChanged, [&] { ++changes; });
  f.tool("Add Variable")->click();
  f.saveVariable("custom.fitness", "Fitness");
  f.tool("Add Variable")->click();
  f.saveVariable("fatigue", "Fatigue", true);
  ASSERT_EQ(f.form.results().size(), 2u);
  // Typed as "custom.fitness", stored as "fitness". The later attempt to add "fitness" therefore
  // collides with it.
  EXPECT_EQ(f.form.results()[0].variable, "fitness") << "the prefix was stored";
  f.tool("Add Variable")->click();
  f.saveVariable("fitness", "Again");
  EXPECT_EQ(f.error("scriptVariableError"), "Variable with this name already exists");
  EXPECT_EQ(f.form.results().size(), 2u);
  // The refused entry is still open in the editor, so it is cancelled before another one is opened
  // for editing.
  f.button("Cancel")->click();

  f.tool("Edit Variable", 1)->click();
  EXPECT_EQ(f.field("Variable Name")->text(), "fatigue");
  EXPECT_EQ(f.field("Description")->text(), "Fatigue");
  bool categorizable = false;
  for (auto* c : f.form.findChildren<QCheckBox*>())
    if (c->text() == "Is Categorizable") categorizable = c->isChecked();
  EXPECT_TRUE(categorizable);
  // The add button waits while an entry is edited.
  f.tool("Add Variable")->click();
  EXPECT_EQ(f.field("Variable Name")->text(), "fatigue");
  // Another entry's name is refused; its own is taken, in its place.
  f.saveVariable("fitness", "Fatigue");
  EXPECT_EQ(f.error("scriptVariableError"), "Variable with this name already exists");
  f.saveVariable("fatigue", "Acute load", false);
  EXPECT_EQ(f.error("scriptVariableError"), "");
  ASSERT_EQ(f.form.results().size(), 2u);
  EXPECT_EQ(f.form.results()[0].variable, "fitness");
  EXPECT_EQ(f.form.results()[1].variable, "fatigue");
  EXPECT_EQ(f.form.results()[1].description, "Acute load");
  EXPECT_EQ(f.form.results()[1].kind, ui::MetricKind::measure);
  // Two additions and one update make three. The refused names, the cancel and opening an entry
  // for editing must not signal a change.
  EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace vadavuv::custom_scripting
