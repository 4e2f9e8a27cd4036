/*
 * Draws the account card: an avatar letter and name on top, then a chip for each distinct
 * integration. The static helpers work out the texts from the profile, and the constructor turns
 * them into widgets once; nothing updates them later, so a changed profile needs a new card. The
 * chip loop in the constructor and `chipLabels` must walk the integrations in the same way,
 * because labels are matched to names by position.
 */
#include "authentication/screens/user_info_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "common_components/card/vadavuv_platform_card.h"
#include "common_components/data_display/labeled_data.h"
#include "l10n/texts/account_texts.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::authentication {
namespace {

// A circle in the primary colour with one letter in the primary's contrast colour.
class AccountAvatar : public QWidget {
 public:
  explicit AccountAvatar(QString letter, QWidget* parent = nullptr) : QWidget(parent), letter_(std::move(letter)) {
    setObjectName(QStringLiteral("accountAvatar"));
    setFixedSize(40, 40);
    // The letter is painted, not held in a label, so assistive tools learn of it only through this
    // name.
    setAccessibleName(letter_);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::currentTheme().colorScheme.primary);
    p.drawEllipse(rect());
    // A user with neither display name nor e-mail gets the plain circle.
    if (letter_.isEmpty()) return;
    QFont f = ui::currentTheme().titleMedium.font();
    f.setBold(true);
    p.setFont(f);
    // White on a dark primary; the dark theme's primary is light, so its own contrast colour.
    const QColor onPrimary = ui::currentTheme().colorScheme.onPrimary;
    // A theme may leave this colour unset; an invalid QColor then falls back to white.
    p.setPen(onPrimary.isValid() ? onPrimary : QColor(Qt::white));
    p.drawText(rect(), Qt::AlignCenter, letter_);
  }

 private:
  QString letter_;
};

QLabel* accountCardLabel(const QString& text, const ui::TextStyle& style, const QString& name) {
  auto* label = new QLabel(text);
  // Names come from the account, and QLabel would otherwise guess the format: a name like
  // "<b>Ada</b>" is shown as typed instead of in bold.
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(name);
  label->setFont(style.font());
  return label;
}

}  // namespace

QString UserInfoCard::nameLine(const VadavuvUser& user) { return user.displayName.isEmpty() ? user.email : user.displayName; }

QString UserInfoCard::avatarLetter(const VadavuvUser& user) {
  const QString name = nameLine(user);
  return name.isEmpty() ? QString() : name.left(1).toUpper();
}

// Duplicates are judged by the bare name, not by the label, so two integrations that share a
// display name keep a chip each. An empty `displayNameOf` is allowed and leaves the bare names.
QStringList UserInfoCard::chipLabels(const VadavuvUserInfo& info, const DisplayName& displayNameOf) {
  QStringList seen;
  QStringList labels;
  for (const QString& name : info.integrations) {
    if (seen.contains(name)) continue;
    seen << name;
    const QString display = displayNameOf ? displayNameOf(name) : QString();
    labels << (display.isEmpty() ? name : display);
  }
  return labels;
}

// `displayNameOf` is used only while the card is built and is not kept.
UserInfoCard::UserInfoCard(const VadavuvUserInfo& info, DisplayName displayNameOf, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("userInfoCard"));
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  row->addWidget(new AccountAvatar(avatarLetter(info.user)));
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  names->addWidget(accountCardLabel(nameLine(info.user), theme.titleLarge, QStringLiteral("accountNameLine")));
  const QColor variant = theme.colorScheme.onSurfaceVariant.isValid() ? theme.colorScheme.onSurfaceVariant
                                                                      : theme.colorScheme.onSurface;
  QLabel* signedIn = accountCardLabel(l10n::uiText(l10n::AccountText::authSignedIn), theme.bodyMedium.withColor(variant),
                                      QStringLiteral("accountSignedInLine"));
  // `accountCardLabel` takes just the font from the style, so the colour has to be set through the
  // palette.
  QPalette palette = signedIn->palette();
  palette.setColor(QPalette::WindowText, variant);
  signedIn->setPalette(palette);
  names->addWidget(signedIn);
  row->addLayout(names, 1);
  column->addLayout(row);

  const QStringList labels = chipLabels(info, displayNameOf);
  // Without integrations the divider, heading and chips are left out together.
  if (!labels.isEmpty()) {
    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("accountDivider"));
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    column->addWidget(accountCardLabel(l10n::uiText(l10n::AccountText::authActiveIntegrations), theme.titleMedium,
                                       QStringLiteral("accountIntegrationsHeading")));
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("accountIntegrationChips"));
    auto* flow = new ui::FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // Repeats the duplicate test of `chipLabels` so that `index` stays in step. For "a", "b", "a"
    // there are two labels: "a" takes index 0, "b" index 1, and the second "a" is skipped before
    // the index moves. Changing one loop without the other would put labels on the wrong chips.
    QStringList seen;
    int index = 0;
    for (const QString& name : info.integrations) {
      if (seen.contains(name)) continue;
      seen << name;
      flow->addWidget(new ui::components::IntegrationChip(name, labels.value(index++)));
    }
    column->addWidget(chips);
  }

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(new ui::components::VadavuvPlatformCard(content, 16));
}

}  // namespace vadavuv::authentication

#include "moc_user_info_card.cpp"
