#include "integrations/history_archives/export_texts.h"

#include <iterator>
#include <vector>

#include "l10n/app_localizations.h"
#include "l10n/made_texts.h"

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
    Text::archiveInvalidPath,          Text::archiveNoGarminFiles,    Text::archiveNestedTooDeep, Text::archiveNestedEntryTooDeep,
    Text::archiveNoPolarFiles,         Text::archiveUnsupportedPath,
};

const l10n::AppLocalizations& english() { return l10n::lookupAppLocalizations(QStringLiteral("en")); }

// The archive's texts and the training files' refusals its sessions may carry.
const l10n::MadeTexts& archiveTexts() {
  static const l10n::MadeTexts texts{std::vector<Text>(std::begin(kArchiveTexts), std::end(kArchiveTexts)),
                                     l10n::trainingFileTexts()};
  return texts;
}

}  // namespace

QString englishText(Text key) { return english().text(key); }

QString shownExportText(const QString& text) { return archiveTexts().shown(text); }

}  // namespace vadavuv::integrations::history
