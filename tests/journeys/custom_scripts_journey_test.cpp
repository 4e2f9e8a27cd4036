// Settings › Custom Scripts (the palette's "Custom scripts" on a phone): a session script typed
// into the editor with its result variable, run on an imported session, saved, and seen as its
// custom metric; and the running application's local HTTP API answering a query over loopback.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>
#include <QTemporaryDir>
#include <QClipboard>

#include "core/vadavuv_metric_query.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/custom_scripting/repository/custom_script_repository.h"
#include "features/training/data/save_session.h"
#include "integrations/polar/polar_exercise_import.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "features/custom_scripting/screens/custom_script_text_field.h"
#include "features/custom_scripting/screens/custom_script_json_result_widget.h"
#include "features/custom_scripting/screens/script_code_field.h"
#include "features/custom_scripting/screens/script_metrics_form.h"
#include "common_components/data_display/labeled_data.h"
#include "features/custom_scripting/screens/script_output_panel.h"
#include "features/custom_scripting/screens/script_test_run.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "local_http_api/local_http_api_server.h"
#include "app_settings/settings_model/settings_model.h"
#include "journeys/http_api_steps.h"
#include "journeys/language_steps.h"
#include "support/journey_driver.h"
#include "support/loopback_http_client.h"
#include "training_file_steps.h"
#include "dashboard_widget_steps.h"
#include "common_components/graph/basic_graph_widget.h"
#include "features/home/home_page.h"
#include "features/planning/screens/planning_page.h"
#include "vadavuv_app/startup_services.h"

#include <sys/stat.h>

namespace vadavuv::test {
namespace {

// The result tree the output panel shows now; null when it shows none.
QWidget* shownResultTree(QWidget* editor) {
  for (auto* tree : editor->findChildren<custom_scripting::JsonTreeWidget*>(QStringLiteral("scriptResult"))) {
    if (JourneyDriver::isShown(tree)) return tree;
  }
  return nullptr;
}

// Whether the editor holds a saved script: only then may it be deleted.
bool holdsSavedScript(JourneyDriver& app, QWidget* editor) {
  auto* remove = qobject_cast<QAbstractButton*>(app.find(QStringLiteral("Delete Script"), editor));
  return remove && remove->isEnabled();
}

// The editor's test run: whether one goes on and what the last one gave.
const custom_scripting::ScriptTestRun* testRunOf(const QWidget* editor) {
  return editor->findChild<custom_scripting::ScriptTestRun*>();
}

class CustomScriptsJourney : public ::testing::TestWithParam<QSize> {
 protected:
  // On a phone the settings home lists it, and the palette's "Custom scripts" opens it too (the
  // road while a toast stands over the tab bar).
  // `settings` and `scripts` name the two in the language shown.
  custom_scripting::CustomScriptTextField* openEditor(JourneyDriver& app, bool byPalette = false,
                                                     const QString& settings = QStringLiteral("Settings"),
                                                     const QString& scripts = QStringLiteral("Custom Scripts")) {
    if (!app.isPhone()) {
      EXPECT_TRUE(app.goBySidebar({settings, scripts}));
    } else if (byPalette) {
      EXPECT_TRUE(app.goByPalette("Custom", "Custom scripts"));
    } else {
      EXPECT_TRUE(app.goByTabBar(settings));
      EXPECT_TRUE(app.click(app.waitForWidget(scripts)));
    }
    custom_scripting::CustomScriptTextField* editor = nullptr;
    EXPECT_TRUE(app.waitFor([&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        for (auto* e : top->findChildren<custom_scripting::CustomScriptTextField*>())
          if (JourneyDriver::isShown(e)) editor = e;
      }
      return editor != nullptr;
    })) << "Custom Scripts shows no script editor";
    return editor;
  }

  // The Script Type choice set to date by its list.
  ::testing::AssertionResult chooseDateType(JourneyDriver& app, QWidget* window) {
    auto* type = qobject_cast<QComboBox*>(app.find("Script Type", window));
    if (!type) return ::testing::AssertionFailure() << "no Script Type choice";
    if (auto r = app.click(type); !r) return r;
    if (auto r = app.press(Qt::Key_Down); !r) return r;
    if (auto r = app.press(Qt::Key_Return); !r) return r;
    if (QApplication::activePopupWidget()) app.press(Qt::Key_Escape);
    if (type->currentText() != QLatin1String("date")) return ::testing::AssertionFailure() << "the type stayed " << type->currentText().toStdString();
    return ::testing::AssertionSuccess();
  }

  // The name typed into its field, and the code field's text replaced line by line.
  ::testing::AssertionResult typeScript(JourneyDriver& app, custom_scripting::CustomScriptTextField* editor, const QString& name,
                                        const QStringList& lines) {
    QWidget* window = editor->window();
    if (auto r = app.type(app.find("Script Name", window), name); !r) return r;
    if (auto r = app.clickAt(editor->code(), QPoint(80, 12)); !r) return r;
    if (auto r = app.press(Qt::Key_A, Qt::ControlModifier); !r) return r;
    for (const QString& line : lines) {
      if (auto r = app.typeHere(line); !r) return r;
      if (&line != &lines.back())
        if (auto r = app.press(Qt::Key_Return); !r) return r;
    }
    app.settle();
    return ::testing::AssertionSuccess();
  }

  // Whether a label the user sees in the editor holds the text.
  static bool shownText(QWidget* editor, const QString& text) {
    for (QLabel* label : editor->findChildren<QLabel*>()) {
      if (!JourneyDriver::isShown(label)) continue;
      if (label->text().contains(text) || label->text().contains(text.toHtmlEscaped())) return true;
    }
    return false;
  }

