#include "app_settings/screens/storage_transition_dialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "l10n/number_format.h"

namespace vadavuv::settings {
namespace {

struct Text {
  const char* en;
  const char* fi;
  QString in(bool finnish) const { return QString::fromUtf8(finnish ? fi : en); }
};

const Text kTitle{"Switch to iCloud Drive", "Vaihda iCloud Driveen"};
const Text kDescription{
    "Review the current local data and latest iCloud backup before changing storage. Vadavuv will only enable iCloud "
    "Drive after the selected action succeeds.",
    "Tarkista nykyiset paikalliset tiedot ja viimeisin iCloud-varmuuskopio ennen tallennuspaikan vaihtamista. Vadavuv "
    "ottaa iCloud Driven käyttöön vasta, kun valittu toimenpide onnistuu."};
const Text kLocalCard{"Local database", "Paikallinen tietokanta"};
const Text kBackupCard{"Latest iCloud backup", "Viimeisin iCloud-varmuuskopio"};
const Text kRecommended{"Recommended", "Suositus"};
const Text kConflictCard{"Configuration conflicts", "Asetustiedostojen ristiriidat"};
const Text kNoConflicts{"No config conflicts detected.", "Asetustiedostojen ristiriitoja ei löytynyt."};
const Text kFootnote{"The app will still require a restart after this transition completes.",
                     "Sovellus täytyy silti käynnistää uudelleen tämän siirtymän jälkeen."};
const Text kLater{"Decide Later", "Päätä myöhemmin"};
const Text kRestore{"Use iCloud Backup", "Käytä iCloud-varmuuskopiota"};
const Text kRestoreUnavailable{"Use iCloud Backup (Unavailable)", "Käytä iCloud-varmuuskopiota (ei saatavilla)"};
const Text kThisDevice{"Use This Device Data", "Käytä tämän laitteen tietoja"};
const Text kNoLocal{"No local database found on this device.", "Tältä laitteelta ei löytynyt paikallista tietokantaa."};
const Text kNoBackup{"No iCloud backup was found.", "iCloud-varmuuskopiota ei löytynyt."};
const Text kNewer{"The latest iCloud backup is newer than the local database.",
                  "Viimeisin iCloud-varmuuskopio on paikallista tietokantaa uudempi."};
const Text kNotNewer{"The latest iCloud backup is not newer than the local database.",
                     "Viimeisin iCloud-varmuuskopio ei ole paikallista tietokantaa uudempi."};
const Text kDevice{"Device", "Laite"};
const Text kTime{"Timestamp", "Aikaleima"};
const Text kSize{"Size", "Koko"};
const Text kThisDeviceName{"This device", "Tämä laite"};

QString lines(const TransitionDatabaseMetadata& m, const QString& device, bool fi) {
  return kDevice.in(fi) + QStringLiteral(": ") + device + QLatin1Char('\n') + kTime.in(fi) + QStringLiteral(": ") +
         m.timestamp.toString() + QLatin1Char('\n') + kSize.in(fi) + QStringLiteral(": ") +
         StorageTransitionDialog::sizeInMegabytes(m) + QStringLiteral(" MB");
}

QLabel* textLabel(const QString& text, const QFont& font, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(font);
  return label;
}

QWidget* summaryCard(const QString& objectName, const QString& title, const std::optional<QString>& badge,
                     const QString& body) {
  const auto& theme = ui::currentTheme();
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* row = new QHBoxLayout;
  row->addWidget(textLabel(title, theme.titleSmall.font(), inner), 1);
  if (badge) {
    auto* pill = new QLabel(*badge, inner);
    pill->setObjectName(QStringLiteral("storageTransitionBadge"));
    const QColor primary = theme.colorScheme.primary;
    QColor faint = primary;
    faint.setAlphaF(0.12);
    pill->setStyleSheet(QStringLiteral("#storageTransitionBadge { color: %1; background: %2; border-radius: 9px; "
                                       "padding: 2px 8px; }")
                            .arg(primary.name(), faint.name(QColor::HexArgb)));
    row->addWidget(pill, 0, Qt::AlignRight | Qt::AlignVCenter);
  }
  column->addLayout(row);
  auto* text = textLabel(body, theme.bodySmall.font(), inner);
  text->setObjectName(objectName + QStringLiteral("Text"));
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(text);
  auto* card = new ui::VadavuvCard(inner);
  card->setObjectName(objectName);
  return card;
}

StorageTransitionAction showDesktop(const StorageTransitionAnalysis& analysis, QWidget* context, bool fi) {
  const auto& theme = ui::currentTheme();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("storageTransitionDialog"));
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(textLabel(kDescription.in(fi), theme.bodyMedium.font(), content));
  layout->addSpacing(16);
  layout->addWidget(summaryCard(QStringLiteral("storageTransitionLocalCard"), kLocalCard.in(fi), std::nullopt,
                                StorageTransitionDialog::databaseSummary(analysis, fi)));
  layout->addSpacing(12);
  const bool recommend = analysis.recommendation == StorageTransitionRecommendation::restoreFromICloud;
  layout->addWidget(summaryCard(QStringLiteral("storageTransitionBackupCard"), kBackupCard.in(fi),
                                recommend ? std::optional<QString>(kRecommended.in(fi)) : std::nullopt,
                                StorageTransitionDialog::backupSummary(analysis, fi)));
  layout->addSpacing(12);
  layout->addWidget(summaryCard(QStringLiteral("storageTransitionConflictCard"), kConflictCard.in(fi), std::nullopt,
                                analysis.totalConflictCount() < 1 ? kNoConflicts.in(fi)
                                                                  : StorageTransitionDialog::conflictSummary(analysis, fi)));
  layout->addSpacing(12);
  auto* foot = textLabel(kFootnote.in(fi), theme.bodySmall.font(), content);
  QPalette p = foot->palette();
  QColor dim = theme.colorScheme.onSurface;
  dim.setAlphaF(0.7);
  p.setColor(QPalette::WindowText, dim);
  foot->setPalette(p);
  layout->addWidget(foot);

