/*
 * Gathers the texts a widget tree shows and fails for each one holding a word that reads as
 * English. A word is English when the app's text tables or a fixed list have it, no Finnish form
 * uses it and it is no name. Two checks share the gathering and the word splitting but keep
 * separate vocabularies; the one for pages also lets through users' own names, metric ids and
 * Finnish words cut by an ellipsis. The vocabularies are built from the tables at first use and
 * kept for the rest of the run.
 */
#include "journeys/finnish_text_checks.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "l10n/text_areas.h"
#include "l10n/texts/common_texts.h"
#include "navigation/sidebar/sidebar_item.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// Names in either language: products, services, file formats, units, abbreviations.
const std::set<QString>& names() {
  // Entries are single words in lower case, because they are compared with what wordsOf returns; a
  // name of two words needs an entry for each.
  static const std::set<QString> words = {
      "vadavuv", "ai",  "polar", "oura", "garmin", "intervals", "icu", "apple", "health", "strava", "fit",
      "gpx",     "tcx", "lua",   "json", "csv",    "zip",       "ftp", "hr",    "km",     "kcal",   "bpm",
      "w",       "ctrl", "shift", "alt", "cmd",    "api",       "http", "url",  "id",     "rpe",    "tss",
      "vo",      "max", "min",   "h",    "m",      "s",         "mi",  "ms",    "ok",     "mph",    "rpm",
      "spm",     "kg",  "atl",   "ctl",  "tsb",    "cp",        "eftp", "j",    "mm",     "forerunner",
  };
  return words;
}

// These count even when no English form in the tables holds them, but they pass the same filter: a
// word that some Finnish form uses drops out again.
const char* const kInterfaceWords[] = {
    "add",    "all",     "average", "axis",   "back",   "cancel", "chart", "clear",  "close",   "compare", "delete",
    "details", "distance", "duration", "edit", "full",  "graph",  "heart", "hide",   "lap",     "laps",    "left",
    "map",    "more",    "none",    "notes",  "open",   "options", "pace", "power",  "rate",    "remove",  "reset",
    "right",  "save",    "screen",  "select", "session", "sessions", "show", "speed", "style",  "tag",     "tags",
    "the",    "time",    "training", "trim",  "type",   "value",  "view",  "with",   "zone",    "zones",   "zoom",
};

// Holds pointers into the text tables and copies nothing, so it is good only as long as the
// tables' strings are.
struct TextForms {
  const char* english;
  const char* finnish;
};
// Every area's rows.
const std::vector<TextForms>& textForms() {
  // The rows of all areas are put into one list once, since each vocabulary goes through them
  // again.
  static const std::vector<TextForms> forms = [] {
    std::vector<TextForms> all;
    for (const l10n::TextTable* table : l10n::textTables()) {
      for (std::size_t i = 0; i < table->size; ++i) all.push_back({table->rows[i].english, table->rows[i].finnish});
    }
    return all;
  }();
  return forms;
}

QStringList wordsOf(const QString& text) {
  // Anything but A to Z ends a word, so "Lap 2: 5km" gives "lap", "km", and "pääset" falls into
  // "p" and "set". A caller that must not see such pieces has to drop the whole word first, as
  // readWordsOf does.
  static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
  QStringList words;
  for (auto it = word.globalMatch(text); it.hasNext();) words << it.next().captured().toLower();
  return words;
}

