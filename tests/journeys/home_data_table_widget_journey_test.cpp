// Home › Add widget: with a run imported as a user imports it, the user adds a Data Table tile
// with the sport's column; the tile reads the run's sport by the app's name for it ("Running"),
// not the stored "run"; its row's menu leads to the similar sessions and the tag dialog; and after
// a restart in Finnish the sport reads by its Finnish name. A run's row menu tags, opens and
// removes the run; a night's row menu is the day menu of its day, and a tap on the night's row opens
// that night (the tile's rows took no taps).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <functional>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/home/home_page.h"
#include "features/sleep/screens/details/sleep_details_view_with_query.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/screens/assign_tag_dialog.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/language_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/tag_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"

namespace vadavuv::test {
namespace {

using l10n::CommonText;
using l10n::ExplorerText;
using l10n::HomeText;
using l10n::TagText;
using l10n::uiText;

// What the Home tile's table paints in the first row's sport cell; empty until a row shows.
QString shownSport(JourneyDriver& app) {
  auto* home = app.waitForFirst<home::HomePage>();
  auto* table = home ? app.first<ui::VadavuvDataTable>(home) : nullptr;
  if (!table || table->rowCount() == 0) return {};
  const auto& columns = table->columns();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].key == QLatin1String("training.type"))
      return table->view()->model()->index(0, static_cast<int>(c)).data(Qt::DisplayRole).toString();
  }
  return {};
}

// Home › Add widget › Data Table with one column of `metric`, then out of editing.
void addTableTile(JourneyDriver& app, const QString& metric) {
  if (!app.isPhone()) {
    ASSERT_TRUE(app.goBySidebar({QStringLiteral("Home")}));
  }
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, uiText(HomeText::homeKindDataTable));
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    QWidget* editor = app.waitForWidget("dataTableWidgetEditor", dialog);
    ASSERT_TRUE(editor) << "the Data Table type shows no table editor";
    QWidget* columns = app.find("integrationAwareColumnSelector", editor);
    ASSERT_TRUE(columns);
    pickMetric(app, app.find("metricField", columns), metric);
    if (::testing::Test::HasFatalFailure()) return;
    app.settle();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (::testing::Test::HasFatalFailure()) return;
  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
}

ui::VadavuvDataTable* homeTable(JourneyDriver& app) {
  auto* home = app.waitForFirst<home::HomePage>();
  return home ? app.first<ui::VadavuvDataTable>(home) : nullptr;
}

// The first row's menu as the user opens it: the row's "…" on the desktop, a right click on the
// row on a phone, whose table has no menu column.
void openFirstRowMenu(JourneyDriver& app) {
  // A new dashboard's page may still be sliding in.
  app.settle();
  auto* table = homeTable(app);
  ASSERT_TRUE(table && table->rowCount() > 0) << "the tile shows no row";
  QTableView* view = table->view();
  const auto& columns = table->columns();
  const auto menu = std::find_if(columns.begin(), columns.end(),
                                 [](const auto& c) { return c.kind == ui::VadavuvDataTable::ColumnKind::menu; });
  if (app.isPhone()) {
    ASSERT_EQ(menu, columns.end()) << "the phone's table shows a menu column";
    // A right click (a long press) on the row through the window, which turns it into the
    // context menu request a window system sends.
    const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
    // The pointer onto the row first, which scrolls the tile into view.
    ASSERT_TRUE(app.moveMouseTo(view->viewport(), at));
    QWidget* window = view->window();
    ASSERT_TRUE(window->windowHandle()) << "the table's window has no native window";
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, view->viewport()->mapTo(window, at));
    return;
  }
  ASSERT_NE(menu, columns.end()) << "the tile's table has no menu column";
  const int column = static_cast<int>(menu - columns.begin());
  ASSERT_TRUE(app.clickAt(view->viewport(), view->visualRect(view->model()->index(0, column)).center()));
}

