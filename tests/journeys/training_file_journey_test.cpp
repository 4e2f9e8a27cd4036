// A FIT file imported as a user imports it (File › Import Training File… on the desktop, the
// home page's own import button on a phone), the picker filled in as a user fills it, opened from
// the notice that says it was imported, then tagged, given a note and trimmed; each step ends in
// the rows the relational store holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/components/quick_trim_view/trim_range_slider.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "features/training/screens/use_cases/manual_import_training_session/snackbar_import_notices.h"
#include "support/journey_driver.h"
#include "vadavuv_app/training_wiring.h"
#include "journeys/language_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"

#include <optional>

namespace vadavuv::test {
namespace {

// The sessions table as stored: id, duration and notes of each row, oldest id first.
struct StoredSession {
  QString id;
  qint64 durationSeconds = 0;
  QString notes;
};

std::vector<StoredSession> storedSessions(JourneyDriver& app) {
  std::vector<StoredSession> out;
  auto database = app.database();
  if (!database) return out;
  for (const auto& row : database->select(
           QStringLiteral("SELECT id, duration_seconds, notes FROM training_sessions ORDER BY id"))) {
    out.push_back({db::sqlValueToString(row.value(u"id")), db::sqlValueToString(row.value(u"duration_seconds")).toLongLong(),
                   db::sqlValueToString(row.value(u"notes"))});
  }
  return out;
}

// The tag types assigned to a session, by their code.
QStringList storedTagsOf(JourneyDriver& app, const QString& sessionId) {
  QStringList out;
  auto database = app.database();
  if (!database) return out;
  for (const auto& row : database->select(QStringLiteral("SELECT a.tag_type_code AS code FROM tags t JOIN abstract_tags a "
                                                         "ON a.id = t.abstract_tag_id WHERE t.session_id = ?"),
                                          {sessionId})) {
    out << db::sqlValueToString(row.value(u"code"));
  }
  return out;
}

class TrainingFileJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(TrainingFileJourney, AnImportedFitFileIsOpenedTaggedNotedAndTrimmed) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString path = writeMorningRunFit(app.home());
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  ASSERT_TRUE(app.waitFor([&] { return storedSessions(app).size() == 1; })) << "the import stored nothing";
  const StoredSession imported = storedSessions(app).front();
  EXPECT_EQ(imported.durationSeconds, 1800);

  // The notice's "View Session" opens its details page.
  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view) << "no notice offers to view the imported session";
  ASSERT_TRUE(app.click(view));
  training::TrainingSessionDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    details = app.first<training::TrainingSessionDetails>();
    return details != nullptr;
  })) << "the notice opened no details page";
  app.settle();
  EXPECT_EQ(details->sessionId(), imported.id);
  auto* title = app.find<QLabel>("sessionTitle", details);
  ASSERT_TRUE(title) << "the details page shows no title";
  EXPECT_FALSE(title->text().isEmpty());

  // A tag typed into the tag field.
  ASSERT_TRUE(app.click("Add tag", details));
  app.fireTimers(details);
  app.settle();
  ASSERT_TRUE(app.type(app.find("Tag name", details), "tempo"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  ASSERT_TRUE(app.waitFor([&] { return storedTagsOf(app, imported.id) == QStringList{"tempo"}; }))
      << "no tag \"tempo\" on the session: " << storedTagsOf(app, imported.id).join(", ").toStdString();

  // A note.
  QWidget* addNote = app.waitForWidget("Add note", details);
  ASSERT_TRUE(addNote) << "the details page offers no note";
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(addNote)); },
                            [&](QWidget* dialog) {
                              ASSERT_TRUE(app.type(dialog->findChild<QPlainTextEdit*>("notesField"), "Easy legs"));
                              ASSERT_TRUE(app.click("Save", dialog));
                            }));
  ASSERT_TRUE(app.waitFor([&] {
    const auto sessions = storedSessions(app);
    return sessions.size() == 1 && sessions.front().notes == QStringLiteral("Easy legs");
  })) << "the note was not stored";
  EXPECT_TRUE(app.waitForWidget("Easy legs"));

  // A trim to the first half: a press on the track's middle brings the end handle there.
  const auto trimToHalf = [&](QWidget* within) {
    auto* slider = within->findChild<training::TrimRangeSlider*>();
    ASSERT_TRUE(slider) << "the trim view shows no range";
    app.settle();
    ASSERT_TRUE(app.clickAt(slider, QPoint(int(std::lround(slider->xForValue(0.5))), slider->height() / 2)));
    EXPECT_NEAR(slider->values().second, 0.5, 0.02);
    app.fireTimers(within);
    app.settle();
  };
  if (app.isPhone()) {
    // A sheet: its header's save keeps the trimmed copy as a new session.
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Trim session", details)); },
                              [&](QWidget* sheet) {
                                trimToHalf(sheet);
                                ASSERT_TRUE(app.click("quickTrimSheetSave", sheet));
                                // The save runs off the window's thread; its answer closes the sheet.
                                QPointer<QWidget> open(sheet);
                                ASSERT_TRUE(app.waitFor([&] { return !open || !open->isVisible(); }));
                              }));
  } else {
    // A detail tab: Apply Trim asks how to save it; "Save as new session" is the choice offered.
    ASSERT_TRUE(app.click("Trim session", details));
    QWidget* trim = app.waitForWidget("quickTrimView");
    ASSERT_TRUE(trim) << "no trim view opened";
    trimToHalf(trim);
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Apply Trim", trim)); },
                              [&](QWidget* dialog) {
                                ASSERT_TRUE(app.click("saveTrimButton", dialog));
                                QPointer<QWidget> open(dialog);
                                ASSERT_TRUE(app.waitFor([&] { return !open || !open->isVisible(); }));
                              }));
  }
  ASSERT_TRUE(app.waitFor([&] { return storedSessions(app).size() == 2; })) << "no trimmed session was stored";
  const auto sessions = storedSessions(app);
  EXPECT_EQ(sessions[0].id, imported.id);
  EXPECT_EQ(sessions[0].durationSeconds, 1800) << "the original is kept";
  EXPECT_TRUE(sessions[1].id.startsWith(imported.id + QStringLiteral("_trimmed_"))) << sessions[1].id.toStdString();
  EXPECT_NEAR(double(sessions[1].durationSeconds), 900.0, 30.0);
}

