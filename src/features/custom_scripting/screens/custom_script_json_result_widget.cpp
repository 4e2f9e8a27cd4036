/*
 * Draws a JSON value as rows of labels, indented by depth, with an arrow on objects and arrays.
 * The tree is not updated in place: new data or a toggled arrow makes rebuild create the rows
 * afresh from data_, with addNode descending into the nodes that expanded_ marks as open. The row
 * budget rowsLeft_ is shared by the whole descent.
 */
#include "features/custom_scripting/screens/custom_script_json_result_widget.h"

#include "core/query_row.h"
#include "l10n/texts/script_texts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadavuv::custom_scripting {

namespace {

constexpr int kIndentPx = 16;
constexpr int kArrowPx = 18;

struct LeafLook {
  QString text;
  QColor colour;
};

LeafLook leafLook(const Json& value) {
  if (value.is_null()) return {QStringLiteral("null"), QColor(0x75, 0x75, 0x75)};
  if (value.is_boolean())
    return value.get<bool>() ? LeafLook{QStringLiteral("true"), QColor(0x2e, 0x7d, 0x32)}
                             : LeafLook{QStringLiteral("false"), QColor(0xc6, 0x28, 0x28)};
  if (core::isNumberValue(value)) return {core::valueText(value), QColor(0x15, 0x65, 0xc0)};
  // The quotes tell the text "12" from the number 12, and "null" from a missing value.
  if (value.is_string())
    return {QLatin1Char('"') + QString::fromStdString(value.get<std::string>()) + QLatin1Char('"'),
            QColor(0xe6, 0x51, 0x00)};
  return {core::valueText(value), QColor(0x6a, 0x1b, 0x9a)};
}

// A label that cuts its one line with an ellipsis instead of widening the tree.
class ElidedLabel : public QLabel {
 public:
  ElidedLabel(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
    // A text of 81 characters or more gets a tooltip with its first 2000 characters; shorter ones
    // get none.
    setToolTip(full_.size() > 80 ? full_.left(2000) : QString());
    setMinimumWidth(20);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  // Measured from full_, not from the shown text, which may already be cut. Measuring stops at 400
  // characters, so a huge string stays cheap.
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(full_.left(400)), QLabel::sizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    // Cut from full_ each time, so widening the label brings the text back.
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
  }

 private:
  QString full_;
};

}  // namespace

JsonTreeWidget::JsonTreeWidget(Json data, QString title, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), title_(std::move(title)) {
  setObjectName(QStringLiteral("scriptResult"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* heading = new QLabel(title_, this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  column->addWidget(heading);
  // Comes last because rebuild adds the rows to the layout installed above.
  rebuild();
}

void JsonTreeWidget::setData(Json data) {
  // expanded_ is kept, so a new result opens at the same paths as the one before.
  data_ = std::move(data);
  rebuild();
}

void JsonTreeWidget::setExpanded(const QString& path, bool expanded) {
  if (isExpanded(path) == expanded) return;
  expanded_.insert(path, expanded);
  rebuild();
}

void JsonTreeWidget::rebuild() {
  // A tap on a row's arrow rebuilds the rows under it: the old ones go once it has returned.
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget(this);
  rows_ = new QVBoxLayout(body_);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(0);
  rowsLeft_ = kMaxRows;
  addNode(data_, QString(), 0);
  static_cast<QVBoxLayout*>(layout())->addWidget(body_);
  body_->show();  // a layout shows a late child only on a later turn of the event loop
}

// Adds the node's own row, then calls itself for the children of an open node. The key is a field
// name, an index for list items, or empty for the root, which then shows no key label.
void JsonTreeWidget::addNode(const Json& value, const QString& key, int depth) {
  // Ends the descent once kMaxRows rows exist, however many nodes are still open.
  if (rowsLeft_-- <= 0) return;
  auto* row = new QWidget(body_);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(depth * kIndentPx, 1, 0, 1);
  line->setSpacing(4);
  const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const bool expandable = value.is_object() || value.is_array();
  const QString path = nodePath(key, depth);
  const bool open = expandable && isExpanded(path);
  if (expandable) {
    auto* arrow = new QToolButton(row);
    arrow->setAutoRaise(true);
    arrow->setFixedSize(kArrowPx, kArrowPx);
    arrow->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    arrow->setAccessibleName(open ? l10n::uiText(l10n::ScriptText::scriptJsonCollapse).arg(key) : l10n::uiText(l10n::ScriptText::scriptJsonExpand).arg(key));
    // The path is captured by value, because the click deletes this row and its locals are long
    // gone.
    connect(arrow, &QToolButton::clicked, this, [this, path] { setExpanded(path, !isExpanded(path)); });
    line->addWidget(arrow);
  } else {
    line->addSpacing(kArrowPx);  // keys line up with their siblings' behind the arrows
  }
  if (!key.isEmpty()) line->addWidget(new QLabel(key + QStringLiteral(": "), row));
  if (expandable) {
    const QString summary = value.is_array() ? l10n::uiText(l10n::ScriptText::scriptJsonArray).arg(value.size())
                                             : l10n::uiText(l10n::ScriptText::scriptJsonObject).arg(value.size());
    auto* label = new QLabel(summary, row);
    QFont italic = label->font();
    italic.setItalic(true);
    label->setFont(italic);
    line->addWidget(label, 1);
  } else {
    const LeafLook look = leafLook(value);
    auto* label = new ElidedLabel(look.text, row);
    label->setFont(mono);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, look.colour);
    label->setPalette(p);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(label, 1);
  }
  rows_->addWidget(row);
  // Leaves are never open, so below this line value is an array or an object.
  if (!open) return;
  int shown = 0;
  if (value.is_array()) {
    for (std::size_t i = 0; i < value.size() && shown < kMaxChildren; ++i, ++shown)
      addNode(value[i], QString::number(i), depth + 1);
  } else {
    for (auto it = value.begin(); it != value.end() && shown < kMaxChildren; ++it, ++shown)
      addNode(it.value(), QString::fromStdString(it.key()), depth + 1);
  }
  // With 1500 items, 1000 are listed and the row reads "… 500 more". Once the budget is used up
  // the row is left out, as shown also counts children that got no row.
  if (value.size() > static_cast<std::size_t>(shown) && rowsLeft_ > 0) {
    auto* more = new QLabel(QStringLiteral("… %1 more").arg(value.size() - shown), body_);
    more->setContentsMargins((depth + 1) * kIndentPx, 1, 0, 1);
    rows_->addWidget(more);
  }
}

}  // namespace vadavuv::custom_scripting

#include "moc_custom_script_json_result_widget.cpp"
