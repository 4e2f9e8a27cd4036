// With Finnish chosen, Home's widget editors read Finnish: the progress bar's, the table's, the
// clock graph's, the samples widget's and the progress calendar's, as Home › add widget opens them and again as a tile's
// actions menu's "Edit widget" opens them for the stored tile (the dashboard in edit mode); the
// tiles themselves too.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>

#include <set>

#include "dependency_injection/service_registry.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/home_page.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/app_texts.h"
#include "l10n/locale_provider.h"
#include "navigation/sidebar/sidebar_item.h"
#include "platform/preferences_store.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"

namespace vadavuv::test {
namespace {

// The check of what a screen reads, as the pages' language journey makes it.
// Words that are names in either language: products, services, file formats, units.
const std::set<QString>& names() {
  static const std::set<QString> words = {
      "vadavuv", "ai",   "polar", "oura", "garmin", "intervals", "icu",  "apple", "health", "strava",
      "fit",     "gpx",  "tcx",   "lua",  "json",   "csv",       "zip",  "ftp",   "hr",     "km",
      "kcal",    "bpm",  "w",     "ctrl", "shift",  "alt",       "cmd",  "api",   "http",   "url",
      "icloud",  "drive", "id",   "rpe",  "tss",    "vo",        "max",  "min",   "h",      "m",
      "s",       "mi",   "ms",    "inter", "ok",    "ios",       "macos", "linux", "duckdb", "sql",
      "flow",    "oauth", "pro",
      // A session's sport is its stored type, shown as stored wherever sessions are listed.
      "running",
  };
  return words;
}

// Common English words of an interface; the English forms of the text list join them below.
const char* const kEnglishWords[] = {
    "a",        "about",    "account",  "activity", "add",      "all",      "and",      "any",      "apply",
    "are",      "ask",      "assign",   "athlete",  "average",  "back",     "backup",   "by",       "calendar",
    "cancel",   "chart",    "choose",   "clear",    "click",    "close",    "color",    "colour",   "columns",
    "compare",  "connect",  "connected", "copy",    "create",   "custom",   "daily",    "dashboard", "date",
    "day",      "days",     "default",  "delete",   "description", "details", "disconnect", "distance", "done",
    "duration", "edit",     "editor",   "empty",    "enter",    "error",    "every",    "explore",  "export",
    "failed",   "file",     "files",    "filter",   "find",     "first",    "for",      "from",     "general",
    "goal",     "graph",    "have",     "heart",    "help",     "here",     "hide",     "history",  "home",
    "hour",     "hours",    "import",   "in",       "integration", "integrations", "is",  "it",       "items",
    "language", "last",     "laps",     "learn",    "list",     "load",     "loading",  "location", "manage",
    "metric",   "metrics",  "minutes",  "month",    "more",     "name",     "new",      "next",     "nights",
    "no",       "none",     "not",      "nothing",  "now",      "of",       "off",      "open",     "or",
    "other",    "page",     "pace",     "plan",     "planning", "please",   "power",    "previous", "range",
    "rate",     "recent",   "refresh",  "remove",   "rename",   "reset",    "restore",  "results",  "run",
    "running",  "save",     "script",   "scripts",  "search",   "select",   "session",  "sessions", "settings",
    "show",     "sign",     "sleep",    "sort",     "speed",    "start",    "storage",  "sync",     "tag",
    "tags",     "template", "templates", "the",     "this",     "time",     "to",       "today",    "total",
    "training", "type",     "unit",     "units",    "update",   "use",      "value",    "view",     "week",
    "weekly",   "when",     "widget",   "widgets",  "with",     "workout",  "year",     "yet",      "you",
    "your",     "zone",     "zones",    "january",  "february", "march",    "april",    "june",     "july",
    "august",   "september", "october", "november", "december", "mon",     "tue",      "wed",      "thu",
    "fri",      "sat",      "sun",
};

struct TextForms {
  const char* english;
  const char* finnish;
};
constexpr TextForms kForms[] = {
#define VADAVUV_TEXT(key, english, finnish) {english, finnish},
#include "l10n/app_text_list.h"
#undef VADAVUV_TEXT
};

QStringList wordsOf(const QString& text) {
  static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
  QStringList words;
  for (auto it = word.globalMatch(text); it.hasNext();) words << it.next().captured().toLower();
  return words;
}

// The words a user reads as language: identifiers (snake_case, dotted metric keys such as
// training.distance) are names.
QStringList readWordsOf(const QString& text) {
  static const QRegularExpression token(QStringLiteral("[A-Za-z0-9]+(?:[_.][A-Za-z0-9]+)*"));
  QStringList words;
  for (auto it = token.globalMatch(text); it.hasNext();) {
    const QString t = it.next().captured();
    if (t.contains(QLatin1Char('_')) || t.contains(QLatin1Char('.'))) continue;
    words << wordsOf(t);
  }
  return words;
}

// English words no Finnish text uses and no name is.
const std::set<QString>& englishWords() {
  static const std::set<QString> words = [] {
    std::set<QString> finnish;
    for (const TextForms& f : kForms) {
      for (const QString& w : wordsOf(QString::fromUtf8(f.finnish))) finnish.insert(w);
    }
    std::set<QString> english;
    for (const char* w : kEnglishWords) english.insert(QString::fromLatin1(w));
    for (const TextForms& f : kForms) {
      for (const QString& w : wordsOf(QString::fromUtf8(f.english))) english.insert(w);
    }
    std::set<QString> kept;
    for (const QString& w : english) {
      if (!finnish.count(w) && !names().count(w) && w.size() > 1) kept.insert(w);
    }
    return kept;
  }();
  return words;
}

QStringList englishIn(const QString& text) {
  // A metric namespace standing alone ("custom.") is a name as well.
  static const QRegularExpression prefix(QStringLiteral("^[a-z_]+\\.$"));
  if (prefix.match(text).hasMatch()) return {};
  QStringList found;
  for (const QString& w : readWordsOf(text)) {
    if (englishWords().count(w)) found << w;
  }
  return found;
}

QString plain(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  QTextDocument doc;
  doc.setHtml(text);
  return doc.toPlainText();
}

// The user's own names: the dashboards' in the selector and the phone's pills ("default" is the
// first one's).
bool showsUsersNames(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->objectName() == QLatin1String("dashboardSelector") || w->objectName() == QLatin1String("dashboardPill"))
      return true;
  }
  return false;
}

