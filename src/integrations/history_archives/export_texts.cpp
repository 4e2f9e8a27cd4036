/*
 * Gives the archive layer its texts in English and turns such a text into what the user reads. No
 * key travels with a text once it is made: the way back goes by matching the text itself against
 * the list of keys below, together with the training files' texts. A text made from a key that is
 * in neither list is therefore shown in English, so a new archive text has to be added to the list
 * too.
 */
#include "integrations/history_archives/export_texts.h"

#include <iterator>
#include <vector>

#include "l10n/app_localizations.h"
#include "l10n/made_texts.h"
#include "l10n/texts/integration_texts.h"

namespace vadavuv::integrations::history {
namespace {

using l10n::TextKey;
using l10n::IntegrationText;

// Every text the archive layer makes, whole ones and the pieces that complete them.
constexpr TextKey kArchiveTexts[] = {
    IntegrationText::archiveCouldNotCreateFolder, IntegrationText::archiveSizeGib,          IntegrationText::archiveSizeMib,
    IntegrationText::archiveSizeBytes,            IntegrationText::archiveScratchIsLink,    IntegrationText::archiveScratchNotOwn,
    IntegrationText::archiveCouldNotLockScratch,  IntegrationText::archiveTheEntry,         IntegrationText::archiveHasNoName,
    IntegrationText::archiveTheName,              IntegrationText::archiveHasANameThat,     IntegrationText::archiveHoldsNul,
    IntegrationText::archiveHoldsControl,         IntegrationText::archiveIsAbsolutePath,   IntegrationText::archiveStartsWithDrive,
    IntegrationText::archiveClimbsOut,            IntegrationText::archiveEntryRefused,     IntegrationText::archiveLandsOutside,
    IntegrationText::archiveIsEncrypted,          IntegrationText::archiveIsLink,           IntegrationText::archiveCannotBeRead,
    IntegrationText::archiveIsDamaged,            IntegrationText::archiveHoldsMoreThanGiven, IntegrationText::archiveHoldsOtherThanGiven,
    IntegrationText::archiveZipMissing,           IntegrationText::archiveNotReadableBecause, IntegrationText::archiveNotReadable,
    IntegrationText::archiveNotReadableInconsistent, IntegrationText::archiveTooManyEntries, IntegrationText::archiveRatioRefused,
    IntegrationText::archiveNoDiskSpace,          IntegrationText::archiveEntryTooLarge,    IntegrationText::archiveEntryTooTight,
    IntegrationText::archiveEntryCannotUnpack,    IntegrationText::archiveEntryCannotWrite, IntegrationText::archiveExportTooLarge,
    IntegrationText::archiveFileNotRegular,       IntegrationText::archiveFileCannotBeRead, IntegrationText::archiveFileTooLarge,
    IntegrationText::archiveNotEnoughMemory,      IntegrationText::archiveUnknownError,     IntegrationText::archiveNotAZip,
    IntegrationText::archiveInvalidPath,          IntegrationText::archiveNoGarminFiles,    IntegrationText::archiveNestedTooDeep, IntegrationText::archiveNestedEntryTooDeep,
    IntegrationText::archiveNoPolarFiles,         IntegrationText::archiveUnsupportedPath,
};

// Fixed to "en" whatever language is in effect, so that texts made before and after a change of
// language still compare equal.
const l10n::AppLocalizations& english() { return l10n::lookupAppLocalizations(QStringLiteral("en")); }

// The archive's texts and the training files' refusals its sessions may carry.
const l10n::MadeTexts& archiveTexts() {
  // Built at the first call and shared by the later ones; the language runs this initialisation
  // once even when several threads arrive together.
  static const l10n::MadeTexts texts{std::vector<TextKey>(std::begin(kArchiveTexts), std::end(kArchiveTexts)),
                                     l10n::trainingFileTexts()};
  return texts;
}

}  // namespace

// The result can be stored and compared, as `outOfMemoryReason()` does; put it through
// `shownExportText()` before it reaches the user.
QString englishText(TextKey key) { return english().text(key); }

// Belongs at the point of display. A reason stored in its shown form would no longer equal the
// English one that `refusedForMemory()` looks for.
QString shownExportText(const QString& text) { return archiveTexts().shown(text); }

}  // namespace vadavuv::integrations::history