  // The imported run as the test session: typed into the picker and chosen from its matches.
  static void chooseTestRun(JourneyDriver& app, QWidget* picker) {
    ASSERT_TRUE(picker) << "the test box shows no session picker";
    // The import may still be running when the editor opens: type once its session is stored.
    ASSERT_TRUE(app.waitFor([&] {
      auto rows = app.database()->select(QStringLiteral("SELECT COUNT(*) AS n FROM training_sessions"));
      return !rows.empty() && db::sqlValueToString(rows[0].value(u"n")).toLongLong() > 0;
    }));
    ASSERT_TRUE(app.type(app.find("sessionSearchField", picker), "run"));
    app.fireTimers(picker);  // the pause after typing
    QWidget* match = nullptr;
    ASSERT_TRUE(app.waitFor([&] { return (match = app.find("searchResultRow", picker)) != nullptr; }))
        << "the picker finds no run";
    ASSERT_TRUE(app.click(match));
    app.settle();
  }
};

TEST_P(CustomScriptsJourney, ASessionScriptIsTypedRunSavedAndBecomesAMetric) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QTemporaryDir files;
  const QString fit = writeMorningRunFit(files.path());
  ASSERT_FALSE(fit.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, fit));

  auto* editor = openEditor(app, true);
  ASSERT_TRUE(editor);
  QWidget* window = editor->window();
  app.settle();
  // A fresh editor holds the default session script, named after its function: nothing is wrong
  // on a fresh form and it can run as it is.
  EXPECT_TRUE(editor->code()->text().startsWith("function calculate_session_metric(session"));
  auto* name = qobject_cast<QLineEdit*>(app.find("Script Name", window));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text(), "calculate_session_metric");
  EXPECT_FALSE(shownText(window, "Script name cannot be empty"));
  EXPECT_FALSE(shownText(window, "Fix script name errors to run/save"));
  ASSERT_TRUE(app.find("Run", window));
  EXPECT_TRUE(app.find("Run", window)->isEnabled());

  // A name typed key by key renames the template's function with it: no key turns the form red.
  ASSERT_TRUE(app.click(name));
  ASSERT_TRUE(app.press(Qt::Key_A, Qt::ControlModifier));
  for (const QChar c : QStringLiteral("hr_tss")) {
    ASSERT_TRUE(app.typeHere(QString(c)));
    EXPECT_FALSE(shownText(window, "must appear as a function name")) << "red after " << name->text().toStdString();
    EXPECT_TRUE(app.find("Save", window)->isEnabled());
  }
  EXPECT_TRUE(editor->code()->text().startsWith("function hr_tss(session")) << editor->code()->text().toStdString();
  // The date template takes the name given.
  ASSERT_TRUE(chooseDateType(app, window));
  EXPECT_TRUE(editor->code()->text().startsWith("function hr_tss(historicalData")) << editor->code()->text().toStdString();
  EXPECT_EQ(name->text(), "hr_tss");
  EXPECT_FALSE(shownText(window, "must appear as a function name"));
  auto* type = qobject_cast<QComboBox*>(app.find("Script Type", window));
  ASSERT_TRUE(app.click(type));
  ASSERT_TRUE(app.press(Qt::Key_Up));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  if (QApplication::activePopupWidget()) app.press(Qt::Key_Escape);
  ASSERT_EQ(type->currentText(), "session");

  // Near its first line: a code field scrolls into view by its caret, not by its middle.
  ASSERT_TRUE(app.clickAt(editor->code(), QPoint(80, 12)));
  ASSERT_TRUE(app.press(Qt::Key_A, Qt::ControlModifier));
  const QStringList lines{"function hr_tss(session)", "logger:log(\"minutes\")",
                          "return {[\"custom.hr_tss\"] = session[\"training.duration\"] / 36}", "end"};
  for (const QString& line : lines) {
    ASSERT_TRUE(app.typeHere(line));
    if (&line != &lines.back()) {
      ASSERT_TRUE(app.press(Qt::Key_Return));
    }
  }
  EXPECT_FALSE(app.find("Fix script name errors to run/save", window) &&
               JourneyDriver::isShown(app.find("Fix script name errors to run/save", window)));
  // Format Code puts the body one level in.
  ASSERT_TRUE(app.click("Format Code", window));
  EXPECT_TRUE(editor->code()->text().contains("\n  logger:log(\"minutes\")")) << editor->code()->text().toStdString();

  ASSERT_TRUE(app.click("Add Variable", window));
  ASSERT_TRUE(app.type(app.find("Variable Name", window), "hr_tss"));
  ASSERT_TRUE(app.type(app.find("Description", window), "Heart-rate training stress"));
  ASSERT_TRUE(app.click("Save Variable", window));
  EXPECT_EQ(editor->usedMetrics(), QStringList{"training.duration"});
  // Edit Variable opens the entry in the form again; Update Variable changes it in place.
  ASSERT_TRUE(app.click("Edit Variable", window));
  ASSERT_TRUE(app.find("Update Variable", window)) << "the form does not offer to update the entry";
  auto* description = qobject_cast<QLineEdit*>(app.find("Description", window));
  ASSERT_TRUE(description);
  EXPECT_EQ(description->text(), "Heart-rate training stress");
  ASSERT_TRUE(app.type(description, "Heart-rate stress per session"));
  ASSERT_TRUE(app.click("Update Variable", window));
  EXPECT_TRUE(app.find("custom.hr_tss \u2014 Heart-rate stress per session", window)) << "the list kept the old entry";
  EXPECT_FALSE(app.find("custom.hr_tss \u2014 Heart-rate training stress", window));

  // The imported run is the test session: typed into the picker and chosen from its matches.
  auto* picker = app.find("trainingSessionSimpleSearchWidget", window);
  ASSERT_TRUE(picker) << "the test box shows no session picker";
  chooseTestRun(app, picker);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(app.click("Run", window));
  ASSERT_TRUE(app.waitFor([&] { return !testRunOf(editor)->isRunning() && testRunOf(editor)->result().has_value(); }));
  const auto result = *testRunOf(editor)->result();
  ASSERT_TRUE(result.errors.isEmpty()) << result.errors.join("; ").toStdString();
  EXPECT_EQ(result.logs, QStringList{"minutes"});
  ASSERT_TRUE(result.originalResult.is_array() && !result.originalResult.empty()) << result.originalResult.dump();
  EXPECT_NEAR(result.originalResult[0]["custom.hr_tss"].get<double>(), 50.0, 1e-9);  // 1800 s / 36
  // The output shows what the script returned, not the whole session map it was merged into.
  EXPECT_GT(result.originalResult[0].size(), 20u);
  auto* tree = qobject_cast<custom_scripting::JsonTreeWidget*>(shownResultTree(editor));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->data(), Json({{"custom.hr_tss", 50.0}}));
  EXPECT_TRUE(app.find("Script Result", shownResultTree(editor)));
  EXPECT_TRUE(app.find("Object (1)", shownResultTree(editor)));

  ASSERT_TRUE(app.click("Save", window));
  auto store = app.objects().scriptRepository();
  ASSERT_TRUE(app.waitFor([&] { return store->getScripts().size() == 1; }));
  const auto saved = store->getScripts()[0];
  EXPECT_EQ(saved.name, "hr_tss");
  EXPECT_EQ(saved.usedMetrics, QStringList{"training.duration"});
  ASSERT_EQ(saved.resultMetrics.size(), 1u);
  EXPECT_EQ(saved.resultMetrics[0].description, "Heart-rate stress per session");
  EXPECT_TRUE(holdsSavedScript(app, editor));
  const auto metrics = app.objects().customMetricRepository()->getCustomMetrics();
  ASSERT_EQ(metrics.size(), 1u);
  EXPECT_EQ(metrics[0].name, "custom.hr_tss");
  EXPECT_EQ(metrics[0].type, metrics::CustomMetricType::script);

  // New Script and Load Saved Script bring it back.
  ASSERT_TRUE(app.click("New Script", window));
  EXPECT_TRUE(editor->code()->text().startsWith("function calculate_session_metric"));
  auto* load = qobject_cast<QComboBox*>(app.find("Load Saved Script", window));
  ASSERT_TRUE(load);
  ASSERT_TRUE(app.click(load));
  ASSERT_TRUE(app.press(Qt::Key_Down));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  if (QApplication::activePopupWidget()) {
    ASSERT_TRUE(app.press(Qt::Key_Escape));
  }
  ASSERT_TRUE(app.waitFor([&] { return holdsSavedScript(app, editor); }));
  EXPECT_EQ(editor->code()->text(), saved.script);

  // The metric query engine computes the saved variable for the session's day.
  const auto rows = app.objects().metricQuery()->query(
      {"custom.hr_tss"}, {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0))});
  const bool computed = std::any_of(rows.rows.begin(), rows.rows.end(), [](const Json& row) {
    const auto it = row.find("custom.hr_tss");
    return it != row.end() && it->is_number() && std::abs(it->get<double>() - 50.0) < 1e-9;
  });
  EXPECT_TRUE(computed) << Json(rows.rows).dump();

  // Help opens the scripting help beside the editor.
  ASSERT_TRUE(app.click("Help", window));
  EXPECT_TRUE(app.waitFor([] {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QWidget* help : top->findChildren<QWidget*>("customScriptHelp"))
        if (JourneyDriver::isShown(help)) return true;
    return false;
  }));

  // Each example copies with its own button.
  QWidget* help = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QWidget* h : top->findChildren<QWidget*>("customScriptHelp"))
      if (JourneyDriver::isShown(h)) help = h;
  ASSERT_TRUE(help);
  QApplication::clipboard()->clear();
  ASSERT_TRUE(app.click("Copy code", help));
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("function mySessionScript")) << QApplication::clipboard()->text().toStdString();

  if (app.isPhone()) {
    // The help page stands over the editor; its back arrow returns.
    ASSERT_TRUE(app.press(Qt::Key_Escape));
  }
  if (!app.isPhone()) {
    // Its result is a custom metric of the custom metrics page.
    ASSERT_TRUE(app.goBySidebar({"Settings", "Custom Metrics"}));
    EXPECT_TRUE(app.waitForWidget("custom.hr_tss"));
  }
}

