// Home › Add dashboard on a phone: the + sheet's "Add dashboard" opens the dialog, whose title and
// texts fit its card at 500 px (a wrapped label given the height its lines need). At either width
// the dialog opens with the keys in its Name field: Enter on it empty says the name is needed, and
// a name typed at once and Enter store the dashboard.
#include <gtest/gtest.h>

#include <QLabel>

#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/home/add_dashboard_dialog_content.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// Every shown label on `card` whose text runs onto the card's rounded edge (8 px) or past it, is
// narrower than its one-line text, or is lower than its wrapped lines need.
QStringList overflowingLabels(QWidget* card) {
  QStringList faults;
  const QRect inside = card->rect().adjusted(8, 8, -8, -8);
  for (QLabel* label : card->findChildren<QLabel*>()) {
    if (!JourneyDriver::isShown(label) || label->text().isEmpty()) continue;
    const QRect text = label->contentsRect();
    const QRect at(label->mapTo(card, text.topLeft()), text.size());
    const QString name = QStringLiteral("\"%1\"").arg(label->text().left(40));
    if (!inside.contains(at)) faults << name + QStringLiteral(" runs onto the card's edge");
    if (label->wordWrap()) {
      if (label->height() < label->heightForWidth(label->width()))
        faults << name + QStringLiteral(" is cut (%1 px high, needs %2)").arg(label->height()).arg(label->heightForWidth(label->width()));
    } else if (label->width() < label->sizeHint().width()) {
      faults << name + QStringLiteral(" is cut (%1 px wide, needs %2)").arg(label->width()).arg(label->sizeHint().width());
    }
  }
  return faults;
}

TEST(NewDashboardDialogJourney, ItsTitleAndTextsFitTheCardOnAPhone) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  app.settle();
  QWidget* plus = app.find("phoneAddButton");
  ASSERT_TRUE(plus) << "the phone form shows no + button";
  const auto check = [&](QWidget* dialog) {
    auto* content = dialog->findChild<home::AddDashboardDialogContent*>();
    ASSERT_TRUE(content) << "Add dashboard opened no dashboard dialog";
    // The card: the panel that holds the title, the content and the buttons.
    QWidget* card = content->parentWidget();
    app.settle();
    EXPECT_EQ(overflowingLabels(card).join(QStringLiteral("; ")).toStdString(), "") << "on the Manual tab";
    ASSERT_TRUE(app.click("Pre-made", dialog));
    app.settle();
    EXPECT_EQ(overflowingLabels(card).join(QStringLiteral("; ")).toStdString(), "") << "on the Pre-made tab";
    ASSERT_TRUE(app.click("Cancel", dialog));
  };
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(plus)); },
                             {[&](QWidget* sheet) { ASSERT_TRUE(app.click("addSheetDashboard", sheet)); }, check}));
}

class NewDashboardNameJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(NewDashboardNameJourney, TheNameFieldHasTheKeysWhenTheDialogOpens) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  app.settle();
  const auto inside = [&](QWidget* dialog) {
    auto* name = dialog->findChild<ui::VadavuvDenseTextField*>(QStringLiteral("dashboardName"));
    ASSERT_TRUE(name) << "the dialog shows no Name field";
    ASSERT_TRUE(app.press(Qt::Key_Return));
    app.settle();
    EXPECT_EQ(name->errorText().toStdString(), "Dashboard name cannot be empty") << "Enter on the empty name";
    ASSERT_TRUE(JourneyDriver::isShown(dialog));
    ASSERT_TRUE(app.typeHere(QStringLiteral("Hill repeats")));
    ASSERT_TRUE(app.press(Qt::Key_Return));
    app.settle();
    if (JourneyDriver::isShown(dialog)) {
      ADD_FAILURE() << "Enter after the typed name left the dialog open";
      ASSERT_TRUE(app.click("Cancel", dialog));
    }
  };
  if (app.isPhone()) {
    QWidget* plus = app.find("phoneAddButton");
    ASSERT_TRUE(plus) << "the phone form shows no + button";
    ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.click(plus)); },
                               {[&](QWidget* sheet) { ASSERT_TRUE(app.click("addSheetDashboard", sheet)); }, inside}));
  } else {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("createDashboardButton")); }, inside));
  }
  QStringList names;
  for (const auto& d : app.objects().dashboardRepository()->loadDashboards()) names << d.name;
  EXPECT_TRUE(names.contains(QStringLiteral("Hill repeats"))) << names.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, NewDashboardNameJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
