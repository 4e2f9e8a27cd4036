// The shared value formatters and the charts' axis labels follow the app's language, not the
// system's: Finnish writes the decimal comma, English the point, the units and clock forms stay.
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/chart_view_impl.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <limits>

namespace vadavuv::ui {
namespace {

class LanguageOfNumbers : public ::testing::Test {
 protected:
  // The current language is shared by the whole process, so it is cleared after each test,
  // including one that failed, and does not leak into the next.
  void TearDown() override { l10n::AppLocalizations::clearCurrent(); }
};

TEST_F(LanguageOfNumbers, MetricValuesInBothLanguages) {
  struct Case {
    const char* key;
    QVariant value;
    const char* english;
    const char* finnish;
  };
  // The separator changes only in numbers the formatter writes: 5234 m becomes 5.2 or 5,2 km, but
  // the text "3.5 km easy" passes through with its point. Clock forms such as 3725 s = 01:02:05
  // have no decimals to change, and 12345 gets no grouping mark in either language.
  const Case cases[] = {
      {"training.speed_average", QVariant(28.8), "28.8 km/h", "28,8 km/h"},
      {"training.distance", QVariant(5234.0), "5.2 km", "5,2 km"},
      {"training.distance", QVariant(850.0), "850 m", "850 m"},
      {"training.pace_average", QVariant(5.5), "5:30 /km", "5:30 /km"},
      {"training.duration", QVariant(3725), "01:02:05", "01:02:05"},
      {"training.efficiency", QVariant(0.208), "0.21", "0,21"},
      {"training.efficiency", QVariant(-12.345), "-12.35", "-12,35"},
      {"training.efficiency", QVariant(std::numeric_limits<double>::quiet_NaN()), "NaN", "NaN"},
      {"training.steps", QVariant(12345), "12345", "12345"},
      {"training.notes", QVariant(QStringLiteral("3.5 km easy")), "3.5 km easy", "3.5 km easy"},
  };
  for (const char* code : {"en", "fi"}) {
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(code));
    const bool fi = QLatin1String(code) == QLatin1String("fi");
    for (const Case& c : cases) {
      EXPECT_EQ(attemptToFormatVariableData(QString::fromLatin1(c.key), c.value),
                QString::fromUtf8(fi ? c.finnish : c.english))
          << code << " " << c.key;
    }
    EXPECT_EQ(toFixed(2.5, 1), fi ? QStringLiteral("2,5") : QStringLiteral("2.5"));
    // 12345 / 1000 is 12.345, cut to one decimal before the k.
    EXPECT_EQ(formatProgressValue(12345), fi ? QStringLiteral("12,3k") : QStringLiteral("12.3k"));
    EXPECT_EQ(plainText(QVariant(0.125)), fi ? QStringLiteral("0,125") : QStringLiteral("0.125"));
  }
}

// An axis without a formatter of its own: QCustomPlot's labels with the app's separator, whatever
// locale the plot hands in.
TEST_F(LanguageOfNumbers, DefaultAxisLabelsUseTheAppsLanguage) {
  // Generates the labels for an axis from 0 to 1 with no formatter set on the ticker; the null
  // argument leaves out the sub-ticks.
  const auto labels = [](const QLocale& plotLocale) {
    FormatterTicker ticker;
    QVector<double> ticks;
    QVector<QString> texts;
    ticker.generate(QCPRange(0.0, 1.0), plotLocale, QLatin1Char('g'), 6, ticks, nullptr, &texts);
    return QStringList(texts.begin(), texts.end());
  };
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  // The plot's locale contradicts the app's language here and again below, so the right separator
  // can come only from the app's setting.
  const QStringList finnish = labels(QLocale::c());
  // Either label will do, because the tick step is the ticker's choice and not what is tested.
  EXPECT_TRUE(finnish.contains(QStringLiteral("0,2")) || finnish.contains(QStringLiteral("0,5"))) << finnish.join(' ').toStdString();
  for (const QString& t : finnish) EXPECT_FALSE(t.contains(QLatin1Char('.'))) << t.toStdString();
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
  const QStringList english = labels(QLocale(QLocale::Finnish, QLocale::Finland));
  EXPECT_TRUE(english.contains(QStringLiteral("0.2")) || english.contains(QStringLiteral("0.5"))) << english.join(' ').toStdString();
  for (const QString& t : english) EXPECT_FALSE(t.contains(QLatin1Char(','))) << t.toStdString();
}

}  // namespace
}  // namespace vadavuv::ui
