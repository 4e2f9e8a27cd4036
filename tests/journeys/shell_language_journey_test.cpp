// With Finnish chosen the navigation shell speaks Finnish: every menu of the menu bar, the
// sidebar or the phone's tab bar and pages sheet, the top bar and the palette hold no English
// word but names; switching the language back and forth relabels them in place.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <set>

#include "journeys/language_steps.h"
#include "l10n/app_localizations.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_row.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/ios/ios_tab_bar.h"
#include "navigation/main_navigation.h"
#include "navigation/sidebar/sidebar_item.h"
#include "navigation/top_bar/desktop_window_top_bar.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

namespace vadavuv::test {
namespace {

// Words of the shell's English texts that no Finnish text uses; names ("Vadavuv", "Polar",
// "Ctrl") are not among them.
const std::set<QString>& englishWords() {
  // Built once and shared. Entries are lower case and matched whole, so an inflected form needs
  // its own entry, as "sync" and "syncs" have. A word that Finnish texts also use must stay out,
  // or correct labels would fail.
  static const std::set<QString> words = {
      "about",  "services", "hide",    "others",   "show",   "all",      "quit",     "file",     "import",
      "training", "account", "export", "open",     "settings", "edit",   "undo",     "redo",     "cut",
      "copy",   "paste",    "select",  "view",     "command", "palette", "refresh", "dashboard", "window",
      "minimize", "zoom",   "toggle",  "full",     "screen", "bring",    "front",    "help",     "home",
      "explore", "sessions", "sleep",  "metrics",  "planning", "integrations", "general", "custom", "tags",
      "scripts", "sign",    "signed",  "not",      "user",   "unknown",  "and",      "plan",     "add",
      "back",   "search",   "ask",     "type",     "collapse", "expand", "sidebar",  "sync",     "progress",
      "the",    "your",     "anything", "about",   "data",   "nothing",  "found",    "for",      "only",
      "first",  "characters", "failed", "past",    "month",  "close",    "tab",      "visible",  "hidden",
      "detail", "left",     "right",   "top",      "bottom", "half",     "getting",  "started",  "out",
      "will",   "here",     "with",    "managed",  "listed", "chat",     "dialog",   "active",   "syncs",
  };
  return words;
}

// The English words of `text`, lower-cased.
QStringList englishIn(const QString& text) {
  QStringList found;
  // Only ASCII letters form a word, so Finnish letters split one: "Näytä" gives "n" and "yt". Such
  // fragments are looked up too, which matters when a short word is added to the set. "Open file"
  // gives "open" and "file", both found.
  static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
  for (auto it = word.globalMatch(text); it.hasNext();) {
    const QString w = it.next().captured().toLower();
    if (englishWords().count(w)) found << w;
  }
  return found;
}

// The texts a user reads in `root`'s shown widgets: labels, buttons, placeholders, tool tips.
QStringList shownTexts(QWidget* root) {
  QStringList texts;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren leaves out the root itself, whose own tool tip or text counts as well.
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!JourneyDriver::isShown(w)) continue;
    texts << w->toolTip();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* field = qobject_cast<QLineEdit*>(w)) texts << field->placeholderText() << field->text();
    if (auto* label = qobject_cast<ui::components::AnimatedSidebarLabel*>(w)) texts << label->text();
    if (auto* row = qobject_cast<ui::components::CommandRow*>(w)) texts << row->name() << row->accessibleDescription();
    if (auto* tabs = qobject_cast<navigation::IOSTabBar*>(w)) {
      for (const auto& d : tabs->destinations()) texts << d.label;
    }
    // Catches widgets that none of the casts above know but that expose a "text" property. Labels
    // and buttons are therefore listed twice, which does no harm: callers only look for words or
    // for the presence of a text.
    const QVariant text = w->property("text");
    if (text.canConvert<QString>()) texts << text.toString();
  }
  // Unset tool tips and empty labels come in as empty strings; a null QString equals an empty one,
  // so this drops both.
  texts.removeAll(QString());
  return texts;
}

