#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

namespace vadavuv::assistant {

struct AgentChatAccess;

// "AI Chat Feature Information": what the chat sends and keeps, with the privacy policy's link.
class AgentChatPrivacySheet : public QWidget {
  Q_OBJECT

 public:
  // `host` shows what went wrong opening the link.
  AgentChatPrivacySheet(const AgentChatAccess& access, QWidget* host, QWidget* parent = nullptr);

  // The sheet as a dialog over `host`.
  static void showDialog(QWidget* host, const AgentChatAccess& access);
  // The policy in the browser (or the host app's own opener); a notice on `host` when it fails.
  static void openPolicy(QWidget* host, const AgentChatAccess& access);
};

}  // namespace vadavuv::assistant
