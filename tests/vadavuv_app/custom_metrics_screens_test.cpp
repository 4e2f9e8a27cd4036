// Settings › Custom Metrics through the shell at desktop and phone widths, the palette's
// "Custom metrics" and the manual values form, over the real store and database.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QKeySequence>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QVBoxLayout>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QPlainTextEdit>

#include "common_components/editor_services/editor_services.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_filtering.h"
#include "data/vadavuv_database.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/metrics/screens/custom_metrics/custom_metric_screens.h"
#include "features/metrics/screens/custom_metrics/custom_metric_text_input.h"
#include "features/metrics/screens/metrics_screen_icons.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/training/data/save_session.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_app/app_services.h"
#include "features/metrics/custom_metrics/manually_inputable/custom_metric_manual_input_value.h"
#include "support/drawn_icon.h"
#include "support/training_session_fixtures.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_provider.h"
#include "navigation/commands/global_command_service.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/page_navigator.h"
#include "navigation/page_table.h"
#include "app_settings/settings_provider/settings_notifier.h"
#include "support/event_driving.h"
#include "utils/json.h"
#include "vadavuv_app/command_palette_wiring.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/custom_metrics_wiring.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"

namespace vadavuv::metrics {
namespace {

using namespace vadavuv::app::testing;

// Lets the shell catch up with queued work. Objects released with deleteLater() are not reliably
// deleted by processEvents() outside a running event loop, so DeferredDelete is sent explicitly.
// Handling one event can post another, for example a rebuild that schedules a layout, hence four
// rounds rather than one.
void settleCustomMetricsShell() {
  for (int i = 0; i < 4; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The parameter is the window width in pixels. A test calls start() first, which fills the shared
// AppServices, then works on the dialog through withScreen() and checks results through store() or
// the database.
class CustomMetricsShellTest : public ::testing::TestWithParam<int> {
 protected:
  // Builds the real application window over files in the test's own folder and returns once it is
  // initialized and its events have settled.
  void start(int width) {
    settingsDir_ = env.dir.path() + QStringLiteral("/settings");
    const QString dir = settingsDir_;
    // This callback stands in for the program's own start: it registers the services in the shared
    // AppServices and returns the notifiers the window is built from. It captures its own copy of
    // the path, so it does not depend on the fixture object.
    root = std::make_unique<app::VadavuvApp>(std::nullopt, std::nullopt, [dir](const std::optional<QString>&) {
      app::AppServices& rootServices = app::appServices();
      // A real SQLite file, so values saved in a form can be read back with a query that bypasses
      // the widgets.
      rootServices.database = std::make_shared<db::VadavuvDatabase>(dir + QStringLiteral("/v.sqlite"));
      // As the start does: the athlete's settings before the custom metrics, whose screens read
      // the sessions with them.
      rootServices.settings.athleteSettingsRepository = std::make_shared<athlete::FileAthleteSettingsRepository>(dir);
      app::registerGlobalCommandService(rootServices, {});
      app::registerCustomMetricServices(rootServices, dir);
      app::AppInitializationData data;
      data.settingsNotifier = std::make_shared<settings::SettingsNotifier>(
          settings::SettingsModel(), app::createSettingsRepository(rootServices));
      data.themeNotifier = std::make_shared<ui::VadavuvThemeNotifier>(std::vector<ui::VadavuvTheme>{}, std::nullopt);
      data.athleteSettingsNotifier = athlete::AthleteSettingsNotifier::withDefaults(nullptr);
      data.localeProvider = std::make_shared<l10n::LocaleProvider>(platform::preferencesStore());
      data.authNotifier = std::make_shared<QObject>();
      return data;
    });
    // The width is set before the window is shown and started, so the first layout is already the
    // one for the width under test.
    root->resize(width, 900);
    root->show();
    root->start();
    ASSERT_TRUE(waitUntil([&] { return root->isInitialized(); }));
    settleCustomMetricsShell();
  }
  // The palette's "Custom metrics", whose dialog holds the list, form and manual values at every
  // width (Settings › Custom Metrics is a page of its own, tested with the settings pages).
  void withScreen(const std::function<void(CustommetricListDialog*)>& use) {
    bool used = false;
    ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* d) {
      if (auto* screen = d->findChild<CustommetricListDialog*>(); screen && !used) {
        // Set before `use` runs, because `use` may open further dialogs and so re-enter this hook;
        // those must take the other branch rather than start `use` a second time.
        used = true;
        use(screen);
        // A failed ASSERT inside `use` returns from `use` alone, so the dialog is still closed
        // here and the command can return.
        d->reject();
      } else if (auto* dialog = qobject_cast<ui::VadavuvDialog*>(d)) {
        dialog->chooseAction(1);  // "Delete"
      }
    });
    runPaletteCommand(QStringLiteral("Custom metrics"));
    // Without this check a command that opened no matching dialog would let the test pass, since
    // none of the expectations in `use` would have run.
    EXPECT_TRUE(used) << "the palette's Custom metrics shows no custom metrics";
  }
  // Finds the command by its displayed name, which depends on the language. A test that needs
  // another locale must therefore switch after the command has opened the screen.
  void runPaletteCommand(const QString& name) {
    auto commands = app::appServices().screens.globalCommands;
    ASSERT_NE(commands, nullptr);
    // Kept in a local because `it` points into this list until the action has returned.
    const auto list = commands->getGlobalCommands(root.get());
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.name == name; });
    ASSERT_NE(it, list.end()) << name.toStdString();
    it->action();
  }
  // The hook is static state that would outlast the fixture, so it goes first. The window is then
  // destroyed explicitly and its pending deletions are run while the environment still exists.
  void TearDown() override {
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    root.reset();
    settleCustomMetricsShell();
  }
  // The repository the application itself registered, so a test sees what was really stored and
  // not just what a widget shows.
  std::shared_ptr<AbstractCustomMetricRepository> store() const {
    return app::appServices().customMetrics.store;
  }