// What a picker can be handed besides a recording: a pipe (which would hold a worker for ever),
// a 3 GiB sparse file (read whole before its size was looked at), links to devices that never
// end. Each is refused by its kind or size before a byte is read, said in the notice, and a
// recording imported after them still comes in.
TEST_P(TrainingFileJourney, PipesDevicesAndHugeFilesAreRefusedBeforeTheyAreRead) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QTemporaryDir files;
  const QDir dir(files.path());
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.fit")).constData(), 0600), 0);
  {
    QFile huge(dir.filePath("huge.fit"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_EQ(::ftruncate(huge.handle(), 3LL * 1024 * 1024 * 1024), 0);  // sparse: no disk is used
  }
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath("zero.fit")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), dir.filePath("pagemap.tcx")));
  // The window's picker lists no pipes or devices (a system picker may): the menu's import is run
  // with a picker that hands them over.
  const auto importUnlisted = [&](const QString& path) {
    auto services = app.objects().manualImportServices();
    if (!services.notices) services.notices = std::make_shared<training::SnackbarImportNotices>();
    training::ManualImportTrainingSession run([path] { return QStringList{path}; }, std::move(services.save),
                                              std::move(services.notices), std::move(services.openSession));
    run.run();
    ASSERT_TRUE(app.waitFor([&] { return !run.isRunning(); })) << "the import of " << path.toStdString() << " did not end";
  };
  struct Case {
    const char* file;
    const char* says;
    bool listed;
  };
  for (const Case& c : {Case{"huge.fit", "it is larger than 64 MiB", true}, Case{"pipe.fit", "it is not a regular file", false},
                        Case{"zero.fit", "it is not a regular file", false}, Case{"pagemap.tcx", "", false}}) {
    SCOPED_TRACE(c.file);
    if (c.listed) {
      ASSERT_TRUE(importTrainingFile(app, dir.filePath(c.file)));
    } else {
      importUnlisted(dir.filePath(c.file));
      if (HasFatalFailure()) return;
    }
    // The pagemap's end is a read it refuses, its words the system's.
    const QString notice = QStringLiteral("%1: cannot read the file (%2").arg(c.file, c.says);
    EXPECT_TRUE(app.waitFor([&] {
      const auto labels = QApplication::allWidgets();
      return std::any_of(labels.begin(), labels.end(), [&](QWidget* w) {
        auto* label = qobject_cast<QLabel*>(w);
        return label && JourneyDriver::isShown(label) && label->text().startsWith(notice);
      });
    })) << "no notice says why " << c.file << " was refused";
    app.fireTimers();
  }
  auto database = app.database();
  EXPECT_TRUE(database->select(QStringLiteral("SELECT id FROM training_sessions")).empty());
  ASSERT_TRUE(importTrainingFile(app, writeMorningRunFit(files.path())));
  EXPECT_FALSE(storedSessionId(app).isEmpty());
}

