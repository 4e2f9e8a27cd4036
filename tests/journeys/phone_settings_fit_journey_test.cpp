// A phone's Settings tab and its General and Athlete pages, in English and in Finnish: every row
// stays inside the window with its texts whole. A long Finnish subtitle ("Kirjaudu sisään
// synkronoidaksesi tietosi laitteiden välillä") once widened the page past the window, cutting
// every row's chevron and the version number.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>

#include "journeys/language_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"

namespace vadavuv::test {
namespace {

class PhoneSettingsFitJourney : public ::testing::TestWithParam<const char*> {
 protected:
  QString language() const { return QString::fromLatin1(GetParam()); }

  // The shown rows of the page in front: inside the window, each label showing all its text.
  void expectRowsFit(const QString& page) {
    SCOPED_TRACE(page.toStdString());
    QMainWindow* window = app.window();
    int rows = 0;
    for (auto* tile : window->findChildren<ui::IosSettingsListTile*>()) {
      if (!JourneyDriver::isShown(tile)) continue;
      ++rows;
      const QRect inWindow(tile->mapTo(window, QPoint(0, 0)), tile->size());
      EXPECT_LE(inWindow.right(), window->width() - 1) << "a row runs out of the window";
      for (auto* label : tile->findChildren<QLabel*>()) {
        if (!JourneyDriver::isShown(label) || label->text().isEmpty()) continue;
        const QRect r(label->mapTo(window, QPoint(0, 0)), label->size());
        EXPECT_LE(r.right(), window->width() - 1) << "cut by the window: " << label->text().toStdString();
        if (label->wordWrap()) {
          EXPECT_LE(label->heightForWidth(label->contentsRect().width()), label->contentsRect().height())
              << "lines cut off: " << label->text().toStdString();
        } else {
          EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
              << "cut: " << label->text().toStdString();
        }
      }
    }
    EXPECT_GT(rows, 0) << "no rows shown";
  }

  JourneyDriver app{JourneyDriver::phone()};
};

TEST_P(PhoneSettingsFitJourney, TheRowsStayInsideTheWindowWithTheirTextsWhole) {
  ASSERT_TRUE(app.start());
  if (language() != QLatin1String("en")) {
    ASSERT_TRUE(restartInLanguage(app, language()));
  }
  app.settle();
  const QString settings = l10n::uiText(l10n::ShellText::navSettings);
  ASSERT_TRUE(app.goByTabBar(settings));
  app.settle();
  expectRowsFit(settings);
  for (const l10n::TextKey row : {l10n::SettingsText::settingsGeneral, l10n::SettingsText::settingsAthlete}) {
    ASSERT_TRUE(app.goByTabBar(settings));
    app.settle();
    ASSERT_TRUE(app.click(l10n::uiText(row)));
    app.settle();
    expectRowsFit(l10n::uiText(row));
    ASSERT_TRUE(app.click(l10n::uiText(l10n::ShellText::back)));
    app.settle();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PhoneSettingsFitJourney, ::testing::Values("en", "fi"));

}  // namespace
}  // namespace vadavuv::test