QAction* menuAction(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

// Inside a desktop menu: the arrow keys pick `entry` and open its submenu (the pointer's own
// delayed opening waits on a timer the menu's loop here never reaches); `inside` runs with the
// submenu and must close it.
void inSubmenu(JourneyDriver& app, QWidget* menu, const QString& entry, const std::function<void(QWidget* sub)>& inside) {
  auto* outer = qobject_cast<QMenu*>(menu);
  ASSERT_TRUE(outer) << "the row menu is no menu";
  QAction* opener = menuAction(outer, entry);
  ASSERT_TRUE(opener) << "the menu holds no " << entry.toStdString();
  ASSERT_TRUE(app.withModal(
      [&] {
        // The arrow keys walk down to the entry (a pointer resting where the menu opened moves
        // nothing).
        for (int i = 0; i < outer->actions().size() && outer->activeAction() != opener; ++i)
          ASSERT_TRUE(app.press(Qt::Key_Down));
        ASSERT_EQ(outer->activeAction(), opener) << "the keys do not reach " << entry.toStdString();
        ASSERT_TRUE(app.press(Qt::Key_Right));
      },
      inside));
}

// The submenu's `item` pressed.
void pressInMenu(JourneyDriver& app, QWidget* sub, const QString& item) {
  auto* menu = qobject_cast<QMenu*>(sub);
  ASSERT_TRUE(menu) << "the submenu is no menu";
  QAction* action = menuAction(menu, item);
  ASSERT_TRUE(action) << "the submenu holds no " << item.toStdString();
  ASSERT_TRUE(app.clickAt(menu, menu->actionGeometry(action).center()));
}

QStringList menuTexts(QWidget* popup) {
  QStringList out;
  if (auto* m = qobject_cast<QMenu*>(popup))
    for (QAction* a : m->actions()) out << a->text();
  return out;
}

struct StoredTag {
  QString typeId;
  QString sessionId;
  qint64 startTime = 0;
};

// A text column's value; empty for NULL.
QString sqlText(const db::SqlValue& value) {
  const auto* text = std::get_if<QString>(&value);
  return text ? *text : QString();
}

std::vector<StoredTag> storedTags(JourneyDriver& app) {
  std::vector<StoredTag> out;
  for (const auto& row : app.database()->select(QStringLiteral("SELECT abstract_tag_id, session_id, start_time FROM tags ORDER BY start_time")))
    out.push_back({db::sqlValueToString(row.value(u"abstract_tag_id")), sqlText(row.value(u"session_id")),
                   std::get<qint64>(row.value(u"start_time"))});
  return out;
}

void storeTagType(JourneyDriver& app, const QString& id, const QString& name) {
  tags::AbstractTag type;
  type.id = id;
  type.tagTypeCode = name.toLower();
  type.customName = name;
  type.integration = QStringLiteral("vadavuv");
  type.color = QStringLiteral("0xFF10B981");
  tags::insertAbstractTag(*app.database(), type);
}

class HomeDataTableWidgetJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(HomeDataTableWidgetJourney, TheSportColumnShowsTheSportsNameInEnglishAndFinnish) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // Inside the new tile's default range, the past 30 days.
  const std::int64_t start = QDateTime::currentDateTimeUtc().addDays(-2).toMSecsSinceEpoch();
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), start, QStringLiteral("run.fit"))));
  ASSERT_FALSE(storedSessionId(app).isEmpty()) << "the run was not stored";
  const auto stored = app.database()->select(QStringLiteral("SELECT type FROM training_sessions"));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].value(u"type"), db::SqlValue(QStringLiteral("running"))) << "the importer's type for a FIT run";

  // The import's notice covers the phone's + until it goes.
  ASSERT_TRUE(importNoticeGone(app));
  app.settle();
  if (!app.isPhone()) {
    ASSERT_TRUE(app.goBySidebar({QStringLiteral("Home")}));
  }
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, uiText(HomeText::homeKindDataTable));
    if (HasFatalFailure()) return;
    app.settle();
    QWidget* editor = app.waitForWidget("dataTableWidgetEditor", dialog);
    ASSERT_TRUE(editor) << "the Data Table type shows no table editor";
    QWidget* columns = app.find("integrationAwareColumnSelector", editor);
    ASSERT_TRUE(columns);
    pickMetric(app, app.find("metricField", columns), QStringLiteral("training.type"));
    if (HasFatalFailure()) return;
    app.settle();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  EXPECT_TRUE(app.waitFor([&] { return shownSport(app) == QLatin1String("Running"); }))
      << "the tile shows \"" << shownSport(app).toStdString() << "\" for the run";

  // The row's "…" (a desktop table's column) offers the session's similar sessions; this store
  // has no other run.
  if (!app.isPhone()) {
    auto* home = app.waitForFirst<home::HomePage>();
    auto* table = home ? app.first<ui::VadavuvDataTable>(home) : nullptr;
    ASSERT_TRUE(table);
    QTableView* view = table->view();
    const auto& columns = table->columns();
    const auto menu = std::find_if(columns.begin(), columns.end(),
                                   [](const auto& c) { return c.kind == ui::VadavuvDataTable::ColumnKind::menu; });
    ASSERT_NE(menu, columns.end()) << "the tile's table has no menu column";
    const int at = static_cast<int>(menu - columns.begin());
    QStringList offered;
    ASSERT_TRUE(app.withModal(
        [&] { ASSERT_TRUE(app.clickAt(view->viewport(), view->visualRect(view->model()->index(0, at)).center())); },
        [&](QWidget* popup) {
          if (auto* m = qobject_cast<QMenu*>(popup))
            for (QAction* a : m->actions()) offered << a->text();
          ASSERT_TRUE(app.click(uiText(CommonText::findSimilarSessions), popup)) << offered.join(", ").toStdString();
        }));
    QWidget* none = app.waitForWidget("No similar sessions found");
    ASSERT_TRUE(none) << "\"Find similar sessions\" opened no flow";
    QWidget* flow = none->window();
    ASSERT_TRUE(app.click("Cancel", flow));
    app.settle();
  }

  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  EXPECT_TRUE(app.waitFor([&] { return shownSport(app) == QStringLiteral("Juoksu"); }))
      << "in Finnish the tile shows \"" << shownSport(app).toStdString() << "\" for the run";
}