// Fails for each text with an English word in it, naming where it was read.
void expectNoEnglishTexts(const QStringList& texts, const char* where) {
  for (const QString& text : texts) {
    const QStringList words = englishIn(text);
    EXPECT_TRUE(words.isEmpty()) << where << ": \"" << text.toStdString() << "\" reads English ("
                                 << words.join(QStringLiteral(", ")).toStdString() << ")";
  }
}

// The window may hold more than one menu bar; the first one shown is taken, and null means that
// none is.
QMenuBar* shownMenuBar(JourneyDriver& app) {
  for (auto* bar : app.window()->findChildren<QMenuBar*>()) {
    if (JourneyDriver::isShown(bar)) return bar;
  }
  return nullptr;
}

// Titles keep the bar's order, so comparing them with a list checks order and number as well as
// wording.
QStringList menuTitles(QMenuBar* bar) {
  QStringList titles;
  for (QAction* a : bar->actions()) titles << a->text();
  return titles;
}

// The parameter is the window size; it decides which branch of isPhone() a test takes.
class ShellLanguageJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(ShellLanguageJourney, TheShellSpeaksFinnish) {
  JourneyDriver app(GetParam());
  // Chosen before start(), so this test covers a shell that comes up in Finnish; the switch while
  // running is the other test's subject.
  chooseLanguageAtStart(QStringLiteral("fi"));
  ASSERT_TRUE(app.start());
  app.settle();
  auto* shell = app.window()->findChild<navigation::BaseNavigation*>();
  ASSERT_TRUE(shell);

  // Each menu opened by a press on its title, its items read as shown.
  QMenuBar* bar = shownMenuBar(app);
  ASSERT_TRUE(bar) << "no menu bar is shown";
  EXPECT_EQ(menuTitles(bar), (QStringList{"Vadavuv", "Tiedosto", "Muokkaa", "Näytä", "Ikkuna", "Ohje"}));
  // The menus are handled one at a time: the title is pressed, the items are read while the menu
  // is open, and Escape must have closed it before the next title is pressed. An open popup would
  // otherwise take that press.
  for (QAction* title : bar->actions()) {
    QMenu* menu = title->menu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(app.clickAt(bar, bar->actionGeometry(title).center()));
    ASSERT_TRUE(app.waitFor([&] { return menu->isVisible(); })) << title->text().toStdString() << " did not open";
    QStringList items{title->text()};
    // Only the menu's direct actions are read: a submenu adds its title but not its items. A
    // separator has no text and so passes.
    for (QAction* item : menu->actions()) items << item->text();
    expectNoEnglishTexts(items, "menu bar");
    ASSERT_TRUE(app.press(Qt::Key_Escape));
    ASSERT_TRUE(app.waitFor([&] { return !menu->isVisible(); }));
  }

  if (app.isPhone()) {
    auto* tabs = app.first<navigation::IOSTabBar>();
    ASSERT_TRUE(tabs);
    expectNoEnglishTexts(shownTexts(tabs), "tab bar");
    EXPECT_EQ(tabs->destinations().front().label, "Koti");
    // Navigation goes by the Finnish labels, so reaching a page also proves that its entry carries
    // that label.
    ASSERT_TRUE(app.goByTabBar("Asetukset"));
    ASSERT_TRUE(app.withModal([&] { (void)app.click(app.find("phonePagesButton")); },
                              [&](QWidget* sheet) {
                                expectNoEnglishTexts(shownTexts(sheet), "pages sheet");
                                EXPECT_TRUE(app.find("Tutki ja suunnittele", sheet));
                                EXPECT_TRUE(app.click("Suunnittelu", sheet));
                              }));
    // Back to Home, as the desktop branch also ends, so that the palette below opens over the same
    // page on both forms.
    ASSERT_TRUE(app.goByTabBar("Koti"));
  } else {
    expectNoEnglishTexts(shownTexts(shell->sidebar()), "sidebar");
    // The bar's own controls; the page's toolbar under them is the page's.
    auto* bar = shell->topBar();
    expectNoEnglishTexts({bar->commandBox()->placeholderText(), bar->commandBox()->toolTip(), bar->helpButton()->toolTip(),
                     bar->findChild<QAbstractButton*>("sidebarToggleButton")->toolTip()},
                    "top bar");
    EXPECT_EQ(shell->topBar()->commandBox()->placeholderText(), "Hae, kysy tai kirjoita komento");
    // The entry inside the Settings group is reached through its parent's label, then two
    // top-level ones, ending on Home.
    ASSERT_TRUE(app.goBySidebar({"Asetukset", "Mukautetut skriptit"}));
    ASSERT_TRUE(app.goBySidebar({"Suunnittelu"}));
    ASSERT_TRUE(app.goBySidebar({"Koti"}));
  }