  // Members are destroyed in reverse order, so `env`, whose folder holds the settings and the
  // database, must stay declared before `root`.
  StartupEnvironment env;
  QString settingsDir_;
  std::unique_ptr<app::VadavuvApp> root;
};

TEST_P(CustomMetricsShellTest, AFormulaMadeOnThePageIsListedStoredAndOfferedByThePicker) {
  start(GetParam());
  withScreen([&](CustommetricListDialog* list) {
  ASSERT_NE(list, nullptr) << "Settings › Custom Metrics shows no custom metrics";
  EXPECT_EQ(list->title(), QStringLiteral("Custom Metrics"));
  // From the list view the header button opens the form for a new metric.
  list->pressHeaderButton();
  settleCustomMetricsShell();
  auto* form = list->findChild<AddOrUpdateCustomMetricView*>();
  ASSERT_NE(form, nullptr);
  // The dot is what gets this name refused; "half_sleep" below, with an underscore, passes.
  form->nameField()->setText(QStringLiteral("bad.name"));
  form->save();
  EXPECT_TRUE(form->errorText().startsWith(QStringLiteral("Metric name must contain only")));
  form->nameField()->setText(QStringLiteral("half_sleep"));
  // The name is valid by now, so this refusal comes from the formula alone: the division has no
  // right-hand side.
  form->findChild<CustomMetricTextInput*>(QStringLiteral("metricFormula"))->editor()->setPlainText(QStringLiteral("sleep.total_sleep_duration /"));
  form->save();
  EXPECT_TRUE(form->findChild<CustomMetricTextInput*>(QStringLiteral("metricFormula"))->errorText().startsWith(QStringLiteral("Invalid expression: ")));
  // Neither of the two refused saves may have written anything.
  EXPECT_TRUE(store()->getCustomMetrics().empty());
  form->findChild<CustomMetricTextInput*>(QStringLiteral("metricFormula"))->editor()->setPlainText(QStringLiteral("sleep.total_sleep_duration / 2"));
  form->save();
  settleCustomMetricsShell();
  EXPECT_EQ(list->view(), CustomMetricView::list);
  auto* rows = list->findChild<CustomMetricList*>();
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->rowCount(), 1);
  const auto stored = store()->getCustomMetrics();
  ASSERT_EQ(stored.size(), 1u);
  // The name is stored with a prefix the user did not type: "half_sleep" becomes
  // "custom.half_sleep". The expression is kept exactly as typed.
  EXPECT_EQ(stored[0].name, QStringLiteral("custom.half_sleep"));
  EXPECT_EQ(stored[0].expression, QStringLiteral("sleep.total_sleep_duration / 2"));

  // The pickers of the window offer it after the catalogue.
  const auto offered = ui::components::resolveOfferedMetrics(std::nullopt, nullptr,
                                                             ui::components::EditorServicesScope::of(list).customMetrics);
  // Looks for the stored, prefixed name anywhere in the offered list; its position is not checked.
  EXPECT_TRUE(std::any_of(offered.begin(), offered.end(),
                          [](const auto& m) { return m.variable == QLatin1String("custom.half_sleep"); }));

  // Deleting asks first; "Delete" removes it from the list and the file.
  rows->requestDelete(stored[0]);
  settleCustomMetricsShell();
  EXPECT_TRUE(store()->getCustomMetrics().empty());
  // The list widget is looked up again instead of using `rows`, so the check also holds if the
  // view was rebuilt after the deletion.
  EXPECT_EQ(list->findChild<CustomMetricList*>()->rowCount(), 0);
  });
}

