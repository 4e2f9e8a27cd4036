// A folder of fifty FIT files imported as a user imports years of rides: File › Import Training
// File…, into the folder, every file chosen (Ctrl+A) and opened, in English and in Finnish. The
// run's notice counts the files as they go; the user quits half-way and starts again (what was
// stored stays whole, nothing is stored in part), imports the folder again (the rest come in,
// none twice) and reads the sessions explorer's rows, which followed without a refresh.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/duckdb_value.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/session_explorer_page.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "journeys/language_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/import_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::test {
namespace {

using l10n::uiText;

constexpr int kFiles = 50;
constexpr std::int64_t kFirstRideMs = 1'709'280'000'000;  // 2024-03-01 08:00 UTC

struct FolderImportCase {
  QSize size;
  const char* language;
};

std::string caseName(const ::testing::TestParamInfo<FolderImportCase>& info) {
  return std::string(info.param.size.width() < 850 ? "Phone" : "Desktop") +
         (QLatin1String(info.param.language) == QLatin1String("fi") ? "Finnish" : "English");
}

QSet<QString> storedIds(JourneyDriver& app) {
  QSet<QString> ids;
  for (const auto& row : app.database()->select(QStringLiteral("SELECT id FROM training_sessions")))
    ids.insert(db::sqlValueToString(row.value(u"id")));
  return ids;
}

// The sessions whose samples the analytical store holds, by their relational id.
QSet<QString> idsWithSamples(JourneyDriver& app) {
  return app.analytical()->executeWithConnection([](duck::DuckDBConnection& c) {
    QSet<QString> ids;
    const auto r = c.query(QStringLiteral(
        "SELECT m.sqlite_session_id FROM session_mapping m WHERE m.duckdb_session_id IN "
        "(SELECT DISTINCT duckdb_session_id FROM training_samples)"));
    for (const auto& row : r.rows) ids.insert(duck::toText(row.at(0)).value_or(QString()));
    return ids;
  });
}

qint64 countOf(JourneyDriver& app, const QString& sql) {
  const auto rows = app.database()->select(sql);
  return rows.empty() ? -1 : db::sqlValueToString(rows.front().value(u"n")).toLongLong();
}

// The run's notice on screen: its "N of 50 files done", -1 when it shows none.
int filesDoneShown() {
  static const QRegularExpression done(QStringLiteral("(\\d+)(?: of |/)%1 ").arg(kFiles));
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (auto* toast : top->findChildren<ui::VadavuvToast*>()) {
      if (!toast->isVisible() || toastTitle(toast) != uiText(l10n::ImportText::importImporting)) continue;
      const auto match = done.match(toastMessage(toast));
      if (match.hasMatch()) return match.captured(1).toInt();
    }
  }
  return -1;
}

bool importRunning(JourneyDriver& app) {
  QList<training::ManualImportTrainingSession*> runs = app.window()->findChildren<training::ManualImportTrainingSession*>();
  runs += qApp->findChildren<training::ManualImportTrainingSession*>(QString(), Qt::FindDirectChildrenOnly);
  return std::any_of(runs.begin(), runs.end(), [](const auto* run) { return run->isRunning(); });
}

::testing::AssertionResult goToSessions(JourneyDriver& app) {
  return app.isPhone() ? app.goByPagesSheet(uiText(l10n::ShellText::pageSessions))
                       : app.goBySidebar({uiText(l10n::ShellText::pageExplore), uiText(l10n::ShellText::pageSessions)});
}

// File › Import Training File… (on a phone with nothing stored yet, Home's own button): the
// folder's path typed into the picker's name field and Enter pressed to go into it, a click on
// the first file, Ctrl+A for all of them, and Open.
::testing::AssertionResult chooseWholeFolder(JourneyDriver& app, const QString& folder) {
  std::optional<::testing::AssertionResult> chosen;
  const ::testing::AssertionResult opened = app.withModal(
      [&] {
        const QString homeButton = uiText(l10n::HomeText::homeImportTrainingFile);
        if (app.isPhone() && app.find(homeButton) && app.click(homeButton)) return;
        EXPECT_TRUE(app.goByMenu({uiText(l10n::ShellText::menuFile), uiText(l10n::ShellText::menuImportTrainingFile)}));
      },
      [&](QWidget* picker) {
        chosen = [&]() -> ::testing::AssertionResult {
          auto* dialog = qobject_cast<QFileDialog*>(picker);
          if (!dialog) return ::testing::AssertionFailure() << "no file picker opened";
          auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          // The picker's file list in the view it shows (a list, or the detail view).
          QAbstractItemView* list = nullptr;
          for (const char* view : {"listView", "treeView"}) {
            auto* candidate = dialog->findChild<QAbstractItemView*>(QLatin1String(view));
            if (candidate && candidate->isVisibleTo(dialog)) list = candidate;
          }
          if (!name || !list) return ::testing::AssertionFailure() << "the picker shows no name field or file list";
          if (auto ok = app.type(name, folder); !ok) return ok;
          if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
          if (auto ok = app.press(Qt::Key_Return); !ok) return ok;
          const auto listed = [&] {
            return QDir(dialog->directory()).canonicalPath() == QDir(folder).canonicalPath() &&
                   list->model()->rowCount(list->rootIndex()) == kFiles;
          };
          if (!app.waitFor(listed)) return ::testing::AssertionFailure() << "the picker did not list the folder's files";
          app.settle();
          const QModelIndex first = list->model()->index(0, 0, list->rootIndex());
          if (auto ok = app.clickAt(list->viewport(), list->visualRect(first).center()); !ok) return ok;
          if (auto ok = app.press(Qt::Key_A, Qt::ControlModifier); !ok) return ok;
          if (list->selectionModel()->selectedRows().size() != kFiles)
            return ::testing::AssertionFailure() << "Ctrl+A chose " << list->selectionModel()->selectedRows().size() << " files";
          auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
          QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
          if (!open || !app.waitFor([&] { return open->isEnabled(); }))
            return ::testing::AssertionFailure() << "the picker offers no Open";
          return app.click(open);
        }();
      });
  if (!chosen) return opened ? ::testing::AssertionFailure() << "no file picker opened" : opened;
  if (!*chosen) return *chosen;
  return opened;
}