// The words of `interfaceWords` and of the text list's English forms that no Finnish form uses
// and that are no name.
template <typename It>
std::set<QString> wordsNoFinnishUses(It first, It last, const std::set<QString>& namesToo) {
  std::set<QString> finnish;
  for (const TextForms& f : textForms()) {
    for (const QString& w : wordsOf(QString::fromUtf8(f.finnish))) finnish.insert(w);
  }
  std::set<QString> english;
  // List entries go in as written, while the words from the tables have been lowered by wordsOf;
  // an entry with a capital would never match.
  for (It it = first; it != last; ++it) english.insert(QString::fromLatin1(*it));
  for (const TextForms& f : textForms()) {
    for (const QString& w : wordsOf(QString::fromUtf8(f.english))) english.insert(w);
  }
  std::set<QString> kept;
  for (const QString& w : english) {
    // A word both languages use proves nothing about the language, so it goes. Single letters go
    // too: the "a" of a word list, or the "s" split off "it's", is never reported.
    if (!finnish.count(w) && !namesToo.count(w) && w.size() > 1) kept.insert(w);
  }
  return kept;
}

const std::set<QString>& englishWords() {
  static const std::set<QString> words =
      wordsNoFinnishUses(std::begin(kInterfaceWords), std::end(kInterfaceWords), names());
  return words;
}

// The words a user reads as language: identifiers (snake_case, dotted metric keys such as
// training.distance) and web addresses are names.
QStringList readWordsOf(const QString& shown) {
  // A dot or underscore joins only when a letter or digit follows. "training.distance" is thus one
  // token and is dropped below, while "Save." gives "Save" and is still read.
  static const QRegularExpression token(QStringLiteral("[\\p{L}0-9]+(?:[_.][\\p{L}0-9]+)*"));
  // An address is a name, whatever words its path holds.
  static const QRegularExpression address(QStringLiteral("https?://\\S+"));
  // Has to come before the split: the token pattern stops at a slash, so a path ending in
  // /training would leave "training" as a word of its own.
  const QString text = QString(shown).remove(address);
  QStringList words;
  for (auto it = token.globalMatch(text); it.hasNext();) {
    const QString t = it.next().captured();
    if (t.contains(QLatin1Char('_')) || t.contains(QLatin1Char('.'))) continue;
    // A word with "ä", "ö" or another letter past ASCII is no English one ("pääset" holds no "set").
    if (std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() > 0x7F; })) continue;
    // The token may still hold digits, which wordsOf cuts away: "lap2" is checked as "lap".
    words << wordsOf(t);
  }
  return words;
}

// Reduces rich text to what the user sees. Left in, the markup would be read as words, and an
// attribute such as "style" is on the English list.
QString plain(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  QTextDocument doc;
  doc.setHtml(text);
  return doc.toPlainText();
}

void addMenuTexts(const QList<QAction*>& actions, QStringList& texts, int depth = 0) {
  for (QAction* a : actions) {
    if (!a->isVisible() || a->isSeparator()) continue;
    // The mnemonic mark is taken out because it would split the word: "S&ave" would be read as "s"
    // and "ave" and go unnoticed.
    texts << a->text().remove(QLatin1Char('&')) << a->toolTip();
    // The first call has depth 0, so submenus are followed three levels down and a menu that leads
    // back to itself cannot recurse forever.
    if (a->menu() && depth < 3) addMenuTexts(a->menu()->actions(), texts, depth + 1);
  }
}

// A text with the class and object name of the widget it was found in, which the failure message
// prints so that the place can be found.
struct ShownText {
  QString text;
  QString widget;
};

// How a check reads a widget: a combo box's whole list or its chosen item, menus with their
// items, the sidebar's animated labels; `skip` leaves a widget (and what it holds) out.
struct Reading {
  bool comboItems = false;
  bool menus = false;
  bool sidebarLabels = false;
  // Asked for each widget on its own, children included, so a predicate that wants a whole subtree
  // left out must look at the ancestors, as showsUsersNames does. When empty, nothing is skipped.
  std::function<bool(const QWidget*)> skip;
};