// A run's row menu on the tile: its tag dialog tags the run, a quick add tags it at the row's
// time, "Remove tag" takes a tag off, "Show details" opens its page and "Remove session", once
// confirmed, deletes it.
TEST_P(HomeDataTableWidgetJourney, ARunsRowMenuTagsItShowsItAndRemovesIt) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const std::int64_t start = QDateTime::currentDateTimeUtc().addDays(-2).toMSecsSinceEpoch();
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), start, QStringLiteral("run.fit"))));
  const QString sessionId = storedSessionId(app);
  ASSERT_FALSE(sessionId.isEmpty()) << "the run was not stored";
  storeTagType(app, QStringLiteral("type-hill"), QStringLiteral("Hill"));
  ASSERT_TRUE(importNoticeGone(app));
  app.settle();
  addTableTile(app, QStringLiteral("training.type"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return homeTable(app) && homeTable(app)->rowCount() == 1; })) << "the tile lists no run";

  // The tag dialog: "Add tag" › "Open tag dialog..." on the desktop, "Tag session" on a phone.
  const auto assignInForm = [&](QWidget* dialog) {
    ASSERT_TRUE(dialog->findChild<tags::AssignTagView*>()) << "the tag dialog opened no assign form";
    EXPECT_TRUE(app.find(tags::AssignTagDialog::title(true), dialog));
    ASSERT_TRUE(app.click("Hill", dialog));
    ASSERT_TRUE(app.click(app.isPhone() ? "confirmAssignTag" : "Assign", dialog));
  };
  const auto noSimilarSessions = [&](QWidget* flow) {
    EXPECT_TRUE(app.waitForWidget("No similar sessions found", flow));
    ASSERT_TRUE(app.click("Cancel", flow));
  };
  const auto open = [&] { openFirstRowMenu(app); };
  if (app.isPhone()) {
    ASSERT_TRUE(app.withModals(open, {[&](QWidget* sheet) { ASSERT_TRUE(app.click(uiText(ExplorerText::explorerTagSession), sheet)); },
                                      assignInForm, noSimilarSessions}));
  } else {
    ASSERT_TRUE(app.withModal(open, [&](QWidget* menu) {
      inSubmenu(app, menu, uiText(TagText::tagFieldAdd), [&](QWidget* sub) {
        ASSERT_TRUE(app.withModal([&] { pressInMenu(app, sub, uiText(ExplorerText::explorerOpenTagDialog)); }, assignInForm));
      });
    }));
    QWidget* none = app.waitForWidget("No similar sessions found");
    ASSERT_TRUE(none) << "no similar-session flow followed the assignment";
    noSimilarSessions(none->window());
  }
  app.settle();
  ASSERT_EQ(storedTags(app).size(), 1u) << "the tag dialog stored no tag";
  EXPECT_EQ(storedTags(app)[0].sessionId, sessionId);
  EXPECT_EQ(storedTags(app)[0].typeId, "type-hill");

  // A quick add of the type: "Add tag" › "Hill" on the desktop, "Quick add tag" › "Hill" on a phone.
  ASSERT_TRUE(app.withModal(open, [&](QWidget* menu) {
    if (app.isPhone()) {
      ASSERT_TRUE(app.click(uiText(CommonText::rowMenuQuickAddTag), menu));
      app.settle();
      ASSERT_TRUE(app.click("Hill", menu));
    } else {
      inSubmenu(app, menu, uiText(TagText::tagFieldAdd), [&](QWidget* sub) { pressInMenu(app, sub, QStringLiteral("Hill")); });
    }
  }));
  ASSERT_TRUE(app.waitFor([&] { return storedTags(app).size() == 2; })) << "the quick add stored no tag";
  for (const auto& tag : storedTags(app)) EXPECT_EQ(tag.sessionId, sessionId);

  // "Remove tag" › "Hill" takes one of them off.
  ASSERT_TRUE(app.withModal(open, [&](QWidget* menu) {
    if (app.isPhone()) {
      ASSERT_TRUE(app.click(uiText(ExplorerText::explorerRemoveTag), menu));
      app.settle();
      ASSERT_TRUE(app.click("Hill", menu));
    } else {
      inSubmenu(app, menu, uiText(ExplorerText::explorerRemoveTag), [&](QWidget* sub) { pressInMenu(app, sub, QStringLiteral("Hill")); });
    }
  }));
  ASSERT_TRUE(app.waitFor([&] { return storedTags(app).size() == 1; })) << "\"Remove tag\" left the tags";

  // "Show details" opens the run's page.
  ASSERT_TRUE(app.withModal(open, [&](QWidget* menu) { ASSERT_TRUE(app.click(uiText(CommonText::rowMenuShowDetails), menu)); }));
  training::TrainingSessionDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (details = app.first<training::TrainingSessionDetails>()) != nullptr; }))
      << "\"Show details\" opened no page";
  EXPECT_EQ(details->sessionId(), sessionId);
  // The page stands over Home: a detail window on the desktop, closed by its cross; a pushed page
  // on a phone, left by its back arrow.
  ASSERT_TRUE(app.click(app.isPhone() ? "pushedPageBackButton" : "closeWindowButton")) << "the run's page offers no way back";
  app.settle();

  // "Remove session": asked first, then the run and its rows are gone.
  ASSERT_TRUE(app.withModals(open, {[&](QWidget* menu) { ASSERT_TRUE(app.click(uiText(CommonText::rowMenuRemoveSession), menu)); },
                                    [&](QWidget* confirm) { ASSERT_TRUE(app.click("Delete", confirm)); }}));
  ASSERT_TRUE(app.waitFor([&] {
    return app.database()->select(QStringLiteral("SELECT id FROM training_sessions")).empty();
  })) << "the confirmed removal left the run";
  app.quiet();
  // The emptied tile says so in place of its table.
  EXPECT_TRUE(app.waitForWidget(uiText(HomeText::tableNoTrainingSessions), app.first<home::HomePage>())) << "the tile still lists the run";
  EXPECT_FALSE(homeTable(app)) << "the emptied tile still shows its table";
}

