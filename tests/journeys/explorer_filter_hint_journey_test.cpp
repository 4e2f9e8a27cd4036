// Explore › Sessions on the desktop, in English and in Finnish: the filter field of the narrow
// filter sidebar shows its hint on its one line (cut with an ellipsis), not wrapped into half a
// second line below the field's edge.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "journeys/language_steps.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/shell_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::test {
namespace {

class ExplorerFilterHintJourney : public ::testing::TestWithParam<const char*> {};

TEST_P(ExplorerFilterHintJourney, TheSidebarsFilterHintKeepsToItsLine) {
  const QString language = QString::fromLatin1(GetParam());
  JourneyDriver app(JourneyDriver::desktop());
  ASSERT_TRUE(app.start());
  if (language != QLatin1String("en")) {
    ASSERT_TRUE(restartInLanguage(app, language));
  }
  app.settle();
  using l10n::ShellText;
  ASSERT_TRUE(app.goBySidebar({l10n::uiText(ShellText::pageExplore), l10n::uiText(ShellText::pageSessions)}));
  app.settle();
  auto* field = app.find<ui::VadavuvDenseTextField>("filterField");
  ASSERT_TRUE(field && JourneyDriver::isShown(field)) << "no filter field";
  ASSERT_TRUE(field->text().isEmpty());
  auto* editor = field->findChild<QPlainTextEdit*>();
  ASSERT_TRUE(editor);
  const QString hint = l10n::uiText(l10n::ExplorerText::filterHint);
  const QString shown = editor->placeholderText();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_LE(editor->fontMetrics().horizontalAdvance(shown), editor->viewport()->width())
      << "the hint wraps past the field's line: " << shown.toStdString();
  // Cut, it is the start of the hint.
  EXPECT_TRUE(shown == hint || hint.startsWith(shown.chopped(1))) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, ExplorerFilterHintJourney, ::testing::Values("en", "fi"));

}  // namespace
}  // namespace vadavuv::test