TEST_P(CustomMetricsShellTest, ManualValuesAreTypedCheckedAndListedFromTheirRow) {
  start(GetParam());
  CustomMetric weight;
  // The metric does not pass through the form here, so the name must carry the "custom." prefix
  // itself.
  weight.name = QStringLiteral("custom.weight");
  weight.type = CustomMetricType::manualInput;
  weight.valueType = QStringLiteral("number");
  // Added through the notifier the application uses; the metric read from store() below shows that
  // this also writes it to the repository.
  app::appServices().customMetrics.notifier->addCustomMetric(weight);
  settleCustomMetricsShell();
  withScreen([&](CustommetricListDialog* list) {
  ASSERT_NE(list, nullptr);
  const auto metric = store()->getCustomMetrics().at(0);
  EXPECT_EQ(CustomMetricList::subtitleOf(metric), QStringLiteral("Manual input (number)"));
  list->showView(CustomMetricView::manualInput, metric);
  settleCustomMetricsShell();
  EXPECT_EQ(list->findChild<QWidget*>(QStringLiteral("customMetricsHeaderButton"))->isVisible(), false);
  auto* form = list->findChild<AddManualInputView*>();
  ASSERT_NE(form, nullptr);
  form->dateField()->setDate(QDate(2026, 3, 2));
  // The field's object name is "manualInputValue_" followed by the full metric name, prefix
  // included.
  QLineEdit* field = form->findChild<QLineEdit*>(QStringLiteral("manualInputValue_custom.weight"));
  ASSERT_NE(field, nullptr);
  // Refused in words, and the form stays with what was typed: "nan" and "inf" are no numbers either.
  for (const char* text : {"abc", "nan", "NaN", "inf", "-inf", "infinity", "1e999"}) {
    SCOPED_TRACE(text);
    // "1e999" is well formed but beyond the range of a double, which ends near 1.8e308. It has to
    // be refused like the words, or an infinite value could be stored.
    field->setText(QString::fromLatin1(text));
    form->save();
    settleCustomMetricsShell();
    EXPECT_EQ(list->view(), CustomMetricView::manualInput);
    EXPECT_EQ(form->errorText(), QStringLiteral("Please enter a valid number"));
  }
  // The same form object accepts a good value after seven refusals, so a refused save must leave
  // it usable.
  field->setText(QStringLiteral("71.5"));
  form->save();
  settleCustomMetricsShell();
  EXPECT_EQ(list->view(), CustomMetricView::list);

  list->showView(CustomMetricView::manualInputsList, metric);
  settleCustomMetricsShell();
  auto* values = list->findChild<ManualInputValuesList*>();
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(values->values().size(), 1u);
  EXPECT_EQ(values->values()[0].value, QStringLiteral("71.5"));
  // Only a date was entered, so the value is stored at midnight of that day.
  EXPECT_EQ(values->values()[0].datetime, QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
  // The values are read right afterwards without settling events, so deleteAt() has to update them
  // before it returns.
  values->deleteAt(0);
  EXPECT_TRUE(values->values().empty());
  });
}

// In Finnish a number typed with the decimal comma is accepted and stored with the point, as the
// exports and queries read it.
TEST_P(CustomMetricsShellTest, AFinnishDecimalCommaIsStoredWithThePoint) {
  start(GetParam());
  CustomMetric weight;
  weight.name = QStringLiteral("custom.weight");
  weight.type = CustomMetricType::manualInput;
  weight.valueType = QStringLiteral("number");
  app::appServices().customMetrics.notifier->addCustomMetric(weight);
  settleCustomMetricsShell();
  withScreen([&](CustommetricListDialog* list) {
  ASSERT_NE(list, nullptr);
  // Chosen once the palette's English command has opened the screen.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  const auto metric = store()->getCustomMetrics().at(0);
  list->showView(CustomMetricView::manualInput, metric);
  settleCustomMetricsShell();
  auto* form = list->findChild<AddManualInputView*>();
  ASSERT_NE(form, nullptr);
  form->dateField()->setDate(QDate(2026, 3, 2));
  QLineEdit* field = form->findChild<QLineEdit*>(QStringLiteral("manualInputValue_custom.weight"));
  ASSERT_NE(field, nullptr);
  // Dropping the commas as group separators would turn this into 7150 and accept it. Staying on
  // the manual input view shows that it was refused.
  field->setText(QStringLiteral("71,5,0"));
  form->save();
  settleCustomMetricsShell();
  EXPECT_EQ(list->view(), CustomMetricView::manualInput) << "two commas are no number";
  field->setText(QStringLiteral("71,5"));
  form->save();
  settleCustomMetricsShell();
  EXPECT_EQ(list->view(), CustomMetricView::list);
  // Read straight from the database: the first call binds the database, the second names the
  // metrics wanted. The stored text must be "71.5" even though "71,5" was typed.
  const auto stored = getCustomMetricManualInputValues(*app::appServices().database)({metric.name});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].value, QStringLiteral("71.5"));
  });
  // The locale is shared by the whole process. It is reset outside the lambda, so a failed ASSERT
  // in there cannot leave Finnish set for the tests that follow.
  l10n::AppLocalizations::clearCurrent();
}