  // The palette on Home with the shell's and Home's commands, then with a search that finds nothing.
  ASSERT_TRUE(app.openPaletteAndSearch(QString()));
  ui::components::CommandDialog* palette = app.shownPalette();
  ASSERT_TRUE(palette);
  expectNoEnglishTexts(shownTexts(palette), "palette");
  EXPECT_EQ(palette->searchField()->placeholderText(), "Hae, kysy tai kirjoita komento");
  // A string that should match no command, so that the palette's empty state is read too. Timers
  // are fired and the app settled first, so a delayed search has run before the texts are
  // collected.
  ASSERT_TRUE(app.type(palette->searchField(), "qqzzx"));
  app.fireTimers(palette);
  app.settle();
  expectNoEnglishTexts(shownTexts(palette), "palette after a search");
  ASSERT_TRUE(app.press(Qt::Key_Escape));
  // Waits until the palette is gone, so the test does not end with it still open.
  ASSERT_TRUE(app.waitFor([&] { return app.shownPalette() == nullptr; }));
}

// The language changed in place relabels the menus, the sidebar or tab bar and the top bar.
TEST_P(ShellLanguageJourney, ALanguageChangeRelabelsTheShell) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto locale = app.objects().localeProvider();
  ASSERT_TRUE(locale);
  // Fetched once and used after both changes: the navigation object has to survive a change of
  // language, not be built anew.
  auto* shell = app.window()->findChild<navigation::BaseNavigation*>();
  ASSERT_TRUE(shell);
  struct Case {
    const char* code;
    QStringList menus;
    QString home;
    QString placeholder;
  };
  // Finnish comes first and English second, so the English round starts from Finnish labels and
  // cannot pass on texts left from the start.
  for (const Case& c : {Case{"fi", {"Vadavuv", "Tiedosto", "Muokkaa", "Näytä", "Ikkuna", "Ohje"}, "Koti",
                             "Hae, kysy tai kirjoita komento"},
                        Case{"en", {"Vadavuv", "File", "Edit", "View", "Window", "Help"}, "Home",
                             "Search, ask or type a command"}}) {
    locale->setLocaleCode(QString::fromLatin1(c.code));
    app.settle();
    // Looked up again in each round, so the check holds whether the bar was relabelled or
    // replaced.
    QMenuBar* bar = shownMenuBar(app);
    ASSERT_TRUE(bar);
    EXPECT_EQ(menuTitles(bar), c.menus) << c.code;
    if (app.isPhone()) {
      EXPECT_EQ(shell->tabBar()->destinations().front().label, c.home) << c.code;
    } else {
      // The list's contains() compares whole strings: "Koti" must be a text of its own, not part
      // of a longer one.
      EXPECT_TRUE(shownTexts(shell->sidebar()).contains(c.home)) << c.code;
      EXPECT_EQ(shell->topBar()->commandBox()->placeholderText(), c.placeholder) << c.code;
    }
  }
}

// Runs both tests once per window size, with formName supplying the suffix that tells the runs
// apart.
INSTANTIATE_TEST_SUITE_P(Widths, ShellLanguageJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