// A date script over the editor's test range (the 30 days ending yesterday): each day comes back
// as a map of the list the result tree shows.
TEST_P(CustomScriptsJourney, ADateScriptRunsOverTheTestRange) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* editor = openEditor(app);
  ASSERT_TRUE(editor);
  QWidget* window = editor->window();
  ASSERT_TRUE(chooseDateType(app, window));
  EXPECT_TRUE(app.waitForWidget("Test Date Range Selection", window));
  ASSERT_TRUE(typeScript(app, editor, "daily",
                         {"function daily(days)", "local out = {}", "for i, day in ipairs(days) do out[i] = {n = i} end",
                          "return out", "end"}));
  ASSERT_TRUE(app.click("Run", window));
  ASSERT_TRUE(app.waitFor([&] { return !testRunOf(editor)->isRunning() && testRunOf(editor)->result().has_value(); }));
  const auto result = *testRunOf(editor)->result();
  ASSERT_TRUE(result.errors.isEmpty()) << result.errors.join("; ").toStdString();
  ASSERT_TRUE(result.originalResult.is_array()) << result.originalResult.dump();
  const auto days = result.originalResult.size();
  EXPECT_GE(days, 30u);
  EXPECT_EQ(result.originalResult.back()["n"], days);
  ASSERT_TRUE(shownResultTree(editor));
  EXPECT_TRUE(app.find(QStringLiteral("Array (%1)").arg(days), shownResultTree(editor)));
  ASSERT_TRUE(app.click("Expand ", shownResultTree(editor)));
  ASSERT_TRUE(app.click("Expand 0", shownResultTree(editor)));
  EXPECT_TRUE(app.waitForWidget("n: ", shownResultTree(editor)));
}