  ui::VadavuvDialogConfig config;
  config.title = kTitle.in(fi);
  config.maxWidth = 620;
  config.barrierDismissible = false;
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{
      {kLater.in(fi), ui::VadavuvDialogActionStyle::cancel},
      {kRestore.in(fi), ui::VadavuvDialogActionStyle::cancel},
      {kThisDevice.in(fi), ui::VadavuvDialogActionStyle::primary}};
  ui::VadavuvDialog dialog(context, content, std::move(config));
  const bool hasBackup = analysis.latestICloudBackup.has_value();
  // Without a backup there is nothing to restore: the button stays, but does nothing.
  dialog.setActionValidator([hasBackup](int index) { return index != 1 || hasBackup; });
  if (!hasBackup && dialog.actionButtons().size() > 1) dialog.actionButtons()[1]->setEnabled(false);
  switch (dialog.run()) {
    case 1: return hasBackup ? StorageTransitionAction::restoreFromICloud : StorageTransitionAction::decideLater;
    case 2: return StorageTransitionAction::useLocalAndUpload;
    default: return StorageTransitionAction::decideLater;
  }
}

StorageTransitionAction showCompact(const StorageTransitionAnalysis& analysis, QWidget* context, bool fi) {
  QStringList parts;
  for (const QString& part : {StorageTransitionDialog::databaseSummary(analysis, fi),
                              StorageTransitionDialog::backupSummary(analysis, fi),
                              StorageTransitionDialog::conflictSummary(analysis, fi)}) {
    if (!part.isEmpty()) parts << part;
  }
  const bool hasBackup = analysis.latestICloudBackup.has_value();
  // An action sheet: the summaries, then one full-width button per choice, "Decide Later" last.
  const auto& theme = ui::currentTheme();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("storageTransitionSheet"));
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(16, 0, 16, 0);
  layout->setSpacing(8);
  auto* message = textLabel(parts.join(QStringLiteral("\n\n")), theme.bodySmall.font(), content);
  message->setObjectName(QStringLiteral("storageTransitionSheetMessage"));
  message->setAlignment(Qt::AlignHCenter);
  layout->addWidget(message);
  layout->addSpacing(8);
  const QString labels[] = {kThisDevice.in(fi), (hasBackup ? kRestore : kRestoreUnavailable).in(fi), kLater.in(fi)};
  std::vector<ui::VadavuvButton*> buttons;
  for (int i = 0; i < 3; ++i) {
    auto* button = new ui::VadavuvButton(labels[i], content);
    if (i == 2) button->setObjectName(QStringLiteral("storageTransitionSheetCancel"));
    layout->addWidget(button);
    buttons.push_back(button);
  }
  ui::VadavuvDialogConfig config;
  config.title = kTitle.in(fi);
  config.useBottomSheet = true;
  config.barrierDismissible = false;
  ui::VadavuvDialog dialog(context, content, std::move(config));
  for (int i = 0; i < 3; ++i) {
    ui::VadavuvDialog* d = &dialog;
    buttons[static_cast<std::size_t>(i)]->setOnPressed([d, i] { d->pick(i); });
  }
  switch (dialog.run()) {
    case 0: return StorageTransitionAction::useLocalAndUpload;
    case 1: return hasBackup ? StorageTransitionAction::restoreFromICloud : StorageTransitionAction::decideLater;
    default: return StorageTransitionAction::decideLater;
  }
}

}  // namespace

