#pragma once

// What a user reads in a part of the window, and whether any of it is English: a word of the
// text list's English forms (or a common interface word) that no Finnish form uses and that is
// no name (products, file formats, units). Menus count with their items, submenus included.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace vadavuv::test {

// The English words in `text`; identifiers (snake_case, dotted metric keys) are names.
QStringList englishIn(const QString& text);

// Fails the running test for each English text shown in `root` (its shown widgets' labels,
// buttons, placeholders, titles, tool tips, headers, tabs, combo items and menu items).
// `alsoNames` are words of the user's data read as names here (a session's sport).
void expectNoEnglish(QWidget* root, const QString& where, const QStringList& alsoNames = {});

// The pages' check: each shown widget's own texts (a combo box's chosen item, not its list), read
// against the English of a whole page; the dashboards' names are the user's. `skip` leaves out a
// widget (and what it holds) whose texts another check reads; `alsoNames` are read as names.
struct PageCheck {
  QStringList alsoNames;
  std::function<bool(const QWidget*)> skip;
};
void expectPageReadsFinnish(QWidget* root, const QString& where, const PageCheck& check = {});

}  // namespace vadavuv::test