// An endless script runs off the window's thread: the window goes on answering, Run reads Stop,
// and Stop ends the run. A script that raises a table shows its error (it once crashed the app).
TEST_P(CustomScriptsJourney, AnEndlessScriptStopsAtStopAndAHostileOneShowsItsError) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* editor = openEditor(app);
  ASSERT_TRUE(editor);
  QWidget* window = editor->window();
  ASSERT_TRUE(chooseDateType(app, window));
  ASSERT_TRUE(typeScript(app, editor, "spin", {"function spin(days)", "while true do end", "end"}));
  ASSERT_TRUE(app.click("Run", window));
  ASSERT_TRUE(app.waitFor([&] { return testRunOf(editor)->isRunning(); }));
  EXPECT_FALSE(app.find("Run", window) && JourneyDriver::isShown(app.find("Run", window)));
  // The window answers while the script runs: Format Code formats and says so.
  ASSERT_TRUE(app.click("Format Code", window));
  EXPECT_TRUE(editor->code()->text().contains("\n  while true do")) << editor->code()->text().toStdString();
  EXPECT_TRUE(app.waitForWidget("Code formatted successfully"));
  EXPECT_TRUE(testRunOf(editor)->isRunning());
  ASSERT_TRUE(app.click("Stop", window));
  ASSERT_TRUE(app.waitFor([&] { return !testRunOf(editor)->isRunning(); }));
  ASSERT_TRUE(testRunOf(editor)->result().has_value());
  EXPECT_EQ(testRunOf(editor)->result()->errors, QStringList{"Script execution was stopped"});
  EXPECT_TRUE(shownText(editor, "Script execution was stopped"));
  EXPECT_TRUE(app.find("Run", window) && JourneyDriver::isShown(app.find("Run", window)));

  ASSERT_TRUE(typeScript(app, editor, "spin", {"function spin(days)", "error({ code = 7 })", "end"}));
  ASSERT_TRUE(app.click("Run", window));
  ASSERT_TRUE(app.waitFor([&] { return !testRunOf(editor)->isRunning() && testRunOf(editor)->result().has_value(); }));
  EXPECT_EQ(testRunOf(editor)->result()->errors, QStringList{R"(Script compilation or execution error: {"code":7})"});
  EXPECT_TRUE(shownText(editor, R"({"code":7})"));
}

// A failed run's errors stand under their heading in the language shown.
TEST_P(CustomScriptsJourney, AFailedRunsErrorsAreHeadedInTheLanguageShown) {
  const struct {
    const char* language;
    const char* settings;
    const char* scripts;
    const char* name;
    const char* run;
    const char* heading;
  } languages[] = {
      {"en", "Settings", "Custom Scripts", "Script Name", "Run", "Script Errors:"},
      {"fi", "Asetukset", "Mukautetut skriptit", "Skriptin nimi", "Suorita", "Skriptin virheet:"},
  };
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language);
    JourneyDriver app(GetParam());
    if (QLatin1String(l.language) != QLatin1String("en"))
      chooseLanguageAtStart(QString::fromLatin1(l.language));
    ASSERT_TRUE(app.start());
    auto* editor = openEditor(app, false, QString::fromUtf8(l.settings), QString::fromUtf8(l.scripts));
    ASSERT_TRUE(editor);
    QWidget* window = editor->window();
    ASSERT_TRUE(app.type(app.find(QString::fromUtf8(l.name), window), "oops"));
    ASSERT_TRUE(app.clickAt(editor->code(), QPoint(80, 12)));
    ASSERT_TRUE(app.press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(app.typeHere("function oops(session) error('no data') end"));
    app.settle();
    ASSERT_TRUE(app.click(QString::fromUtf8(l.run), window));
    ASSERT_TRUE(app.waitFor([&] { return !testRunOf(editor)->isRunning() && testRunOf(editor)->result().has_value(); }));
    EXPECT_FALSE(testRunOf(editor)->result()->errors.isEmpty());
    EXPECT_TRUE(shownText(editor, QStringLiteral("<b>") + QString::fromUtf8(l.heading) + QStringLiteral("</b>")))
        << "the errors are not headed " << l.heading;
  }
}

