/*
 * Stacks an optional header, a rounded group of rows and an optional footer, and keeps their
 * colours in step with the theme. Backgrounds and separators look their colour up on each paint,
 * while labels hold theirs in a palette that has to be rewritten when the theme changes.
 */
#include "vadavuv_ui_library/form/ios_settings_section.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "vadavuv_ui_library/form/ios_settings_style.h"
#include "vadavuv_ui_library/theme/fonts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui {
namespace {

// The rounded group: background, radius 10, children clipped to it.
class Group : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(path, iosGroupBackground());
  }
  // The mask does the clipping of the rows, which paint square corners of their own. It is made
  // from the current size, so it has to be rebuilt on each resize.
  void resizeEvent(QResizeEvent*) override {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
  }
};

// 0.5-px separator indented 16 from the start.
class Separator : public QWidget {
 public:
  explicit Separator(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The widget is 1 px high but half of it is filled; on a screen with two device pixels per
    // unit that is one device pixel.
    p.fillRect(QRectF(16, 0, width() - 16, 0.5), iosSeparatorColor());
  }
};

QFont secondaryFont(qreal letterSpacing = 0) {
  QFont f(textFontFamily());
  f.setPixelSize(13);
  if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return f;
}

void paintSecondary(QLabel* label) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, iosSecondaryTextColor());
  label->setPalette(p);
}

}  // namespace

IosSettingsSection::IosSettingsSection(const QString& header, const std::vector<QWidget*>& children,
                                       const QString& footer, QWidget* parent)
    : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(0);
  outer->setContentsMargins(16, 8, 16, 8);
  std::vector<QLabel*> secondary;
  if (!header.isEmpty()) {
    header_ = new QLabel(header.toUpper(), this);
    header_->setObjectName(QStringLiteral("sectionHeader"));
    header_->setTextFormat(Qt::PlainText);
    header_->setFont(secondaryFont(-0.08));
    header_->setContentsMargins(16, 16, 16, 8);
    outer->addWidget(header_);
    secondary.push_back(header_);
  }
  group_ = new Group(this);
  auto* column = new QVBoxLayout(group_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Each row but the first gets a separator above it, so three rows have two separators and none
  // at the outer edges.
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (i > 0) {
      auto* separator = new Separator(group_);
      separator->setObjectName(QStringLiteral("sectionSeparator"));
      column->addWidget(separator);
    }
    // The group becomes the parent and so deletes the rows with itself.
    children[i]->setParent(group_);
    column->addWidget(children[i]);
  }
  outer->addWidget(group_);
  if (!footer.isEmpty()) {
    auto* footerLabel = new QLabel(footer, this);
    footerLabel->setFont(secondaryFont());
    footerLabel->setWordWrap(true);
    footerLabel->setContentsMargins(16, 8, 16, 8);
    outer->addWidget(footerLabel);
    secondary.push_back(footerLabel);
  }
  for (QLabel* l : secondary) paintSecondary(l);
  // The label list is captured by value because the local vector ends with the constructor. The
  // labels are children of the section, and the connection is dropped with it, so the pointers
  // stay valid for as long as the slot can run.
  connect(&ThemeController::instance(), &ThemeController::changed, this, [this, secondary] {
    for (QLabel* l : secondary) paintSecondary(l);
    group_->update();
  });
}

// Replaces the default outer margins of 16, 8, 16, 8 set in the constructor.
void IosSettingsSection::setSectionMargin(const QMargins& margin) {
  layout()->setContentsMargins(margin);
}

}  // namespace vadavuv::ui

#include "moc_ios_settings_section.cpp"