// The session graph a samples tile draws is the session page's own graph (its series chips and
// axis choices), put into Finnish and checked with that page.
bool drawsSessionSeries(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->objectName() == QLatin1String("sessionSamplesWidgetContent")) return true;
  }
  return false;
}

// A text a user reads and the widget showing it (its class and object name, for the message).
struct ShownText {
  QString text;
  QString widget;
};

// What a user reads in `root`'s shown widgets.
QList<ShownText> shownTexts(QWidget* root) {
  QList<ShownText> shown;
  QSet<QString> seen;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!JourneyDriver::isShown(w) || showsUsersNames(w) || drawsSessionSeries(w)) continue;
    QStringList texts;
    texts << w->toolTip() << w->accessibleName();
    if (w->isWindow()) texts << w->windowTitle();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << plain(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* field = qobject_cast<QLineEdit*>(w)) texts << field->placeholderText();
    if (auto* edit = qobject_cast<QTextEdit*>(w)) texts << edit->placeholderText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) texts << edit->placeholderText();
    if (auto* box = qobject_cast<QComboBox*>(w)) texts << box->currentText() << box->placeholderText();
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts << group->title();
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i) << tabs->tabToolTip(i);
    }
    if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model()) {
      for (int i = 0; i < header->count(); ++i) {
        if (!header->isSectionHidden(i)) texts << header->model()->headerData(i, header->orientation()).toString();
      }
    }
    if (auto* label = qobject_cast<ui::components::AnimatedSidebarLabel*>(w)) texts << label->text();
    const QVariant text = w->property("text");
    if (text.canConvert<QString>()) texts << plain(text.toString());
    const QVariant placeholder = w->property("placeholderText");
    if (placeholder.canConvert<QString>()) texts << placeholder.toString();
    const QString where = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName();
    for (const QString& t : texts) {
      if (t.isEmpty() || seen.contains(t)) continue;
      seen.insert(t);
      shown.push_back({t, where});
    }
  }
  return shown;
}

// A metric's id ("training.duration", or a column's "distance" in its chip's remove button) is a
// name, whatever words it is made of.
bool isMetricId(const QString& text) {
  static const QRegularExpression id(QStringLiteral("^[a-z0-9_]+(\\.[a-z0-9_]+)+$"));
  static const QRegularExpression removeColumn(QLatin1Char('^') +
                                               QRegularExpression::escape(l10n::uiText(l10n::Text::columnRemovePrefix)) +
                                               QStringLiteral("[a-z0-9_]+$"));
  return id.match(text).hasMatch() || removeColumn.match(text).hasMatch();
}


void expectNoEnglish(QWidget* root, const QString& where) {
  for (const ShownText& shown : shownTexts(root)) {
    if (isMetricId(shown.text)) continue;
    const QStringList words = englishIn(shown.text);
    EXPECT_TRUE(words.isEmpty()) << where.toStdString() << ": \"" << shown.text.left(120).toStdString()
                                 << "\" reads English (" << words.join(QStringLiteral(", ")).toStdString() << ") in "
                                 << shown.widget.toStdString();
  }
}

class WidgetEditorsLanguageJourney : public ::testing::TestWithParam<QSize> {};

struct EditorKind {
  l10n::Text type;
  const char* editor;
};

// The editor's own object name, so a wrong type choice fails here and not in the text check.
constexpr EditorKind kKinds[] = {
    {l10n::Text::homeKindProgressBar, "progressBarEditor"},
    {l10n::Text::homeKindDataTable, "dataTableWidgetEditor"},
    {l10n::Text::homeKindClockGraph, "clockGraphEditor"},
    {l10n::Text::homeKindSessionSamples, "trainingSessionSamplesEditor"},
    {l10n::Text::homeKindProgressCalendar, "progressCalendarEditor"},
};