// A scripts file the reader refuses whole (too deep) or in part (an entry of the wrong types):
// the page says what was left out before a save replaces anything, and after the save where the
// refused file is kept; entries it could not read stay in the file.
TEST_P(CustomScriptsJourney, ARefusedScriptsFileIsToldBeforeASaveAndWhereItIsKeptAfter) {
  struct Case {
    const char* name;
    QByteArray content;
    const char* before;
    std::size_t listed;
  };
  const QByteArray good = R"({"id":"g1","name":"good_one","script":"function good_one(session) return {} end",)"
                          R"("scriptType":"session","usedMetrics":[],"resultQuerableVariables":[]})";
  const std::vector<Case> cases{
      {"deep", QByteArray(200, '[') + QByteArray(200, ']'), "nested deeper than 64 levels", 0},
      {"wrong types", "[" + good + R"(,{"id":7,"name":["x"],"script":false}])", "Entries of custom_scripts.json that could not be read: 1 (an entry holds a value of the wrong type)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JourneyDriver app(GetParam());
    ASSERT_TRUE(app.start());
    auto store = app.objects().scriptRepository();
    {
      QFile file(store->filePath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.content);
    }
    auto* editor = openEditor(app);
    ASSERT_TRUE(editor);
    QWidget* window = editor->window();
    app.settle();
    auto* notice = editor->findChild<QLabel*>(QStringLiteral("scriptsFileNotice"));
    ASSERT_TRUE(notice && JourneyDriver::isShown(notice)) << "the page says nothing of the refused file";
    EXPECT_TRUE(notice->text().contains(c.before)) << notice->text().toStdString();
    auto* load = qobject_cast<QComboBox*>(app.find("Load Saved Script", window));
    ASSERT_TRUE(load);
    EXPECT_EQ(static_cast<std::size_t>(load->count()), c.listed);

    ASSERT_TRUE(typeScript(app, editor, "fresh", {"function fresh(session)", "return {}", "end"}));
    ASSERT_TRUE(app.click("Save", window));
    ASSERT_TRUE(app.waitFor([&] { return store->getScripts().size() == c.listed + 1; }));
    const auto problem = store->problem();
    if (c.listed == 0) {
      // The refused file went aside under a dated name, which the page shows.
      ASSERT_TRUE(problem && !problem->keptCopy.isEmpty());
      QFile kept(problem->keptCopy);
      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
      EXPECT_EQ(kept.readAll(), c.content);
      EXPECT_TRUE(notice->text().contains(problem->keptCopy)) << notice->text().toStdString();
    } else {
      // The unreadable entry is still in the file, and still told.
      QFile file(store->filePath());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_TRUE(file.readAll().contains(R"("name":["x"])"));
      EXPECT_TRUE(notice->text().contains(c.before)) << notice->text().toStdString();
    }
  }
}

// Pipes in place of the stored files the pages read: each page opens at once and says what it
// could not read (the window's thread once blocked for good opening one), and the pipes stay.
TEST_P(CustomScriptsJourney, PipesInPlaceOfStoredFilesNeverHoldTheWindow) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto store = app.objects().scriptRepository();
  const QDir settings(QFileInfo(store->filePath()).absolutePath());
  const QStringList names{"custom_scripts.json", "custom_metrics.json", "planned_training_sessions.json"};
  for (const QString& name : names) {
    QFile::remove(settings.filePath(name));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings.filePath(name)).constData(), 0600), 0) << name.toStdString();
  }
  auto* editor = openEditor(app);
  ASSERT_TRUE(editor);
  app.settle();
  auto* notice = editor->findChild<QLabel*>(QStringLiteral("scriptsFileNotice"));
  ASSERT_TRUE(notice && JourneyDriver::isShown(notice));
  EXPECT_TRUE(notice->text().contains("it is not a regular file")) << notice->text().toStdString();
  if (!app.isPhone()) {
    ASSERT_TRUE(app.goBySidebar({"Settings", "Custom Metrics"}));
    EXPECT_TRUE(app.waitForWidget("settingsCustomMetricsPage"));
    ASSERT_TRUE(app.goBySidebar({"Planning"}));
  } else {
    // Back out of the pages the editor stands on, then the pages sheet.
    for (int page = 0; page < 3 && app.find("pushedPageBackButton"); ++page) ASSERT_TRUE(app.click("pushedPageBackButton"));
    app.fireTimers();
    app.settle();
    ASSERT_TRUE(app.goByTabBar("Home"));
    ASSERT_TRUE(app.goByPagesSheet("Planning"));
  }
  EXPECT_TRUE(app.waitFor([&] { return app.first<planning::PlanningPage>() != nullptr; })) << "Planning did not open";
  for (const QString& name : names) {
    const QFileInfo info(settings.filePath(name));
    EXPECT_TRUE(info.exists() && !info.isFile()) << name.toStdString() << " was replaced";
  }
}

TEST_P(CustomScriptsJourney, DeleteScriptRemovesTheScriptAndItsMetric) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto store = app.objects().scriptRepository();
  store->saveScript("daily", "function daily(days) return {} end", metrics::ScriptType::date, {}, {{"fitness", "Fitness"}});
  auto* editor = openEditor(app);
  ASSERT_TRUE(editor);
  QWidget* window = editor->window();
  auto* load = qobject_cast<QComboBox*>(app.find("Load Saved Script", window));
  ASSERT_TRUE(load);
  ASSERT_TRUE(app.click(load));
  ASSERT_TRUE(app.press(Qt::Key_Down));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  if (QApplication::activePopupWidget()) {
    ASSERT_TRUE(app.press(Qt::Key_Escape));
  }
  ASSERT_TRUE(app.waitFor([&] { return holdsSavedScript(app, editor); }));
  EXPECT_TRUE(app.find("Test Date Range Selection", window));
  ASSERT_TRUE(app.click("Delete Script", window));
  EXPECT_TRUE(store->getScripts().empty());
  EXPECT_TRUE(app.objects().customMetricRepository()->getCustomMetrics().empty());
  EXPECT_FALSE(holdsSavedScript(app, editor));
}

