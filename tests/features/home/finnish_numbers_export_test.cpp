// A number typed and shown in Finnish (decimal comma) is stored and exported as a number: the
// dashboard export written while Finnish is chosen reads back with the point.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common_components/progress_bar/progress_bar_editor.h"
#include "features/home/export/export_dialogs.h"
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"

namespace vadavuv::home {
namespace {

// Fills in just the id, title and target. The layout keeps its defaults, because the editor and
// the export are checked by the target alone.
ui::VadavuvWidgetSpecV2 progressBar(double target) {
  ui::ProgressBarPresentation p;
  p.target = target;
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = QStringLiteral("w_target");
  spec.title = QStringLiteral("Viikon matka");
  spec.presentation = p;
  return spec;
}

class FinnishNumbersExport : public ::testing::Test {
 protected:
  // The current locale is shared by the whole process, so without this reset the Finnish of one
  // test would reach whichever test runs next.
  void TearDown() override { l10n::AppLocalizations::clearCurrent(); }
};

TEST_F(FinnishNumbersExport, ATargetTypedWithACommaIsExportedWithThePoint) {
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  std::vector<ui::VadavuvWidgetSpecV2> reports;
  ui::components::ProgressBarEditor editor(QStringLiteral("w_target"), QStringLiteral("Viikon matka"), progressBar(42.5),
                                           [&](const ui::VadavuvWidgetSpecV2& s) { reports.push_back(s); });
  // The field shows the stored target the Finnish way.
  EXPECT_EQ(editor.findChild<ui::VadavuvTextFieldWithSave*>("progressBarTarget")->text(), QStringLiteral("42,5"));
  // The field's filter lets the comma through, as typed.
  EXPECT_EQ(ui::leadingDecimalPart(QStringLiteral("12,5x")), QStringLiteral("12,5"));

  // Hands over the text as a save of the field would. The comma is read by the Finnish rule, so
  // "12,5" reaches the callback as the double 12.5 and not as 12 or 125.
  editor.saveTarget(QStringLiteral("12,5"));
  ASSERT_FALSE(reports.empty());
  const auto* written = reports.back().presentation.as<ui::ProgressBarPresentation>();
  ASSERT_TRUE(written);
  EXPECT_DOUBLE_EQ(written->target, 12.5);

  // The spec exported is the one the editor reported, so the number takes the whole path from
  // typed text to file text.
  const QString exported = exportDashboardJson(QStringLiteral("Juoksu"), {reports.back()});
  EXPECT_FALSE(exported.contains(QStringLiteral("12,5"))) << exported.toStdString();
  const auto json = nlohmann::json::parse(exported.toStdString());
  // The export is an object keyed by the dashboard's name, with the list of its widgets as the
  // value.
  const auto& widget = json.at("Juoksu").at(0);
  EXPECT_DOUBLE_EQ(widget.at("presentation").at("target").get<double>(), 12.5) << exported.toStdString();
  EXPECT_NE(exported.indexOf(QStringLiteral("12.5")), -1) << exported.toStdString();
}

TEST_F(FinnishNumbersExport, EnglishKeepsThePointOnlyForm) {
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
  std::vector<ui::VadavuvWidgetSpecV2> reports;
  ui::components::ProgressBarEditor editor(QStringLiteral("w_target"), QStringLiteral("Weekly distance"), progressBar(42.5),
                                           [&](const ui::VadavuvWidgetSpecV2& s) { reports.push_back(s); });
  EXPECT_EQ(editor.findChild<ui::VadavuvTextFieldWithSave*>("progressBarTarget")->text(), QStringLiteral("42.5"));
  // The comma ends the number in English: "12,5" is cut to "12", where the Finnish filter lets the
  // same text through whole.
  EXPECT_EQ(ui::leadingDecimalPart(QStringLiteral("12,5")), QStringLiteral("12"));
  // Counted here and compared afterwards, so that a report the editor may have sent earlier does
  // not matter. The refused text must add none, which leaves the stored 42.5 alone.
  const auto before = reports.size();
  editor.saveTarget(QStringLiteral("12,5"));  // no number in English
  EXPECT_EQ(reports.size(), before);
}

}  // namespace
}  // namespace vadavuv::home