// The form's "Training Session" tab lists the stored sessions; a value typed there is stored once
// per chosen session, under the date and time of the "Date & Time" tab.
TEST_P(CustomMetricsShellTest, AManualValueTypedForSessionsIsStoredOncePerChosenSession) {
  start(GetParam());
  app::AppServices& rootServices = app::appServices();
  auto database = rootServices.database;
  // The sessions are read as the application reads them, with the athlete's settings.
  ASSERT_TRUE(rootServices.settings.athleteSettingsRepository);
  for (const char* id : {"ride-a", "ride-b"}) {
    auto session = fixtures::multiSportSession();
    // Both sessions come from the same fixture, so the id is what makes them two stored sessions
    // instead of one.
    fixtures::giveSessionId(session, QString::fromLatin1(id));
    // Rows only: this start has no analytical store, and no device is stored.
    for (auto& part : session.sessions) {
      for (auto& lap : part.laps) {
        lap.hrSamples = {};
        lap.speedSamples = {};
        lap.powerSamples = {};
        lap.cadenceSamples = {};
        lap.altitudeSamples = {};
        lap.positionSamples = {};
        lap.distanceSamples = {};
        lap.timeSamples = {};
      }
    }
    session.deviceId.reset();
    session.device.reset();
    session.sessionDevices.reset();
    training::saveTrainingSession(*database, training::trainingServicesFrom(rootServices))(session, {.shouldOverride = true});
  }
  CustomMetric feel;
  feel.name = QStringLiteral("custom.feel");
  feel.type = CustomMetricType::manualInput;
  feel.valueType = QStringLiteral("number");
  rootServices.customMetrics.notifier->addCustomMetric(feel);
  settleCustomMetricsShell();
  withScreen([&](CustommetricListDialog* list) {
  ASSERT_NE(list, nullptr);
  const auto metric = store()->getCustomMetrics().at(0);
  list->showView(CustomMetricView::manualInput, metric);
  settleCustomMetricsShell();
  auto* form = list->findChild<AddManualInputView*>();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->tabs(), nullptr);
  // Shown as "Date & Time": no mnemonic underlines the space.
  EXPECT_TRUE(QKeySequence::mnemonic(form->tabs()->tabText(0)).isEmpty()) << form->tabs()->tabText(0).toStdString();
  // In a tab label a single "&" marks the next character as a shortcut and "&&" draws one
  // ampersand. The label is therefore held as "Date && Time" and turned back into the visible text
  // for the comparison.
  EXPECT_EQ(QString(form->tabs()->tabText(0)).replace(QStringLiteral("&&"), QStringLiteral("&")), QStringLiteral("Date & Time"));
  EXPECT_EQ(form->tabs()->tabText(1), QStringLiteral("Training Session"));
  // Set on the first tab before switching; the stored rows must still carry this date although the
  // save happens from the session tab.
  form->dateField()->setDate(QDate(2026, 3, 4));
  form->tabs()->setCurrentIndex(1);
  ASSERT_EQ(form->findChild<QListWidget*>(QStringLiteral("manualInputSessions"))->count(), 2);
  form->findChild<QLineEdit*>(QStringLiteral("manualInputValue_custom.feel"))->setText(QStringLiteral("7"));
  // No session chosen: said in the form, nothing stored, the form stays.
  form->save();
  settleCustomMetricsShell();
  EXPECT_EQ(list->view(), CustomMetricView::manualInput);
  EXPECT_EQ(form->errorText(), QStringLiteral("Please select a session"));
  // Choosing and unchoosing marks the row; both chosen, one row each.
  auto* sessions = form->findChild<QListWidget*>(QStringLiteral("manualInputSessions"));
  // Emitting the signal directly runs the list's click handling without a mouse. The clicks on
  // rows 0, 1, 0, 0 give the selections {0}, {0, 1}, {1} and {1, 0}, so a click toggles its row
  // and leaves the other alone.
  sessions->itemClicked(sessions->item(0));
  EXPECT_TRUE(sessions->item(0)->text().contains(QChar(0x2713)));
  sessions->itemClicked(sessions->item(1));
  sessions->itemClicked(sessions->item(0));
  EXPECT_FALSE(sessions->item(0)->text().contains(QChar(0x2713)));
  sessions->itemClicked(sessions->item(0));
  // The chosen ids are copied before saving, while the form is still on screen.
  QStringList chosen;
  for (const auto& c : form->controller()->selectedSessions) chosen << c.id;
  EXPECT_EQ(chosen.size(), 2);
  form->save();
  settleCustomMetricsShell();
  EXPECT_EQ(list->view(), CustomMetricView::list);

  const auto stored = getCustomMetricManualInputValues(*database)({metric.name});
  ASSERT_EQ(stored.size(), 2u);
  QStringList storedFor;
  for (const auto& v : stored) {
    EXPECT_EQ(v.value, QStringLiteral("7"));
    EXPECT_EQ(v.datetime, QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    // A row stored without a session becomes an empty string here and makes the comparison below
    // fail.
    storedFor << v.trainingSessionId.value_or(QString());
  }
  // Rows may come back from the database in a different order than the sessions were chosen in, so
  // both lists are sorted first.
  storedFor.sort();
  chosen.sort();
  EXPECT_EQ(storedFor, chosen);
  });
}