class TrainingFolderImportJourney : public ::testing::TestWithParam<FolderImportCase> {};

TEST_P(TrainingFolderImportJourney, QuitHalfWayKeepsWholeSessionsAndTheSecondImportBringsTheRestOnce) {
  JourneyDriver app(GetParam().size);
  ASSERT_TRUE(app.start());
  if (QLatin1String(GetParam().language) == QLatin1String("fi")) {
    ASSERT_TRUE(restartInFinnish(app));
  }
  const QString folder = QDir(app.home()).filePath(QStringLiteral("rides"));
  ASSERT_TRUE(QDir().mkpath(folder));
  for (int n = 0; n < kFiles; ++n) {
    // A run every other day or every third, as with rest days between.
    const std::int64_t start = kFirstRideMs + (n * 2 + n / 3) * 86'400'000LL;
    ASSERT_FALSE(writeRunFit(folder, start, QStringLiteral("run_%1.fit").arg(n, 2, 10, QLatin1Char('0'))).isEmpty());
  }

  // The explorer is open while the files come in.
  ASSERT_TRUE(goToSessions(app));
  ASSERT_TRUE(chooseWholeFolder(app, folder));
  QSet<int> counts;
  ASSERT_TRUE(app.waitFor([&] {
    if (const int done = filesDoneShown(); done >= 0) counts.insert(done);
    return counts.size() >= 3 || !importRunning(app);
  }));
  ASSERT_GE(counts.size(), 3u) << "the notice did not count the files as they came in";
  ASSERT_TRUE(importRunning(app)) << "the run ended before the quit";
  const int shownBeforeQuit = *std::max_element(counts.begin(), counts.end());

  // Quit half-way, then start again.
  ASSERT_TRUE(app.restart());
  const QSet<QString> kept = storedIds(app);
  EXPECT_GE(kept.size(), shownBeforeQuit) << "sessions counted as done were lost";
  ASSERT_LT(kept.size(), kFiles) << "the quit did not stop the run";
  EXPECT_EQ(idsWithSamples(app), kept) << "a session is stored without its samples, or samples without it";
  EXPECT_EQ(countOf(app, QStringLiteral("SELECT COUNT(*) AS n FROM training_session_laps")), kept.size());

  ASSERT_TRUE(goToSessions(app));
  auto* page = app.first<explorer::SessionExplorerPageWithDrawer>();
  ASSERT_TRUE(page);
  page->state()->showAllTime();
  ASSERT_TRUE(app.waitFor([&] {
    return !page->state()->table().isLoading() && page->state()->table().rows().size() == static_cast<std::size_t>(kept.size());
  })) << "the explorer lists " << page->state()->table().rows().size() << " of " << kept.size() << " stored sessions";

  // The whole folder again: the rest come in, nothing twice, and the open explorer follows.
  ASSERT_TRUE(chooseWholeFolder(app, folder));
  ASSERT_TRUE(app.waitFor([&] { return !importRunning(app); }));
  const QSet<QString> all = storedIds(app);
  EXPECT_EQ(all.size(), kFiles);
  EXPECT_TRUE(QSet<QString>(kept).subtract(all).isEmpty()) << "a session stored before the quit is gone";
  EXPECT_EQ(countOf(app, QStringLiteral("SELECT COUNT(*) AS n FROM training_session_laps")), kFiles) << "a session was stored twice";
  EXPECT_EQ(idsWithSamples(app), all);
  const QString summary = uiText(l10n::ImportText::importImportedMany).arg(kFiles - static_cast<int>(kept.size()));
  EXPECT_TRUE(app.waitFor([&] {
    for (auto* toast : app.window()->findChildren<ui::VadavuvToast*>())
      if (toast->isVisible() && toastMessage(toast).startsWith(summary)) return true;
    return false;
  })) << "no notice says " << summary.toStdString();
  EXPECT_TRUE(app.waitFor([&] {
    return !page->state()->table().isLoading() && page->state()->table().rows().size() == static_cast<std::size_t>(kFiles);
  })) << "the open explorer lists " << page->state()->table().rows().size() << " sessions";
  QSet<QString> listed;
  for (const auto& row : page->state()->table().rows()) listed.insert(QString::fromStdString(row.value("id", std::string())));
  EXPECT_EQ(listed, all);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, TrainingFolderImportJourney,
                         ::testing::Values(FolderImportCase{JourneyDriver::desktop(), "en"},
                                           FolderImportCase{JourneyDriver::phone(), "en"},
                                           FolderImportCase{JourneyDriver::desktop(), "fi"},
                                           FolderImportCase{JourneyDriver::phone(), "fi"}),
                         caseName);

}  // namespace
}  // namespace vadavuv::test