TEST_P(CustomScriptsJourney, TheRunningAppAnswersAQueryOverLoopback) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QTemporaryDir files;
  ASSERT_TRUE(importTrainingFile(app, writeMorningRunFit(files.path())));
  // The application's own start of the API, as settings with it on and credentials set ask.
  const quint16 port = startLocalHttpApi(app);
  ASSERT_NE(port, 0);

  const auto reply = sendRawHttp(
      port, httpRequest("GET", "/api/v1/query?variables=training.duration&start=2024-03-01&end=2024-03-31", port,
                        QPair<QByteArray, QByteArray>("me", "secret")));
  ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
  const Json body = Json::parse(reply.body.toStdString());
  ASSERT_EQ(body["metadata"]["dataPoints"], 1) << body.dump();
  EXPECT_EQ(body["data"][0]["training.duration"], 1800) << body.dump();
  EXPECT_EQ(sendRawHttp(port, httpRequest("GET", "/api/v1/query?variables=training.duration&start=2024-03-01&end=2024-03-31", port))
                .status,
            401);
}

// The editor's line fields (the script's name, a variable's, a pre-calculated metric's) are
// framed in the running window's style, which otherwise draws them without frame or fill.
TEST_P(CustomScriptsJourney, ItsLineFieldsAreFramed) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* editor = openEditor(app);
  ASSERT_TRUE(editor);
  // The pre-calculated metric's fields show once its + opens their form.
  QWidget* plus = nullptr;
  for (QWidget* w : app.findAll("Add Pre-calculated Metric", editor->window()))
    if (qobject_cast<QToolButton*>(w)) plus = w;
  ASSERT_TRUE(plus);
  ASSERT_TRUE(app.click(plus));
  app.settle();
  const QImage page = editor->grab().toImage();
  int fields = 0;
  for (QLineEdit* field : editor->findChildren<QLineEdit*>()) {
    if (!JourneyDriver::isShown(field) || field->width() < 40) continue;
    // The field's left edge at half its height against the page 3 px to its left.
    const QPoint edge = field->mapTo(editor, QPoint(0, field->height() / 2));
    if (edge.x() < 3) continue;
    ++fields;
    // A frame a user sees, not a shade apart.
    const QColor a = page.pixelColor(edge), b = page.pixelColor(edge - QPoint(3, 0));
    EXPECT_GE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 30)
        << "\"" << field->accessibleName().toStdString() << "\" has no visible frame";
  }
  EXPECT_GE(fields, 2);
}

