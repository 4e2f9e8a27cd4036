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

#include <set>

#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// Names in either language: products, services, file formats, units, abbreviations.
const std::set<QString>& names() {
  static const std::set<QString> words = {
      "vadavuv", "ai",  "polar", "oura", "garmin", "intervals", "icu", "apple", "health", "strava", "fit",
      "gpx",     "tcx", "lua",   "json", "csv",    "zip",       "ftp", "hr",    "km",     "kcal",   "bpm",
      "w",       "ctrl", "shift", "alt", "cmd",    "api",       "http", "url",  "id",     "rpe",    "tss",
      "vo",      "max", "min",   "h",    "m",      "s",         "mi",  "ms",    "ok",     "mph",    "rpm",
      "spm",     "kg",  "atl",   "ctl",  "tsb",    "cp",        "eftp", "j",    "mm",     "forerunner",
  };
  return words;
}

const char* const kInterfaceWords[] = {
    "add",    "all",     "average", "axis",   "back",   "cancel", "chart", "clear",  "close",   "compare", "delete",
    "details", "distance", "duration", "edit", "full",  "graph",  "heart", "hide",   "lap",     "laps",    "left",
    "map",    "more",    "none",    "notes",  "open",   "options", "pace", "power",  "rate",    "remove",  "reset",
    "right",  "save",    "screen",  "select", "session", "sessions", "show", "speed", "style",  "tag",     "tags",
    "the",    "time",    "training", "trim",  "type",   "value",  "view",  "with",   "zone",    "zones",   "zoom",
};

struct TextForms {
  const char* english;
  const char* finnish;
};
constexpr TextForms kForms[] = {
#define VADAVUV_TEXT(key, english, finnish) {english, finnish},
#include "l10n/app_text_list.h"
#undef VADAVUV_TEXT
};

QStringList wordsOf(const QString& text) {
  static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
  QStringList words;
  for (auto it = word.globalMatch(text); it.hasNext();) words << it.next().captured().toLower();
  return words;
}

const std::set<QString>& englishWords() {
  static const std::set<QString> words = [] {
    std::set<QString> finnish;
    for (const TextForms& f : kForms) {
      for (const QString& w : wordsOf(QString::fromUtf8(f.finnish))) finnish.insert(w);
    }
    std::set<QString> english;
    for (const char* w : kInterfaceWords) english.insert(QString::fromLatin1(w));
    for (const TextForms& f : kForms) {
      for (const QString& w : wordsOf(QString::fromUtf8(f.english))) english.insert(w);
    }
    std::set<QString> kept;
    for (const QString& w : english) {
      if (!finnish.count(w) && !names().count(w) && w.size() > 1) kept.insert(w);
    }
    return kept;
  }();
  return words;
}

QString plain(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  QTextDocument doc;
  doc.setHtml(text);
  return doc.toPlainText();
}

void addMenuTexts(const QList<QAction*>& actions, QStringList& texts, int depth = 0) {
  for (QAction* a : actions) {
    if (!a->isVisible() || a->isSeparator()) continue;
    texts << a->text().remove(QLatin1Char('&')) << a->toolTip();
    if (a->menu() && depth < 3) addMenuTexts(a->menu()->actions(), texts, depth + 1);
  }
}

struct ShownText {
  QString text;
  QString widget;
};

QList<ShownText> shownTexts(QWidget* root) {
  QList<ShownText> shown;
  QSet<QString> seen;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!JourneyDriver::isShown(w)) continue;
    QStringList texts;
    texts << w->toolTip() << w->accessibleName();
    if (w->isWindow()) texts << w->windowTitle();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << plain(label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* field = qobject_cast<QLineEdit*>(w)) texts << field->placeholderText();
    if (auto* edit = qobject_cast<QTextEdit*>(w)) texts << edit->placeholderText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) texts << edit->placeholderText();
    if (auto* box = qobject_cast<QComboBox*>(w)) {
      texts << box->placeholderText();
      for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts << group->title();
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i) << tabs->tabToolTip(i);
    }
    if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model()) {
      for (int i = 0; i < header->count(); ++i) {
        if (!header->isSectionHidden(i)) texts << header->model()->headerData(i, header->orientation()).toString();
      }
    }
    if (qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w)) addMenuTexts(w->actions(), texts);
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

}  // namespace

QStringList englishIn(const QString& text) {
  static const QRegularExpression token(QStringLiteral("[A-Za-z0-9]+(?:[_.][A-Za-z0-9]+)*"));
  QStringList found;
  for (auto it = token.globalMatch(text); it.hasNext();) {
    const QString t = it.next().captured();
    if (t.contains(QLatin1Char('_')) || t.contains(QLatin1Char('.'))) continue;
    for (const QString& w : wordsOf(t)) {
      if (englishWords().count(w)) found << w;
    }
  }
  return found;
}

void expectNoEnglish(QWidget* root, const QString& where, const QStringList& alsoNames) {
  ASSERT_TRUE(root) << where.toStdString() << ": nothing shown";
  for (const ShownText& shown : shownTexts(root)) {
    QStringList words = englishIn(shown.text);
    for (const QString& name : alsoNames) words.removeAll(name.toLower());
    EXPECT_TRUE(words.isEmpty()) << where.toStdString() << ": \"" << shown.text.left(120).toStdString()
                                 << "\" reads English (" << words.join(QStringLiteral(", ")).toStdString() << ") in "
                                 << shown.widget.toStdString();
  }
}

}  // namespace vadavuv::test