QString StorageTransitionDialog::sizeInMegabytes(const TransitionDatabaseMetadata& m) {
  const double bytes = static_cast<double>(m.dbSizeBytes) + static_cast<double>(m.duckDbSizeBytes.value_or(0));
  return l10n::formatFixed(bytes / 1024.0 / 1024.0, 1);
}

QString StorageTransitionDialog::databaseSummary(const StorageTransitionAnalysis& analysis, bool fi) {
  if (!analysis.localDatabase) return kNoLocal.in(fi);
  const auto& m = *analysis.localDatabase;
  return lines(m, m.deviceName && !m.deviceName->isEmpty() ? *m.deviceName : kThisDeviceName.in(fi), fi);
}

QString StorageTransitionDialog::backupSummary(const StorageTransitionAnalysis& analysis, bool fi) {
  if (!analysis.latestICloudBackup) return kNoBackup.in(fi);
  const auto& m = *analysis.latestICloudBackup;
  return lines(m, m.deviceName && !m.deviceName->isEmpty() ? *m.deviceName : m.deviceId, fi) + QLatin1Char('\n') +
         (analysis.isICloudBackupNewer ? kNewer : kNotNewer).in(fi);
}

QString StorageTransitionDialog::conflictSummary(const StorageTransitionAnalysis& analysis, bool fi) {
  QStringList out;
  for (const auto& s : analysis.configConflicts) {
    if (s.conflictCount > 0) out << typeLabel(s.type, fi) + QStringLiteral(": ") + QString::number(s.conflictCount);
  }
  return out.isEmpty() ? kNoConflicts.in(fi) : out.join(QLatin1Char('\n'));
}

QString StorageTransitionDialog::typeLabel(StorageTransitionConfigType type, bool fi) {
  static const Text labels[] = {{"Dashboards", "Koontinäytöt"},
                                {"Custom metrics", "Mukautetut metriikat"},
                                {"Filters", "Suodattimet"},
                                {"Custom scripts", "Mukautetut skriptit"},
                                {"Training templates", "Harjoituspohjat"},
                                {"Planned sessions", "Suunnitellut harjoitukset"},
                                {"Saved views", "Tallennetut näkymät"},
                                {"Athlete settings", "Urheilija-asetukset"},
                                {"Planning settings", "Suunnitteluasetukset"}};
  return labels[static_cast<int>(type)].in(fi);
}

StorageTransitionAction StorageTransitionDialog::show(const StorageTransitionAnalysis& analysis, QWidget* context) {
  const bool fi = storageTextsInFinnish();
  const bool compact = context && context->window() && context->window()->width() < 850;
  return compact ? showCompact(analysis, context, fi) : showDesktop(analysis, context, fi);
}

}  // namespace vadavuv::settings
