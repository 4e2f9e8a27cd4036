#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "data/domain_type/domain_type.h"
#include "utils/json.h"

class QLabel;
class QStackedLayout;
class QTimer;

namespace vadavuv::app {

// The domain a secondary window shows: the one whose full text ("DomainType." + name) is the
// "domainType" value, else training.
db::DomainType subWindowDomainType(const Json& arguments);

// The home page of a secondary window for its decoded arguments (null = none given).
QWidget* buildSubWindow(const Json* windowArguments, const std::optional<QString>& windowId,
                        QWidget* parent = nullptr);

// A secondary window showing one domain record, once the relational database is registered.
class SubWindowContent : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPollIntervalMs = 100;

  SubWindowContent(db::DomainType domainType, std::optional<Json> data, std::optional<QString> header,
                   QWidget* parent = nullptr);

  db::DomainType domainType() const { return domainType_; }
  bool isInitialized() const { return isInitialized_; }
  std::optional<QString> error() const { return error_; }
  QString title() const;
  // The body in force (loading, error or the record's page).
  QWidget* body() const { return body_; }

 Q_SIGNALS:
  void closeRequested();

 private:
  void checkInitialization();
  void showLoading();
  void showError();
  void showContent();
  void setBody(QWidget* body, bool withCloseButton);
  QWidget* contentForDomain();

  db::DomainType domainType_;
  std::optional<Json> data_;
  std::optional<QString> header_;
  bool isInitialized_ = false;
  std::optional<QString> error_;
  QTimer* poll_;
  QWidget* appBar_ = nullptr;
  QWidget* body_ = nullptr;
};

}  // namespace vadavuv::app