// The dialog once its editor, preview and their queries have settled.
void settleDialog(JourneyDriver& app) {
  app.settle();
  app.fireTimers();
  app.settle();
}

// The user turns the wheel over the page's margin until the tile's top, where its actions
// button sits, stands inside the page and clear of the phone's floating "+".
void scrollTileTopIntoView(JourneyDriver& app, QWidget* tile) {
  QScrollArea* area = nullptr;
  for (QWidget* w = tile->parentWidget(); w && !area; w = w->parentWidget()) area = qobject_cast<QScrollArea*>(w);
  if (!area) return;
  QWidget* port = area->viewport();
  QWidget* plus = app.isPhone() ? app.find("phoneAddButton") : nullptr;
  constexpr int kTop = 48;
  for (int i = 0; i < 80; ++i) {
    const int top = tile->mapTo(port, QPoint(0, 0)).y();
    const QRect band(tile->mapToGlobal(QPoint(0, 0)), QSize(tile->width(), kTop));
    const bool covered = plus && JourneyDriver::isShown(plus) && QRect(plus->mapToGlobal(QPoint(0, 0)), plus->size()).intersects(band);
    const int notches = top < 0 ? 1 : (top + kTop > port->height() || covered) ? -1 : 0;
    if (notches == 0 || !app.wheel(port, QPoint(2, port->height() / 2), notches)) return;
    app.settle();
  }
}

TEST_P(WidgetEditorsLanguageJourney, TheProgressBarTableClockSamplesAndCalendarEditorsSpeakFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // A run, so the samples editor offers a session and the table a row.
  const std::int64_t yesterday = QDateTime(QDate::currentDate().addDays(-1), QTime(7, 0)).toMSecsSinceEpoch();
  const QString run = writeRunFit(app.home(), yesterday, QStringLiteral("run.fit"));
  ASSERT_FALSE(run.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, run));
  ASSERT_TRUE(app.restart(
      [] { platform::preferencesStore()->setString(l10n::LocaleProvider::kPreferenceKey, QStringLiteral("fi")); }));
  auto controller = app.registry().tryFind<home::HomePageController>();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.waitFor([&] { return !controller->isLoading(); }));
  settleDialog(app);

  for (const EditorKind& kind : kKinds) {
    const QString type = l10n::uiText(kind.type);
    const QString where = QStringLiteral("Koti › lisää widget › ") + type;
    addWidget(app, [&](QWidget* dialog) {
      chooseWidgetType(app, dialog, type);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(app.waitForWidget(kind.editor, dialog)) << type.toStdString() << " shows no " << kind.editor;
      settleDialog(app);
      expectNoEnglish(dialog, where);
      ASSERT_TRUE(app.click("widgetDialogSave", dialog));
    });
    if (HasFatalFailure()) return;
    app.settle();
  }
  // The desktop's dashboard stays in edit mode after an add, where each tile shows its actions;
  // on a phone the app bar's edit button turns it on.
  if (!controller->isEditMode()) ASSERT_TRUE(app.click(app.isPhone() ? "phoneEditButton" : "editDashboardButton"));
  ASSERT_TRUE(app.waitFor([&] { return controller->isEditMode(); }));
  ASSERT_TRUE(app.waitFor([&] { return controller->currentDashboardWidgets().size() == std::size(kKinds); }))
      << controller->currentDashboardWidgets().size() << " widgets on the dashboard";
  settleDialog(app);
  auto* home = app.first<home::HomePage>();
  ASSERT_TRUE(home);
  expectNoEnglish(home, QStringLiteral("Koti, viisi widgettiä, muokkaustila"));

  // Each stored tile's editor, opened by its actions menu.
  QList<ui::DashboardWidgetWithActionButtons*> tiles;
  for (auto* tile : home->findChildren<ui::DashboardWidgetWithActionButtons*>())
    if (JourneyDriver::isShown(tile)) tiles << tile;
  ASSERT_EQ(tiles.size(), static_cast<int>(std::size(kKinds)));
  for (ui::DashboardWidgetWithActionButtons* tile : tiles) {
    scrollTileTopIntoView(app, tile);
    QWidget* actions = app.waitForWidget("widgetActionsButton", tile);
    ASSERT_TRUE(actions) << "tile " << tiles.indexOf(tile) << " shows no actions button";
    expectNoEnglish(tile, QStringLiteral("Koti › widgetin toiminnot"));
    ASSERT_TRUE(app.withModals(
        [&] { ASSERT_TRUE(app.click(actions)); },
        {[&](QWidget* menu) {
           expectNoEnglish(menu, QStringLiteral("Koti › widgetin valikko"));
           ASSERT_TRUE(app.click(l10n::uiText(l10n::Text::homeMenuEditWidget), menu));
         },
         [&](QWidget* dialog) {
           settleDialog(app);
           expectNoEnglish(dialog, QStringLiteral("Koti › muokkaa widgettiä"));
           EXPECT_TRUE(app.press(Qt::Key_Escape));
         }}));
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, WidgetEditorsLanguageJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
