#pragma once

#include "features/assistant/model/agent_attachment.h"
#include "features/assistant/screens/agent_chat_search.h"
#include "features/search/domain/domain_search.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvDropdownButton;
class VadavuvButton;
}  // namespace vadavuv::ui

namespace vadavuv::assistant {

// One kind of record the picker offers, in the order of its dropdown.
struct AttachmentPickerKind {
  AgentAttachmentType type;
  QString label;
  search::SearchDomain domain;
  // Typing searches the store and further pages load on "Load More"; else typing filters the one
  // page loaded.
  bool searchesStore;
};
std::vector<AttachmentPickerKind> attachmentPickerKinds();
inline constexpr int kAttachmentPageSize = 50;
// A page of a kind's records: newest first, no tags, 50 from `offset`.
search::SearchOptions attachmentPageOptions(search::SearchDomain domain, int offset);

// What a row and a selected chip show of an attachment. Dates in the user's pattern.
QString attachmentRowTitle(const AgentAttachment& attachment);
QStringList attachmentRowSecondary(const AgentAttachment& attachment, const QWidget* context = nullptr);
QString attachmentChipLabel(const AgentAttachment& attachment, const QWidget* context = nullptr);

// The removable chip of one attachment (composer, picker, message).
class AgentAttachmentChip : public QWidget {
  Q_OBJECT

 public:
  AgentAttachmentChip(const AgentAttachment& attachment, std::function<void()> onRemove, bool showTooltip,
                      std::optional<QString> label = {}, QWidget* parent = nullptr);
  QString label() const { return label_; }

 private:
  QString label_;
};

// Chooses stored records to attach to the message being written: a kind, then rows of it (search
// and paging as the kind allows); the selection spans kinds. Popup on wide windows, page sheet on
// phones; both hand the chosen attachments over in selection order, then close.
class AgentAttachmentPicker : public QWidget {
  Q_OBJECT

 public:
  enum class Presentation { popup, sheet };
  // `search` finds the rows of the kinds that search the stores; none finds nothing.
  AgentAttachmentPicker(Presentation presentation, ChatDomainSearch search,
                        std::function<void(std::vector<AgentAttachment>)> onAttachmentsSelected, std::function<void()> close,
                        QWidget* parent = nullptr);
  ~AgentAttachmentPicker() override;

  // The dropdown's choice, by the kinds' order.
  void chooseKind(int index);
  std::optional<AttachmentPickerKind> kind() const { return kind_; }
  bool isLoading() const { return loading_; }
  bool canLoadMore() const;
  const std::optional<QString>& errorMessage() const { return error_; }
  QLineEdit* searchField() const { return search_; }
  void loadMore() { load(false, std::nullopt); }
  void retry() { load(true, std::nullopt); }
  void setSelected(const AgentAttachment& attachment, bool selected);
  void attachSelected();

  // The desktop popup under `anchor`; returns when it closes.
  static void showPopup(QWidget* anchor, ChatDomainSearch search, std::function<void(std::vector<AgentAttachment>)> onAttachmentsSelected);
  // The phone's page sheet "Attach Data"; returns when it closes.
  static void showSheet(QWidget* context, ChatDomainSearch search, std::function<void(std::vector<AgentAttachment>)> onAttachmentsSelected);

 Q_SIGNALS:
  // The lists or the selection changed (a load finished, a row toggled).
  void stateChanged();

 private:
  void load(bool reset, std::optional<QString> searchQuery);
  void onSearchChanged();
  void refresh();
  void refreshSelection();
  QWidget* buildRow(const AgentAttachment& attachment, QWidget* parent);

  Presentation presentation_;
  ChatDomainSearch domainSearch_;
  std::function<void(std::vector<AgentAttachment>)> onAttachmentsSelected_;
  std::function<void()> close_;
  std::optional<AttachmentPickerKind> kind_;
  std::vector<AgentAttachment> loaded_, visible_, selected_;
  int nextOffset_ = 0;
  bool hasMore_ = true;
  bool loading_ = false;
  std::optional<QString> error_;
  LatestAnswer<ChatDomainSearchAnswer> page_;
  QString lastSearch_;
  ui::VadavuvDropdownButton* dropdown_ = nullptr;
  QWidget* searchRow_ = nullptr;
  QLineEdit* search_ = nullptr;
  QTimer* debounce_ = nullptr;
  QLabel* selectedHeading_ = nullptr;
  QWidget* selectedBox_ = nullptr;
  QWidget* selectedRow_ = nullptr;
  QWidget* listArea_ = nullptr;
  QVBoxLayout* listColumn_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  ui::VadavuvButton* attach_ = nullptr;
};

}  // namespace vadavuv::assistant