// A night's row on the pre-made Sleep Dashboard's "Recent sleep" table (its nights from Polar)
// gets the day menu: its "Assign Tag" tags the night's day.
TEST_P(HomeDataTableWidgetJourney, ANightsRowMenuIsTheDayMenu) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate night = QDate::currentDate().addDays(-2);
  const QDateTime bed(night.addDays(-1), QTime(23, 0));
  sleep::savePolarEntity(*app.database(), sleep::testing::polarNight(night.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)),
                         false);
  storeTagType(app, QStringLiteral("type-rest"), QStringLiteral("Rest"));
  app.settle();
  addPremadeDashboard(app, 2, QStringLiteral("polar"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return homeTable(app) && homeTable(app)->rowCount() == 1; })) << "the tile lists no night";

  QStringList offered;
  const auto assignForDay = [&](QWidget* dialog) {
    ASSERT_TRUE(dialog->findChild<tags::AssignTagView*>()) << "\"Assign Tag\" opened no assign form";
    EXPECT_TRUE(app.find(tags::AssignTagDialog::title(false), dialog));
    ASSERT_TRUE(app.click("Rest", dialog));
    ASSERT_TRUE(app.click(app.isPhone() ? "confirmAssignTag" : "Assign", dialog));
  };
  const auto open = [&] { openFirstRowMenu(app); };
  if (app.isPhone()) {
    ASSERT_TRUE(app.withModals(open, {[&](QWidget* sheet) {
                                        EXPECT_FALSE(app.find(uiText(CommonText::rowMenuShowDetails), sheet));
                                        EXPECT_FALSE(app.find(uiText(CommonText::findSimilarSessions), sheet));
                                        ASSERT_TRUE(app.click(uiText(CommonText::dayMenuAssignTag), sheet));
                                      },
                                      assignForDay}));
  } else {
    ASSERT_TRUE(app.withModal(open, [&](QWidget* menu) {
      offered = menuTexts(menu);
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(uiText(CommonText::dayMenuAssignTag), menu)); }, assignForDay))
          << offered.join(", ").toStdString();
    }));
    EXPECT_FALSE(offered.contains(uiText(CommonText::rowMenuShowDetails))) << offered.join(", ").toStdString();
    EXPECT_FALSE(offered.contains(uiText(CommonText::findSimilarSessions)));
  }
  ASSERT_TRUE(app.waitFor([&] { return storedTags(app).size() == 1; })) << "the day menu's tag dialog stored no tag";
  const StoredTag tag = storedTags(app)[0];
  EXPECT_EQ(tag.typeId, "type-rest");
  EXPECT_TRUE(tag.sessionId.isEmpty()) << "a day's tag got the session " << tag.sessionId.toStdString();
  EXPECT_EQ(QDateTime::fromSecsSinceEpoch(tag.startTime).date(), night);
}

