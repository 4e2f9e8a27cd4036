#pragma once

#include <QLabel>
#include <QPointer>
#include <QStringList>

namespace vadavuv::assistant {

// A composer chip counting what the assistant can work with ("3 integrations", "5 types"); its
// card lists the entries. Wide windows open the card on hover and close it on leave; a tap
// toggles it; on compact screens (below 600 px) a tap outside the card or its close icon closes it.
class DataInfoTooltipChip : public QLabel {
  Q_OBJECT

 public:
  enum class Kind { integrations, sportTypes };
  DataInfoTooltipChip(Kind kind, QStringList items, QWidget* parent = nullptr);
  ~DataInfoTooltipChip() override;

  bool isShowing() const { return card_ != nullptr; }
  QWidget* card() const { return card_; }
  void showCard();
  void removeCard();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool compact() const;
  void place();
  void restyle();

  Kind kind_;
  QStringList items_;
  bool hovered_ = false;
  bool above_ = false;
  QPointer<QWidget> card_;
  QPointer<QWidget> cover_;
};

// The integration names shown upper-case; sport types as they are.
QWidget* makeIntegrationsTooltipWidget(const QStringList& items, QWidget* parent);
QWidget* makeSportTypesTooltipWidget(const QStringList& items, QWidget* parent);

}  // namespace vadavuv::assistant
