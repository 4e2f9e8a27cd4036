// With Finnish chosen, a run imported as a user imports it and opened from the sessions
// explorer shows its stored figures with a decimal comma: the distance among the key figures
// reads as the stored metres written the Finnish way, and no figure on the page is a number with
// a decimal point. The store keeps the number itself.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>

#include "data/vadavuv_database.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/language_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/number_format.h"
#include "l10n/texts/explorer_texts.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

using l10n::ExplorerText;
using l10n::uiText;

// The shown labels' texts inside `root`, rich text stripped to its words.
QStringList shownLabelTexts(QWidget* root) {
  QStringList out;
  for (QLabel* label : root->findChildren<QLabel*>()) {
    if (!JourneyDriver::isShown(label)) continue;
    QString text = label->text();
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    out << text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).trimmed();
  }
  return out;
}

class FinnishNumbersJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(FinnishNumbersJourney, SessionDetailsShowStoredFiguresWithADecimalComma) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QByteArray start =
      QDateTime(QDate::currentDate().addDays(-2), QTime(7, 0), Qt::UTC).toString(Qt::ISODate).toLatin1();
  const QString path = writeTrackRunFit(app.home(), QStringLiteral("track_numbers.fit"), start.constData());
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  ASSERT_TRUE(restartInFinnish(app));
  app.settle();

  const auto rows = app.database()->select(QStringLiteral("SELECT total_distance FROM training_sessions"));
  ASSERT_EQ(rows.size(), 1u);
  const db::SqlValue stored = rows[0].value(u"total_distance");
  const auto* metres = std::get_if<double>(&stored);
  ASSERT_TRUE(metres && *metres > 0) << "the run was stored without its distance";

  ASSERT_TRUE(app.isPhone() ? app.goByPagesSheet(QStringLiteral("Harjoitukset"))
                            : app.goBySidebar({QStringLiteral("Tutki"), QStringLiteral("Harjoitukset")}));
  QWidget* table = app.waitForWidget("explorerTable");
  ASSERT_TRUE(table);
  auto* view = table->findChild<QTableView*>();
  ASSERT_TRUE(view && app.waitFor([&] { return view->model()->rowCount() > 0; }));
  app.settle();
  const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
  ASSERT_TRUE(app.withModal(
      [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
      },
      [&](QWidget* menu) { EXPECT_TRUE(app.click(uiText(ExplorerText::explorerOpenDetails), menu)); }));
  training::TrainingSessionDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (details = app.first<training::TrainingSessionDetails>(app.window())) != nullptr; }))
      << "the explorer's row menu opened no details page";
  app.settle();
  app.fireTimers();
  app.settle();

  const QString kilometres = l10n::formatFixed(*metres / 1000.0, 2, l10n::NumberStyle::finnish);
  ASSERT_TRUE(kilometres.contains(QLatin1Char(',')));
  QStringList texts;
  ASSERT_TRUE(app.waitFor([&] {
    texts = shownLabelTexts(details);
    return texts.contains(kilometres);
  })) << "no key figure reads " << kilometres.toStdString() << " among: " << texts.join(" | ").toStdString();
  // A figure, alone or with its unit, is never written with a decimal point.
  const QRegularExpression pointFigure(QStringLiteral("^[-+]?\\d+\\.\\d+( ?(km|m|%|bpm|W|km/h|min/km|/km|W/bpm))?$"));
  for (const QString& text : texts) EXPECT_FALSE(pointFigure.match(text).hasMatch()) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Widths, FinnishNumbersJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