// Whether a notice the user sees holds a label starting with `text`, once one does.
bool noticeShows(JourneyDriver& app, const QString& text) {
  return app.waitFor([&] {
    const auto widgets = QApplication::allWidgets();
    return std::any_of(widgets.begin(), widgets.end(), [&](QWidget* w) {
      auto* label = qobject_cast<QLabel*>(w);
      return label && JourneyDriver::isShown(label) && label->text().startsWith(text);
    });
  });
}

// Several files picked at once: the notice is titled by how the run went, and the same files
// picked again store nothing and say they were there already.
TEST_P(TrainingFileJourney, AMultiFileImportIsTitledByItsOutcomeAndARepeatStoresNothing) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  QTemporaryDir files;
  const QDateTime today(QDate::currentDate(), QTime(7, 0));
  const QString first = writeRunFit(files.path(), today.addDays(-3).toMSecsSinceEpoch(), QStringLiteral("first.fit"));
  const QString second = writeRunFit(files.path(), today.addDays(-2).toMSecsSinceEpoch(), QStringLiteral("second.fit"));
  const QString broken = QDir(files.path()).filePath(QStringLiteral("broken.fit"));
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(64, 'x'));
  }
  ASSERT_TRUE(importTrainingFiles(app, {first, second, broken}));
  EXPECT_TRUE(noticeShows(app, QStringLiteral("Some files not imported"))) << "the notice is not titled by its outcome";
  EXPECT_TRUE(noticeShows(app, QStringLiteral("Imported 2 sessions, refused 1 file:")));
  ASSERT_TRUE(app.waitFor([&] { return storedSessions(app).size() == 2; }));
  app.fireTimers();

  ASSERT_TRUE(importTrainingFiles(app, {first, second}));
  EXPECT_TRUE(noticeShows(app, QStringLiteral("No new sessions: 2 already stored")));
  EXPECT_TRUE(noticeShows(app, QStringLiteral("Already stored")));
  app.fireTimers();
  ASSERT_TRUE(importTrainingFile(app, first));
  EXPECT_TRUE(noticeShows(app, QStringLiteral("This session is already stored")));
  EXPECT_EQ(storedSessions(app).size(), 2u);
  app.fireTimers();

  // Files that hold no activity (a course, a settings file) picked together: nothing went in and
  // nothing was there before, and the notice says so in the language shown.
  const auto noActivity = [&](int type, const char* name) {
    training::testing::FitFixture fit;
    fit.fileId({{training::testing::fid::type, training::testing::i(type)}, {training::testing::fid::manufacturer, training::testing::i(1)},
                {training::testing::fid::timeCreated, training::testing::i(today.toMSecsSinceEpoch())}});
    return writeFitFile(fit, files.path(), QString::fromLatin1(name));
  };
  const QStringList withoutActivity{noActivity(6, "course.fit"), noActivity(2, "settings.fit")};
  ASSERT_TRUE(importTrainingFiles(app, withoutActivity));
  EXPECT_TRUE(noticeShows(app, QStringLiteral("Nothing imported")));
  EXPECT_TRUE(noticeShows(app, QStringLiteral("None of the 2 files holds an activity")));
  app.fireTimers();
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();
  std::optional<::testing::AssertionResult> chosen;
  ASSERT_TRUE(app.withModal(
      [&] {
        EXPECT_TRUE(app.goByMenu({l10n::uiText(l10n::ShellText::menuFile), l10n::uiText(l10n::ShellText::menuImportTrainingFile)}));
      },
      [&](QWidget* picker) {
        chosen = app.chooseFile(picker, QStringLiteral("\"%1\" \"%2\"").arg(withoutActivity[0], withoutActivity[1]));
      }));
  ASSERT_TRUE(chosen && *chosen);
  EXPECT_TRUE(noticeShows(app, QStringLiteral("Mitään ei tuotu")));
  EXPECT_TRUE(noticeShows(app, QStringLiteral("Yksikään 2 tiedostosta ei sisällä harjoitusta")));
  EXPECT_EQ(storedSessions(app).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, TrainingFileJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
