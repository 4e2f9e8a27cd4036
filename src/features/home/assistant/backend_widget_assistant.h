#pragma once

#include "features/home/assistant/widget_assistant.h"

#include <functional>
#include <memory>

namespace vadavuv::assistant {
class AssistantBackend;
}

namespace vadavuv::home {

// The backend's widget generation and widget copy ("/ai/widget-generate", "/ai/widget-copy"):
// the answer's widget is checked, given a new id and placed in the lane asked for. Failures come
// back as values with the texts the composers show.
class BackendWidgetAssistant : public WidgetAssistant {
 public:
  // `signedIn` false: nothing is sent and the failure asks the user to sign in.
  BackendWidgetAssistant(std::shared_ptr<assistant::AssistantBackend> backend, std::function<QString()> newId,
                         std::function<bool()> signedIn = {});

  Answer generateWidget(const GenerateWidgetParams& params) override;
  Answer copyWidgetWithAdditions(const CopyWidgetParams& params) override;
  void generateWidgetAsync(const GenerateWidgetParams& params, std::function<void(Answer)> done) override;
  void copyWidgetWithAdditionsAsync(const CopyWidgetParams& params, std::function<void(Answer)> done) override;

 private:
  std::shared_ptr<assistant::AssistantBackend> backend_;
  std::function<QString()> newId_;
  std::function<bool()> signedIn_;
  bool refusedSignedOut(const std::function<void(Answer)>& done) const;
};

inline constexpr const char* kWidgetAssistantSignInText = "Sign in to create widgets with the assistant.";

// A table over sleep or training data leads with its date column.
VadavuvWidgetSpecV2 ensureMandatoryDateColumn(const VadavuvWidgetSpecV2& spec);

}  // namespace vadavuv::home
