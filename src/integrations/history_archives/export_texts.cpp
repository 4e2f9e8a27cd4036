#include "integrations/history_archives/export_texts.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include "l10n/app_localizations.h"

namespace vadavuv::integrations::history {
namespace {

using l10n::Text;

// Every text the archive layer makes, whole ones and the pieces that complete them.
constexpr Text kArchiveTexts[] = {
    Text::archiveCouldNotCreateFolder, Text::archiveSizeGib,          Text::archiveSizeMib,
    Text::archiveSizeBytes,            Text::archiveScratchIsLink,    Text::archiveScratchNotOwn,
    Text::archiveCouldNotLockScratch,  Text::archiveTheEntry,         Text::archiveHasNoName,
    Text::archiveTheName,              Text::archiveHasANameThat,     Text::archiveHoldsNul,
    Text::archiveHoldsControl,         Text::archiveIsAbsolutePath,   Text::archiveStartsWithDrive,
    Text::archiveClimbsOut,            Text::archiveEntryRefused,     Text::archiveLandsOutside,
    Text::archiveIsEncrypted,          Text::archiveIsLink,           Text::archiveCannotBeRead,
    Text::archiveIsDamaged,            Text::archiveHoldsMoreThanGiven, Text::archiveHoldsOtherThanGiven,
    Text::archiveZipMissing,           Text::archiveNotReadableBecause, Text::archiveNotReadable,
    Text::archiveNotReadableInconsistent, Text::archiveTooManyEntries, Text::archiveRatioRefused,
    Text::archiveNoDiskSpace,          Text::archiveEntryTooLarge,    Text::archiveEntryTooTight,
    Text::archiveEntryCannotUnpack,    Text::archiveEntryCannotWrite, Text::archiveExportTooLarge,
    Text::archiveFileNotRegular,       Text::archiveFileCannotBeRead, Text::archiveFileTooLarge,
    Text::archiveNotEnoughMemory,      Text::archiveUnknownError,     Text::archiveNotAZip,
    Text::archiveInvalidPath,          Text::archiveNoGarminFiles,    Text::archiveNestedTooDeep,
    Text::archiveNoPolarFiles,         Text::archiveUnsupportedPath,
};

const l10n::AppLocalizations& english() { return l10n::lookupAppLocalizations(QStringLiteral("en")); }

// An archive text's English form as a pattern: its %n are the arguments, read back in order.
struct Form {
  Text key;
  QRegularExpression pattern;
  std::vector<int> argumentOrder;  // the n of each captured %n, left to right
  qsizetype wording = 0;           // characters besides the arguments
};

const std::vector<Form>& forms() {
  static const std::vector<Form> all = [] {
    std::vector<Form> out;
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    for (Text key : kArchiveTexts) {
      const QString text = english().text(key);
      QString pattern = QStringLiteral("^");
      std::vector<int> order;
      qsizetype at = 0;
      for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        pattern += QRegularExpression::escape(text.mid(at, match.capturedStart() - at)) + QStringLiteral("(.+?)");
        order.push_back(match.captured(1).toInt());
        at = match.capturedEnd();
      }
      pattern += QRegularExpression::escape(text.mid(at)) + QLatin1Char('$');
      const qsizetype wording = text.size() - 2 * static_cast<qsizetype>(order.size());
      out.push_back({key, QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption), order, wording});
    }
    // The most worded form first: "the entry unpacks to more than %1" before "the entry %1".
    std::stable_sort(out.begin(), out.end(), [](const Form& a, const Form& b) { return a.wording > b.wording; });
    return out;
  }();
  return all;
}

QString shown(const QString& text, const l10n::AppLocalizations& language, int depth) {
  if (depth > 4) return text;
  for (const Form& form : forms()) {
    const auto match = form.pattern.match(text);
    if (!match.hasMatch()) continue;
    // The arguments by their number; a piece of an archive text is shown in the language too.
    std::vector<QString> arguments(10);
    for (std::size_t i = 0; i < form.argumentOrder.size(); ++i)
      arguments[static_cast<std::size_t>(form.argumentOrder[i])] = shown(match.captured(int(i) + 1), language, depth + 1);
    // Placed in one pass, so an argument holding "%1" is not read as a place.
    const QString target = language.text(form.key);
    QString out;
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    qsizetype at = 0;
    for (auto it = placeholder.globalMatch(target); it.hasNext();) {
      const auto place = it.next();
      out += target.mid(at, place.capturedStart() - at) + arguments[static_cast<std::size_t>(place.captured(1).toInt())];
      at = place.capturedEnd();
    }
    return out + target.mid(at);
  }
  return text;
}

}  // namespace

QString englishText(Text key) { return english().text(key); }

QString shownExportText(const QString& text) {
  const l10n::AppLocalizations* language = l10n::AppLocalizations::of();
  if (!language || language->localeName() == QLatin1String("en")) return text;
  return shown(text, *language, 0);
}

}  // namespace vadavuv::integrations::history
