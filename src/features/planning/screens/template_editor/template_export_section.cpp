/*
 * Shows the export path in a box that works as one large button. A click on it emits
 * pathPressed(), which carries no path: the receiver has to know the folder and open it. The path
 * label stays empty until setPathText() is called.
 */
#include "features/planning/screens/template_editor/template_export_section.h"

#include "features/planning/screens/template_editor/template_editor_headings.h"
#include "l10n/texts/planning_texts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <functional>

namespace vadavuv::planning {

namespace {

// A box that runs its action on a click.
class ClickableBox : public QWidget {
 public:
  ClickableBox(std::function<void()> onClick, QWidget* parent) : QWidget(parent), onClick_(std::move(onClick)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the rect() test lets a user cancel by dragging off the box. An empty action is skipped,
    // since calling an empty std::function throws.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

TemplateExportSection::TemplateExportSection(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("templateExportSection"));
  auto* exportColumn = new QVBoxLayout(this);
  exportColumn->setContentsMargins(0, 8, 0, 0);
  exportColumn->addWidget(editorHeading(l10n::uiText(l10n::PlanningText::templateExport), this, 14));
  auto* box = new ClickableBox([this] { Q_EMIT pathPressed(); }, this);
  box->setObjectName(QStringLiteral("templateExportPath"));
  box->setCursor(Qt::PointingHandCursor);
  box->setToolTip(l10n::uiText(l10n::PlanningText::templateOpenExportFolder));
  box->setAccessibleName(l10n::uiText(l10n::PlanningText::templateFitExportPath));
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(8, 8, 8, 8);
  boxColumn->addWidget(fieldCaption(l10n::uiText(l10n::PlanningText::templateFitExportPath), box));
  path_ = new QLabel(box);
  path_->setTextFormat(Qt::PlainText);
  path_->setObjectName(QStringLiteral("templateExportPathText"));
  path_->setWordWrap(true);
  // Lets a click on the path's text reach the box beneath it.
  path_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont mono(QStringLiteral("monospace"));
  // With the hint Qt can choose another fixed-width font where no family is called "monospace".
  mono.setStyleHint(QFont::Monospace);
  mono.setUnderline(true);
  mono.setPixelSize(12);
  path_->setFont(mono);
  boxColumn->addWidget(path_);
  exportColumn->addWidget(box);
}

void TemplateExportSection::setPathText(const QString& text) { path_->setText(text); }

}  // namespace vadavuv::planning

#include "moc_template_export_section.cpp"
