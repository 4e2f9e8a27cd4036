#pragma once

// What a user reads in a part of the window, and whether any of it is English: a word of the
// text list's English forms (or a common interface word) that no Finnish form uses and that is
// no name (products, file formats, units). Menus count with their items, submenus included.
#include <QString>
#include <QStringList>

class QWidget;

namespace vadavuv::test {

// The English words in `text`; identifiers (snake_case, dotted metric keys) are names.
QStringList englishIn(const QString& text);

// Fails the running test for each English text shown in `root` (its shown widgets' labels,
// buttons, placeholders, titles, tool tips, headers, tabs, combo items and menu items).
// `alsoNames` are words of the user's data read as names here (a session's sport).
void expectNoEnglish(QWidget* root, const QString& where, const QStringList& alsoNames = {});

}  // namespace vadavuv::test
