// Home › Add widget: with a run imported as a user imports it, the user adds a Data Table tile
// with the sport's column; the tile reads the run's sport by the app's name for it ("Running"),
// not the stored "run"; its row's menu leads to the similar sessions and the tag dialog; and after
// a restart in Finnish the sport reads by its Finnish name.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QMenu>
#include <QTableView>

#include "data/vadavuv_database.h"
#include "features/home/home_page.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/locale_provider.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"
#include "platform/preferences_store.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"

namespace vadavuv::test {
namespace {

using l10n::CommonText;
using l10n::HomeText;
using l10n::uiText;

// What the Home tile's table paints in the first row's sport cell; empty until a row shows.
QString shownSport(JourneyDriver& app) {
  auto* home = app.first<home::HomePage>();
  auto* table = home ? app.first<ui::VadavuvDataTable>(home) : nullptr;
  if (!table || table->rowCount() == 0) return {};
  const auto& columns = table->columns();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].key == QLatin1String("training.type"))
      return table->view()->model()->index(0, static_cast<int>(c)).data(Qt::DisplayRole).toString();
  }
  return {};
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
    auto* home = app.first<home::HomePage>();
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

  ASSERT_TRUE(app.restart(
      [] { platform::preferencesStore()->setString(l10n::LocaleProvider::kPreferenceKey, QStringLiteral("fi")); }));
  app.settle();
  EXPECT_TRUE(app.waitFor([&] { return shownSport(app) == QStringLiteral("Juoksu"); }))
      << "in Finnish the tile shows \"" << shownSport(app).toStdString() << "\" for the run";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeDataTableWidgetJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