// Runs the four tests of the fixture at both widths, eight runs in all.
INSTANTIATE_TEST_SUITE_P(Widths, CustomMetricsShellTest, ::testing::Values(1400, 500));

TEST(CustomMetricTextInputTest, SuggestsCompletesAndRemovesWholeNames) {
  const QStringList catalogue{QStringLiteral("sleep.score"), QStringLiteral("training.distance"), QStringLiteral("training.duration")};
  // The custom names come from a function, not a fixed list.
  CustomMetricTextInput input(catalogue, [] { return QStringList{QStringLiteral("custom.load")}; }, QString());
  // A completely empty text offers the three catalogue names without the custom one. After "a "
  // below, where a new word begins, all four are offered.
  EXPECT_EQ(input.suggestionsFor(QString()), catalogue);
  // Matching ignores case.
  EXPECT_EQ(input.suggestionsFor(QStringLiteral("SLEEP.")), QStringList{QStringLiteral("sleep.score")});
  // An opening bracket before the word is skipped when matching, so "(tra" finds the names
  // starting with "tra".
  EXPECT_EQ(input.suggestionsFor(QStringLiteral("a + (tra")),
            (QStringList{QStringLiteral("training.distance"), QStringLiteral("training.duration")}));
  // Without a space "+" does not end a word: the whole of "x+train" is looked up, and no name
  // starts with it.
  EXPECT_TRUE(input.suggestionsFor(QStringLiteral("x+train")).isEmpty());
  EXPECT_EQ(input.suggestionsFor(QStringLiteral("custom.")), QStringList{QStringLiteral("custom.load")});
  EXPECT_EQ(input.suggestionsFor(QStringLiteral("a ")).size(), 4);

  input.editor()->setPlainText(QStringLiteral("a + (train"));
  // Choosing replaces the whole last word from position 4, bracket included, so "(train" becomes
  // "training.distance".
  input.chooseSuggestion(QStringLiteral("training.distance"));
  EXPECT_EQ(input.text(), QStringLiteral("a + training.distance"));
  // Pairs of start and length: the name begins at 4 and is 17 characters long.
  EXPECT_EQ(input.highlightedNames(), (std::vector<std::pair<int, int>>{{4, 17}}));
  input.editor()->setPlainText(QStringLiteral("sleep.scorex"));
  EXPECT_TRUE(input.highlightedNames().empty());  // inside a longer word

  input.editor()->setPlainText(QStringLiteral("2 * sleep.score"));
  // setPlainText() leaves the cursor at the start, so it is moved behind the name before Backspace
  // is sent.
  QTextCursor c = input.editor()->textCursor();
  c.movePosition(QTextCursor::End);
  input.editor()->setTextCursor(c);
  QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(input.editor(), &backspace);
  // One Backspace removes all 11 characters of "sleep.score", and the cursor moves from 15 back to
  // 4.
  EXPECT_EQ(input.text(), QStringLiteral("2 * "));
  EXPECT_EQ(input.editor()->textCursor().position(), 4);
}