// Reads every shown widget under the root through the accessors of its type and then through its
// generic properties. Each text comes back once, under the first widget that had it, so one
// repeated label does not fill the report.
QList<ShownText> shownTexts(QWidget* root, const Reading& reading) {
  QList<ShownText> shown;
  QSet<QString> seen;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren leaves out the widget it is called on, whose own title or tooltip counts as well.
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!JourneyDriver::isShown(w) || (reading.skip && reading.skip(w))) continue;
    QStringList texts;
    texts << w->toolTip() << w->accessibleName();
    // Any widget can carry a window title, but it is displayed only for a window.
    if (w->isWindow()) texts << w->windowTitle();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << plain(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* field = qobject_cast<QLineEdit*>(w)) texts << field->placeholderText();
    if (auto* edit = qobject_cast<QTextEdit*>(w)) texts << edit->placeholderText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) texts << edit->placeholderText();
    if (auto* box = qobject_cast<QComboBox*>(w)) {
      texts << box->placeholderText();
      if (reading.comboItems) {
        // Reads entries the user would see only after opening the list, so a check can cover them
        // without opening it.
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
      } else {
        texts << box->currentText();
      }
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts << group->title();
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i) << tabs->tabToolTip(i);
    }
    // A header view without a model has no titles to ask for, and hidden sections are not read by
    // the user.
    if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model()) {
      for (int i = 0; i < header->count(); ++i) {
        if (!header->isSectionHidden(i)) texts << header->model()->headerData(i, header->orientation()).toString();
      }
    }
    // The actions are read from the menu bar itself, so its menus are covered without being
    // opened.
    if (reading.menus && (qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w))) addMenuTexts(w->actions(), texts);
    if (reading.sidebarLabels) {
      if (auto* label = qobject_cast<ui::components::AnimatedSidebarLabel*>(w)) texts << label->text();
    }
    // Reaches widgets that declare a text property but match none of the types above; without the
    // property the variant is invalid and converts to nothing. It also picks up what stands in a
    // line edit, not only its placeholder. Labels and buttons come by a second time here, and
    // `seen` drops the repeat.
    const QVariant text = w->property("text");
    if (text.canConvert<QString>()) texts << plain(text.toString());
    const QVariant placeholder = w->property("placeholderText");
    if (placeholder.canConvert<QString>()) texts << placeholder.toString();
    const QString where = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName();
    for (const QString& t : texts) {
      if (t.isEmpty() || seen.contains(t)) continue;
      seen.insert(t);
      shown.push_back({t, where});
    }
  }
  return shown;
}

// Words that are names in either language: products, services, file formats, units.
const std::set<QString>& pageNames() {
  // Used by the page check alone. A word added here is no longer reported on any page, so a common
  // English word such as "watch" is a trade against missing it in a sentence.
  static const std::set<QString> words = {
      "vadavuv", "ai",   "polar", "oura", "garmin", "intervals", "icu",  "apple", "health", "strava",
      "fit",     "gpx",  "tcx",   "lua",  "json",   "csv",       "zip",  "ftp",   "hr",     "km",
      "kcal",    "bpm",  "w",     "ctrl", "shift",  "alt",       "cmd",  "api",   "http",   "url",
      "icloud",  "drive", "id",   "rpe",  "tss",    "vo",        "max",  "min",   "h",      "m",
      "s",       "mi",   "ms",    "inter", "ok",    "ios",       "macos", "linux", "duckdb", "sql",
      "flow",    "oauth", "pro",   "watch",
  };
  return words;
}