// The starting template reads the session's distance by the key the session map has; a script
// written from it, returning its result under the bare variable name, is tested on a 58.42 km run,
// saved, and charted on Home: the metric picker offers it at once and the chart shows the test
// run's 58.42.
TEST_P(CustomScriptsJourney, AScriptsMetricChartsTheValueItsTestRunGave) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QTemporaryDir files;
  const QDateTime start(QDate::currentDate().addDays(-2), QTime(9, 0));
  const QString fit = writeSportFit(files.path(), start.toMSecsSinceEpoch(), QStringLiteral("long_run.fit"), 1, 58420);
  ASSERT_FALSE(fit.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, fit));
  // The import's notice would stand over the phone's tab bar.
  app.fireTimers();
  app.settle();

  auto* editor = openEditor(app);
  ASSERT_TRUE(editor);
  QWidget* window = editor->window();
  app.settle();
  EXPECT_TRUE(editor->code()->text().contains("session[\"training.distance\"]")) << editor->code()->text().toStdString();
  ASSERT_TRUE(app.type(app.find("Script Name", window), "dist_km"));
  ASSERT_TRUE(app.clickAt(editor->code(), QPoint(80, 12)));
  ASSERT_TRUE(app.press(Qt::Key_A, Qt::ControlModifier));
  const QStringList lines{"function dist_km(session)", "return {dist_km = (session[\"training.distance\"] or 0) / 1000}",
                          "end"};
  for (const QString& line : lines) {
    ASSERT_TRUE(app.typeHere(line));
    if (&line != &lines.back()) {
      ASSERT_TRUE(app.press(Qt::Key_Return));
    }
  }
  ASSERT_TRUE(app.click("Add Variable", window));
  ASSERT_TRUE(app.type(app.find("Variable Name", window), "dist_km"));
  ASSERT_TRUE(app.type(app.find("Description", window), "Distance in km"));
  ASSERT_TRUE(app.click("Save Variable", window));

  auto* picker = app.find("trainingSessionSimpleSearchWidget", window);
  ASSERT_TRUE(picker);
  chooseTestRun(app, picker);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.click("Run", window));
  ASSERT_TRUE(app.waitFor([&] { return !testRunOf(editor)->isRunning() && testRunOf(editor)->result().has_value(); }));
  const auto result = *testRunOf(editor)->result();
  ASSERT_TRUE(result.errors.isEmpty()) << result.errors.join("; ").toStdString();
  ASSERT_TRUE(result.originalResult.is_array() && !result.originalResult.empty()) << result.originalResult.dump();
  const double tested = result.originalResult[0]["dist_km"].get<double>();
  EXPECT_NEAR(tested, 58.42, 1e-9);
  ASSERT_TRUE(app.click("Save", window));
  auto store = app.objects().scriptRepository();
  ASSERT_TRUE(app.waitFor([&] { return store->getScripts().size() == 1; }));

  // Home › Add widget › Graph of custom.dist_km, without a restart.
  if (app.isPhone()) {
    // Back out of the pages the editor stands on, then the Home tab.
    for (int page = 0; page < 3 && app.find("pushedPageBackButton"); ++page) ASSERT_TRUE(app.click("pushedPageBackButton"));
    app.fireTimers();
    app.settle();
    ASSERT_TRUE(app.goByTabBar("Home"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Home"}));
  }
  addGraphWidget(app, "custom.dist_km");
  if (HasFatalFailure()) return;
  auto* home = app.waitForFirst<home::HomePage>();
  ASSERT_TRUE(home);
  double charted = 0.0;
  EXPECT_TRUE(app.waitFor([&] {
    // The values the charts plot, lines and bars alike.
    for (auto* graph : home->findChildren<ui::components::BasicGraphWidget*>()) {
      QCustomPlot* plot = graph->chart()->plot();
      for (int i = 0; i < plot->plottableCount(); ++i) {
        if (auto* line = qobject_cast<QCPGraph*>(plot->plottable(i))) {
          for (const auto& point : *line->data()) charted = std::max(charted, point.value);
        } else if (auto* bars = qobject_cast<QCPBars*>(plot->plottable(i))) {
          for (const auto& bar : *bars->data()) charted = std::max(charted, bar.value);
        }
      }
    }
    return charted > 0.0;
  })) << "the chart of custom.dist_km shows no value";
  EXPECT_NEAR(charted, tested, 1e-9);
}

// The Help page's example shape: a new script returns its value under "custom.x" without any
// declared result variable, and its test run shows it in the result tree; an empty map reads
// "Object (0)".
TEST_P(CustomScriptsJourney, AnUndeclaredOutputShowsInTheResultTree) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QTemporaryDir files;
  ASSERT_TRUE(importTrainingFile(app, writeMorningRunFit(files.path())));
  auto* editor = openEditor(app);
  ASSERT_TRUE(editor);
  QWidget* window = editor->window();
  ASSERT_TRUE(typeScript(app, editor, "km",
                         {"function km(session)", "return {[\"custom.x\"] = session[\"training.distance\"] / 1000}", "end"}));
  EXPECT_EQ(editor->usedMetrics(), QStringList{"training.distance"});
  chooseTestRun(app, app.find("trainingSessionSimpleSearchWidget", window));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.click("Run", window));
  ASSERT_TRUE(app.waitFor([&] { return !testRunOf(editor)->isRunning() && testRunOf(editor)->result().has_value(); }));
  ASSERT_TRUE(testRunOf(editor)->result()->errors.isEmpty()) << testRunOf(editor)->result()->errors.join("; ").toStdString();
  auto* tree = qobject_cast<custom_scripting::JsonTreeWidget*>(shownResultTree(editor));
  ASSERT_TRUE(tree);
  const Json shown = tree->data();
  ASSERT_TRUE(shown.is_object() && shown.contains("custom.x")) << shown.dump();
  EXPECT_EQ(shown.size(), 1u) << shown.dump();
  EXPECT_TRUE(app.find("Object (1)", shownResultTree(editor)));

  ASSERT_TRUE(typeScript(app, editor, "km", {"function km(session)", "return {}", "end"}));
  ASSERT_TRUE(app.click("Run", window));
  ASSERT_TRUE(app.waitFor([&] { return !testRunOf(editor)->isRunning() && testRunOf(editor)->result().has_value(); }));
  ASSERT_TRUE(shownResultTree(editor));
  EXPECT_TRUE(app.find("Object (0)", shownResultTree(editor)));
  auto* resultText = editor->findChild<QLabel*>(QStringLiteral("scriptResultText"));
  ASSERT_TRUE(resultText);
  EXPECT_FALSE(JourneyDriver::isShown(resultText));
}

// A Polar session keeps the wall clock's offset it was recorded in (+2 h): once chosen for the
// test it shows the start its match showed, the local time of its instant.
TEST_P(CustomScriptsJourney, AChosenPolarSessionShowsTheStartItsMatchShowed) {
  // In Finnish the match's distance has the decimal comma and its minutes read Finnish.
  const struct {
    const char* language;
    const char* settings;
    const char* scripts;
    const char* title;
    const char* subtitle;
  } languages[] = {
      {"en", "Settings", "Custom Scripts", "RUNNING - 2024-01-10 07:15 (8.0km)", "Duration: 40min | polar"},
      {"fi", "Asetukset", "Mukautetut skriptit", "RUNNING - 2024-01-10 07:15 (8,0km)", "Kesto: 40 min | polar"},
  };
  for (const auto& l : languages) {
  SCOPED_TRACE(l.language);
  JourneyDriver app(GetParam());
  if (QLatin1String(l.language) != QLatin1String("en"))
    chooseLanguageAtStart(QString::fromLatin1(l.language));
  ASSERT_TRUE(app.start());
  const Json exercise = Json::parse(R"({"id": "polar-715", "start_time": "2024-01-10T07:15:00",
    "start_time_utc_offset": 120, "duration": "PT40M", "sport": "RUNNING", "detailed_sport_info": "RUNNING",
    "distance": 8000, "calories": 450, "heart_rate": {"average": 148, "maximum": 171}, "samples": []})");
  // Stored as the Polar sync stores what it fetched.
  training::saveTrainingSession(*app.database(), app.objects().trainingServices())(
      integrations::parsePolarJsonSession(exercise), {});

  auto* editor = openEditor(app, false, QString::fromUtf8(l.settings), QString::fromUtf8(l.scripts));
  ASSERT_TRUE(editor);
  auto* picker = app.find("trainingSessionSimpleSearchWidget", editor->window());
  ASSERT_TRUE(picker);
  ASSERT_TRUE(app.type(app.find("sessionSearchField", picker), "running"));
  app.fireTimers(picker);
  QWidget* match = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (match = app.find("searchResultRow", picker)) != nullptr; }));
  auto* title = app.find<QLabel>("resultTitle", match);
  ASSERT_TRUE(title);
  // 05:15 UTC is 07:15 in Helsinki in January.
  EXPECT_EQ(title->text(), QString::fromUtf8(l.title));
  EXPECT_TRUE(app.find(QString::fromUtf8(l.subtitle), match)) << "the match's subtitle does not read " << l.subtitle;
  ASSERT_TRUE(app.click(match));
  app.settle();
  auto* field = app.find<ui::OutlinedTextFieldBase>("sessionSearchField", picker);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), QString::fromUtf8(l.title));
  }
}