// The form in a tall window: each row stands right under the one before it, whatever height is
// left over (the formula field used to stand some 150 px under the rows above it).
TEST(CustomMetricFormLook, RowsStandTogetherAtTheTopOfATallForm) {
  CustomMetricScreenServices services;
  services.catalogue = {QStringLiteral("sleep.score")};
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* form = new AddOrUpdateCustomMetricView(services, std::nullopt, {}, {});
  // The layout gives the form to the window, which deletes it; the second form below is owned the
  // same way.
  column->addWidget(form);
  // Far taller than the rows need, so spare height handed out between them would show up as a gap.
  window.resize(700, 1400);
  window.show();
  test::processPendingEvents();
  // Positions are mapped into the form because the widgets may sit in different parents, where
  // their own y values could not be compared.
  const auto bottomOf = [form](QWidget* w) { return w->mapTo(form, QPoint(0, w->height())).y(); };
  const auto topOf = [form](QWidget* w) { return w->mapTo(form, QPoint(0, 0)).y(); };
  EXPECT_LT(topOf(form->nameField()), 80);
  EXPECT_LT(topOf(form->findChild<QComboBox*>(QStringLiteral("metricType"))) - bottomOf(form->nameField()), 40);
  EXPECT_LT(topOf(form->findChild<CustomMetricTextInput*>(QStringLiteral("metricFormula"))) - bottomOf(form->findChild<QComboBox*>(QStringLiteral("metricType"))), 40);
  // The name field and the formula are the kit's outlined fields, found by their labels.
  EXPECT_EQ(form->nameField()->accessibleName(), QStringLiteral("Metric name"));
  auto* expression = form->findChild<CustomMetricTextInput*>(QStringLiteral("metricFormula"))->findChild<ui::VadavuvTextField*>();
  ASSERT_NE(expression, nullptr);
  EXPECT_EQ(expression->accessibleName(), QStringLiteral("Metric expression"));
  EXPECT_TRUE(expression->isAncestorOf(form->findChild<CustomMetricTextInput*>(QStringLiteral("metricFormula"))->editor()));

  // The manual-input form: its value field right under the date row, not spread down the window.
  CustomMetric weight;
  weight.name = QStringLiteral("custom.weight");
  weight.type = CustomMetricType::manualInput;
  weight.valueType = QStringLiteral("number");
  auto* values = new AddManualInputView(services, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), weight, {});
  column->addWidget(values);
  // Both forms share the column; hiding the first gives its space to the second before that one is
  // measured.
  form->hide();
  test::processPendingEvents();
  QLineEdit* field = values->findChild<QLineEdit*>(QStringLiteral("manualInputValue_custom.weight"));
  ASSERT_NE(field, nullptr);
  EXPECT_LT(field->mapTo(values, QPoint(0, 0)).y() - values->dateField()->mapTo(values, QPoint(0, values->dateField()->height())).y(),
            80);
}