// Common English words of an interface; the English forms of the text list join them below.
const char* const kPageWords[] = {
    "a",        "about",    "account",  "activity", "add",      "all",      "and",      "any",      "apply",
    "are",      "ask",      "assign",   "athlete",  "average",  "back",     "backup",   "by",       "calendar",
    "cancel",   "chart",    "choose",   "clear",    "click",    "close",    "color",    "colour",   "columns",
    "compare",  "connect",  "connected", "copy",    "create",   "custom",   "daily",    "dashboard", "date",
    "day",      "days",     "default",  "delete",   "description", "details", "disconnect", "distance", "done",
    "duration", "edit",     "editor",   "empty",    "enter",    "error",    "every",    "explore",  "export",
    "failed",   "file",     "files",    "filter",   "find",     "first",    "for",      "from",     "general",
    "goal",     "graph",    "have",     "heart",    "help",     "here",     "hide",     "history",  "home",
    "hour",     "hours",    "import",   "in",       "integration", "integrations", "is",  "it",       "items",
    "language", "last",     "laps",     "learn",    "list",     "load",     "loading",  "location", "manage",
    "metric",   "metrics",  "minutes",  "month",    "more",     "name",     "new",      "next",     "nights",
    "no",       "none",     "not",      "nothing",  "now",      "of",       "off",      "open",     "or",
    "other",    "page",     "pace",     "plan",     "planning", "please",   "power",    "previous", "range",
    "rate",     "recent",   "refresh",  "remove",   "rename",   "reset",    "restore",  "results",  "run",
    "running",  "save",     "script",   "scripts",  "search",   "select",   "session",  "sessions", "settings",
    "show",     "sign",     "sleep",    "sort",     "speed",    "start",    "storage",  "sync",     "tag",
    "tags",     "template", "templates", "the",     "this",     "time",     "to",       "today",    "total",
    "training", "type",     "unit",     "units",    "update",   "use",      "value",    "view",     "week",
    "weekly",   "when",     "widget",   "widgets",  "with",     "workout",  "year",     "yet",      "you",
    "your",     "zone",     "zones",    "january",  "february", "march",    "april",    "june",     "july",
    "august",   "september", "october", "november", "december", "mon",     "tue",      "wed",      "thu",
    "fri",      "sat",      "sun",
};

// English words of the pages' check: no Finnish text uses them and no name is one.
const std::set<QString>& pageEnglishWords() {
  // Built by the same rule as englishWords but from the longer list and the other names, so a word
  // may be reported by one check and not by the other.
  static const std::set<QString> words = wordsNoFinnishUses(std::begin(kPageWords), std::end(kPageWords), pageNames());
  return words;
}

// The words of the text list's Finnish forms.
const std::set<QString>& finnishWords() {
  // The order of the set matters here: isCutFinnishWord finds a word by its beginning with
  // lower_bound.
  static const std::set<QString> words = [] {
    std::set<QString> all;
    for (const TextForms& f : textForms()) {
      for (const QString& w : wordsOf(QString::fromUtf8(f.finnish))) all.insert(w);
    }
    return all;
  }();
  return words;
}

// A word an ellipsis cuts short ("esim. stat…" of "status") is the start of a Finnish text's word.
bool isCutFinnishWord(const QString& text, const QString& word) {
  // Matches letters directly followed by an ellipsis, as one character or as three dots, so only
  // the cut word is excused and not the others in the text.
  static const QRegularExpression cut(QStringLiteral("([A-Za-z]+)(?:\u2026|\\.\\.\\.)"));
  for (auto it = cut.globalMatch(text); it.hasNext();) {
    if (it.next().captured(1).toLower() != word) continue;
    // Words that begin with "stat" sort right after "stat" itself, so the first entry not below it
    // tells whether there is one: "status" is found and "stat" passes as cut. The last condition
    // asks for an entry longer than the piece.
    const auto next = finnishWords().lower_bound(word);
    if (next != finnishWords().end() && next->startsWith(word) && *next != word) return true;
  }
  return false;
}

QStringList pageEnglishIn(const QString& text) {
  // A metric namespace standing alone ("custom.") is a name as well.
  static const QRegularExpression prefix(QStringLiteral("^[a-z_]+\\.$"));
  // readWordsOf would not catch this case: the dot at the end joins nothing, so "custom." would be
  // read as the word "custom".
  if (prefix.match(text).hasMatch()) return {};
  QStringList found;
  for (const QString& w : readWordsOf(text)) {
    // The cut test gets the whole text, since the split word no longer shows whether an ellipsis
    // followed it.
    if (pageEnglishWords().count(w) && !isCutFinnishWord(text, w)) found << w;
  }
  return found;
}

