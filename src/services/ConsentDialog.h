#pragma once
#include <functional>
#include <string>

#include "engine/ui/UiObject.h"
#include "services/ConsentService.h"

namespace Morrowick::GameServices {

// The default consent prompt: a summary screen (Accept all, Reject all, Choose) and a choices
// screen with one switch per purpose. It ends only through an answer. At most one is open;
// showing another first gives the open one up through its cancel callback.
class ConsentDialog {
 public:
  static constexpr int SortingOrder = 32000;
  static constexpr const char* RootName = "Privacy choices";
  static constexpr const char* AnalyticsName = "usage reports";

  static void Show(const ConsentPrompt& prompt, ConsentService::Answer answer, std::function<void()> cancel = {});
  static void Close();
  static void Done(const ConsentService::Answer& answer, bool analytics, bool ads);
  static std::string Purpose(const ConsentPrompt& prompt);
  static Engine::UiObject* Open() { return s_Open; }

 private:
  static void Summary(Engine::UiObject& root, const ConsentPrompt& prompt, const ConsentService::Answer& answer);
  static void Choices(Engine::UiObject& root, const ConsentPrompt& prompt, const ConsentService::Answer& answer);
  static void PolicyButton(Engine::UiObject& card, const ConsentPrompt& prompt);
  static bool OpenRoot();

  static inline Engine::UiObject* s_Open = nullptr;
  static inline std::function<void()> s_Cancel;
};

}  // namespace Morrowick::GameServices