// The pre-calculated metrics block opens its form by its + and closes it again with a save; the
// metrics the text reads stand under "Used metrics" as outlined names; a run without a chosen
// session says so; in both languages.
TEST_P(CustomScriptsJourney, APreCalculatedMetricIsAddedByItsPlusAndTheUsedMetricsAreOutlined) {
  const struct {
    const char* language;
    const char* settings;
    const char* scripts;
    const char* add;
    const char* emptyStart;
    const char* kinds;
    const char* metricName;
    const char* lookback;
    const char* save;
    const char* used;
    const char* run;
    const char* noSession;
  } languages[] = {
      {"en", "Settings", "Custom Scripts", "Add Pre-calculated Metric", "No pre-calculated metrics defined. Click + to add metrics",
       "You can add both regular metrics (e.g., sleep.hrv_average) and custom metrics (e.g., custom.fitness_ctl)",
       "Metric Name", "Lookback Days", "Save Metric", "Used metrics", "Run", "No training session selected for testing"},
      {"fi", "Asetukset", "Mukautetut skriptit", "Lisää esilaskettu metriikka", "Esilaskettuja metriikoita ei ole määritetty. Lisää + -painikkeella",
       "Voit lisätä sekä tavallisia metriikoita (esim. sleep.hrv_average) että mukautettuja metriikoita (esim. custom.fitness_ctl)",
       "Metriikan nimi", "Päiviä taaksepäin", "Tallenna metriikka", "Käytetyt metriikat", "Suorita",
       "Testattavaa harjoitusta ei ole valittu"},
  };
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language);
    JourneyDriver app(GetParam());
    if (QLatin1String(l.language) != QLatin1String("en"))
      chooseLanguageAtStart(QString::fromLatin1(l.language));
    ASSERT_TRUE(app.start());
    auto* editor = openEditor(app, false, QString::fromUtf8(l.settings), QString::fromUtf8(l.scripts));
    ASSERT_TRUE(editor);
    QWidget* window = editor->window();
    app.settle();
    // Closed: no form, the empty list says how to add one.
    EXPECT_FALSE(app.find(QString::fromUtf8(l.metricName), window));
    EXPECT_TRUE(shownText(editor, QString::fromUtf8(l.emptyStart)));
    EXPECT_FALSE(shownText(editor, QString::fromUtf8(l.kinds)));

    QWidget* plus = nullptr;
    for (QWidget* w : app.findAll(QString::fromUtf8(l.add), window))
      if (qobject_cast<QToolButton*>(w)) plus = w;
    ASSERT_TRUE(plus) << "no + for a pre-calculated metric";
    ASSERT_TRUE(app.click(plus));
    app.settle();
    EXPECT_TRUE(shownText(editor, QString::fromUtf8(l.kinds)));
    EXPECT_FALSE(shownText(editor, QString::fromUtf8(l.emptyStart)));
    auto* days = app.find<QLineEdit>(QString::fromUtf8(l.lookback), window);
    ASSERT_TRUE(days);
    EXPECT_EQ(days->text(), "1");
    ASSERT_TRUE(app.type(app.find(QString::fromUtf8(l.metricName), window), "training.distance"));
    ASSERT_TRUE(app.clickAt(days, QPoint(days->width() - 4, days->height() / 2)));
    ASSERT_TRUE(app.press(Qt::Key_A, Qt::ControlModifier));
    ASSERT_TRUE(app.typeHere("7"));
    ASSERT_TRUE(app.click(app.find(QString::fromUtf8(l.save), window)));
    app.settle();
    EXPECT_EQ(editor->findChild<custom_scripting::ScriptMetricsForm*>()->preCalculated(), QStringList{"training.distance.lookback(7)"});
    EXPECT_TRUE(shownText(editor, "training.distance.lookback(7)"));
    EXPECT_FALSE(app.find(QString::fromUtf8(l.metricName), window)) << "the form stays open after its save";

    // The starting text reads training.distance: it stands outlined under its title.
    EXPECT_TRUE(shownText(editor, QString::fromUtf8(l.used)));
    bool outlined = false;
    for (auto* chip : editor->findChildren<ui::components::OutlinedText*>())
      outlined = outlined || (JourneyDriver::isShown(chip) && chip->text() == "training.distance");
    EXPECT_TRUE(outlined) << "training.distance is not shown outlined";

    ASSERT_TRUE(app.click(app.find(QString::fromUtf8(l.run), window)));
    EXPECT_TRUE(app.waitFor([&] { return shownText(editor, QString::fromUtf8(l.noSession)); }))
        << "a run without a session does not say so";
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, CustomScriptsJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