// Titles take the theme's sizes: building the dialog warns about no font size.
TEST(CustomMetricFormLook, TheDialogSetsNoInvalidFontSizes) {
  // A Qt message handler is a plain function pointer, so the lambda cannot capture anything and
  // needs a static list. The list outlives the test and is cleared in case the test runs again in
  // the same process.
  static QStringList warnings;
  warnings.clear();
  // The handler applies to the whole process and keeps messages from the usual output while
  // installed, so the previous one is put back before the results are checked.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    warnings << text;
  });
  {
    // The inner scope also destroys the widgets while messages are still being collected.
    CustomMetricScreenServices services;
    CustommetricListDialog dialog(services);
    dialog.showView(CustomMetricView::add, std::nullopt);
    dialog.showView(CustomMetricView::list, std::nullopt);
    CustomMetricTextInput input({}, {}, QString());
  }
  qInstallMessageHandler(previous);
  // Other messages are ignored; Qt names setPointSize in its warning about a size of zero or less.
  for (const QString& w : warnings) EXPECT_FALSE(w.contains(QStringLiteral("setPointSize"))) << w.toStdString();
}

// The header button leads back with the list icon, and adds with the plus.
TEST(CustomMetricFormLook, TheHeaderButtonShowsTheListIconToGoBack) {
  CustomMetricScreenServices services;
  CustommetricListDialog dialog(services);
  auto* button = qobject_cast<ui::VadavuvIconButton*>(dialog.findChild<QWidget*>(QStringLiteral("customMetricsHeaderButton")));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(test::drawnIcon(*button, {kListIcon}), ui::LucideIcon::plus);
  dialog.showView(CustomMetricView::add, std::nullopt);
  EXPECT_EQ(test::drawnIcon(*button, {kListIcon}), kListIcon);
  // Guards the constant itself: if kListIcon were the same glyph as listFilter, the check above
  // would still pass.
  EXPECT_NE(test::drawnIcon(*button, {kListIcon}), ui::LucideIcon::listFilter);
}

// The screens' own glyphs are the installed font's "list" and "layout-grid".
TEST(CustomMetricFormLook, TheScreensOwnIconsAreTheFontsListAndGrid) {
  const QString dir = QFileInfo(QStringLiteral(VADAVUV_LUCIDE_FONT_PATH)).absolutePath();
  QFile file(dir + QStringLiteral("/codepoints.json"));
  // The code point table is looked for beside the font; where it is absent the test is skipped
  // instead of failed.
  if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "codepoints.json not installed";
  const Json points = Json::parse(file.readAll().toStdString());
  EXPECT_EQ(points["list"].get<int>(), int(ui::codePoint(kListIcon)));
  EXPECT_EQ(points["layout-grid"].get<int>(), int(ui::codePoint(kLayoutGridIcon)));
}

// The rows of the open suggestion box; none while it is closed.
QStringList shownSuggestions() {
  // Searches all widgets of the application, since a popup can be a window of its own and not a
  // child of the input.
  for (QWidget* w : QApplication::allWidgets()) {
    auto* box = qobject_cast<QAbstractItemView*>(w);
    if (!box || box->objectName() != QLatin1String("metricExpressionSuggestions") || !box->isVisible()) continue;
    QStringList rows;
    for (int r = 0; r < box->model()->rowCount(); ++r) rows << box->model()->index(r, 0).data().toString();
    return rows;
  }
  return {};
}

// A word no name starts with opens the box with "No items found!", which chooses nothing.
TEST(CustomMetricTextInputTest, AWordWithoutSuggestionsSaysNoItemsFound) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* input = new CustomMetricTextInput({QStringLiteral("sleep.score")}, {}, QString());
  column->addWidget(input);
  window.resize(600, 300);
  window.show();
  // Keyboard focus takes effect only in the active window, so the window is activated before the
  // editor asks for it.
  QApplication::setActiveWindow(&window);
  input->editor()->setFocus();
  test::processPendingEvents();
  input->editor()->setPlainText(QStringLiteral("x+train"));
  test::processPendingEvents();
  EXPECT_EQ(shownSuggestions(), QStringList{CustomMetricTextInput::noItemsFoundText()});
  // The placeholder row is passed in like a real choice and must leave the typed text alone.
  input->chooseSuggestion(CustomMetricTextInput::noItemsFoundText());
  EXPECT_EQ(input->text(), QStringLiteral("x+train"));
  // The box must recover from the placeholder and list real names again once a word matches.
  input->editor()->setPlainText(QStringLiteral("sle"));
  test::processPendingEvents();
  EXPECT_EQ(shownSuggestions(), QStringList{QStringLiteral("sleep.score")});
}

}  // namespace
}  // namespace vadavuv::metrics