TEST_P(HomeDataTableWidgetJourney, ATapOnANightsRowOpensThatNight) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate night = QDate::currentDate().addDays(-2);
  const QDateTime bed(night.addDays(-1), QTime(23, 0));
  sleep::savePolarEntity(*app.database(), sleep::testing::polarNight(night.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)),
                         false);
  addPremadeDashboard(app, 2, QStringLiteral("polar"));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return homeTable(app) && homeTable(app)->rowCount() == 1; })) << "the tile lists no night";
  app.settle();
  auto* table = homeTable(app);
  QTableView* view = table->view();
  const auto& columns = table->columns();
  const auto date = std::find_if(columns.begin(), columns.end(),
                                 [](const auto& c) { return c.kind == ui::VadavuvDataTable::ColumnKind::date; });
  ASSERT_NE(date, columns.end());
  const QModelIndex cell = view->model()->index(0, static_cast<int>(date - columns.begin()));
  ASSERT_TRUE(app.clickAt(view->viewport(), view->visualRect(cell).center()));
  sleep::SleepDetailsViewWithQuery* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    details = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      for (auto* d : top->findChildren<sleep::SleepDetailsViewWithQuery*>())
        if (JourneyDriver::isShown(d)) details = d;
    return details && details->state() != sleep::SleepDetailsViewWithQuery::State::loading;
  })) << "the tap opened no night";
  EXPECT_EQ(details->state(), sleep::SleepDetailsViewWithQuery::State::loaded);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeDataTableWidgetJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