// The user's own names: the dashboards' in the selector and the phone's pills ("default" is the
// first one's).
bool showsUsersNames(const QWidget* widget) {
  // Goes up from the widget itself to the top, so a label deep inside the selector or a pill is
  // recognised by its ancestor's name.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->objectName() == QLatin1String("dashboardSelector") || w->objectName() == QLatin1String("dashboardPill"))
      return true;
  }
  return false;
}

// A metric's id ("training.duration", or a column's "distance" in its chip's remove button) is a
// name, whatever words it is made of.
bool isMetricId(const QString& text) {
  // At least one dot is required and the whole text must match: "training.duration" is an id, a
  // lone "distance" is not.
  static const QRegularExpression id(QStringLiteral("^[a-z0-9_]+(\\.[a-z0-9_]+)+$"));
  // The prefix is escaped because it is ordinary text that may hold pattern characters. It is read
  // at the first call and the pattern then stays for the run, so that call has to come with the
  // interface already in the language under check.
  static const QRegularExpression removeColumn(QLatin1Char('^') +
                                               QRegularExpression::escape(l10n::uiText(l10n::CommonText::columnRemovePrefix)) +
                                               QStringLiteral("[a-z0-9_]+$"));
  return id.match(text).hasMatch() || removeColumn.match(text).hasMatch();
}


}  // namespace

// Gives the words in the order they are read, repeats included, and an empty list for a text that
// passes. Words cut by an ellipsis get no allowance here.
QStringList englishIn(const QString& text) {
  QStringList found;
  for (const QString& w : readWordsOf(text)) {
    if (englishWords().count(w)) found << w;
  }
  return found;
}

// A null root ends the check with a failure. After that each text is an EXPECT, so one run reports
// all the English it finds.
void expectNoEnglish(QWidget* root, const QString& where, const QStringList& alsoNames) {
  ASSERT_TRUE(root) << where.toStdString() << ": nothing shown";
  // Whole combo lists and the items of menus are read, sidebar labels get no extra reading, and no
  // widget is skipped.
  for (const ShownText& shown : shownTexts(root, {true, true, false, {}})) {
    QStringList words = englishIn(shown.text);
    // Takes away single lowered words, so a name of several words has to be passed word by word to
    // have an effect.
    for (const QString& name : alsoNames) words.removeAll(name.toLower());
    EXPECT_TRUE(words.isEmpty()) << where.toStdString() << ": \"" << shown.text.left(120).toStdString()
                                 << "\" reads English (" << words.join(QStringLiteral(", ")).toStdString() << ") in "
                                 << shown.widget.toStdString();
  }
}


void expectPageReadsFinnish(QWidget* root, const QString& where, const PageCheck& check) {
  ASSERT_TRUE(root) << where.toStdString() << ": nothing shown";
  // Combo boxes give only their chosen item and menus are left out, while the animated sidebar
  // labels are read. The caller's skip is added to the one for users' names and may be empty. The
  // lambda holds `check` by reference, which is fine as `reading` does not outlive this call.
  const Reading reading{false, false, true, [&check](const QWidget* w) { return showsUsersNames(w) || (check.skip && check.skip(w)); }};
  for (const ShownText& shown : shownTexts(root, reading)) {
    // Judged on the whole text before it is split: in a chip's remove button the column id would
    // otherwise come out as an English word such as "distance".
    if (isMetricId(shown.text)) continue;
    QStringList words = pageEnglishIn(shown.text);
    for (const QString& name : check.alsoNames) words.removeAll(name.toLower());
    EXPECT_TRUE(words.isEmpty()) << where.toStdString() << ": \"" << shown.text.left(120).toStdString()
                                 << "\" reads English (" << words.join(QStringLiteral(", ")).toStdString() << ") in "
                                 << shown.widget.toStdString();
  }
}

}  // namespace vadavuv::test
