/*
 * Shows the built-in consent prompt and turns the player's button press into one answer callback.
 * Show replaces any open dialog, opens a root and fills it with either the summary or the
 * switches; the buttons that settle the matter go through Done, which closes the dialog before it
 * answers. The open root and the cancel callback are static and shared by all these methods, so
 * the order in which they are cleared and set matters. When no dialog can be shown, the current
 * choices are returned as the answer, so the caller is not left waiting.
 */
#include "services/ConsentDialog.h"

#include "engine/core/App.h"
#include "services/ServicesText.h"
#include "services/ServicesUi.h"

namespace Morrowick::GameServices {

using namespace Engine;

namespace {
constexpr float CardWidth = 940;
}

// The last text is also the fallback when the prompt asks for neither purpose.
std::string ConsentDialog::Purpose(const ConsentPrompt& prompt) {
  if (prompt.AsksAnalytics && prompt.AsksPersonalisedAds)
    return "to measure how the game is played and to show ads that are more relevant to you";
  if (prompt.AsksPersonalisedAds) return "to show ads that are more relevant to you";
  return "to measure how the game is played so we can improve it";
}

// The answer may run before Show returns, when there is no UI or no root to draw on.
void ConsentDialog::Show(const ConsentPrompt& prompt, ConsentService::Answer answer, std::function<void()> cancel) {
  if (!ServicesUi::Available() || !App::Current()) {
    if (answer) answer(prompt.CurrentAnalytics, prompt.CurrentPersonalisedAds);
    return;
  }
  // Taken out before Close, which drops s_Cancel, and run only after the old root has been let go.
  auto replaced = std::move(s_Cancel);
  Close();
  if (replaced) replaced();
  if (!OpenRoot()) {
    if (answer) answer(prompt.CurrentAnalytics, prompt.CurrentPersonalisedAds);
    return;
  }
  // Set only once a root exists, so a failed opening leaves no callback behind.
  s_Cancel = std::move(cancel);
  if (prompt.ShowChoices) Choices(*s_Open, prompt, answer);
  else Summary(*s_Open, prompt, answer);
}

bool ConsentDialog::OpenRoot() {
  s_Open = ServicesUi::CreateRoot(RootName, SortingOrder);
  if (!s_Open) return false;
  UiObject* opened = s_Open;
  // The comparison keeps a late notice from an old root from clearing s_Open when a newer root has
  // taken its place. It also resets s_Open when something other than Close destroys the root.
  opened->OnDestroyed([opened] {
    if (s_Open == opened) s_Open = nullptr;
  });
  return true;
}

// Ends the dialog silently: neither the answer nor the cancel callback is called from here.
void ConsentDialog::Close() {
  s_Cancel = nullptr;
  if (UiObject* open = s_Open) {
    // Cleared before Destroy, so the dialog already counts as closed while its root is being torn
    // down.
    s_Open = nullptr;
    open->Destroy();
  }
}

// Closes first, so an answer that opens another dialog does not have that one closed again.
void ConsentDialog::Done(const ConsentService::Answer& answer, bool analytics, bool ads) {
  Close();
  if (answer) answer(analytics, ads);
}

void ConsentDialog::PolicyButton(UiObject& card, const ConsentPrompt& prompt) {
  std::string url = ServicesText::SafePageUrl(prompt.PrivacyPolicyUrl);
  // Without a usable address the card simply has no policy button.
  if (url.empty()) return;
  ServicesUi::Button(card, "Privacy policy", false, [url] {
    if (App* app = App::Current()) app->GetBackend().OpenUrl(url);
  }, 96);
}

void ConsentDialog::Summary(UiObject& root, const ConsentPrompt& prompt, const ConsentService::Answer& answer) {
  UiObject& card = ServicesUi::CardPanel(root, CardWidth, 0);
  ServicesUi::Label(card, "Your privacy choices", 58, ServicesUi::Ink, true, TextAnchor::UpperLeft);
  ServicesUi::Label(card,
                    prompt.GameName + " and its partners would like to use your device data " + Purpose(prompt) +
                        ". The game works the same either way, and you can change this at any time in Settings.",
                    40, ServicesUi::Muted, false, TextAnchor::UpperLeft);
  // A purpose that was not asked is answered with false: a prompt for analytics alone gives (true,
  // false).
  ServicesUi::Button(card, "Accept all", true,
                     [answer, prompt] { Done(answer, prompt.AsksAnalytics, prompt.AsksPersonalisedAds); }, 128);
  ServicesUi::Button(card, "Reject all", true, [answer] { Done(answer, false, false); }, 128);
  ServicesUi::Button(card, "Choose", false, [answer, prompt] {
    // Close would drop the cancel callback, so it is carried over to the choices screen, which can
    // still be replaced by another dialog.
    auto cancel = std::move(s_Cancel);
    Close();
    if (!OpenRoot()) {
      if (answer) answer(prompt.CurrentAnalytics, prompt.CurrentPersonalisedAds);
      return;
    }
    s_Cancel = std::move(cancel);
    Choices(*s_Open, prompt, answer);
  }, 128);
  PolicyButton(card, prompt);
}

void ConsentDialog::Choices(UiObject& root, const ConsentPrompt& prompt, const ConsentService::Answer& answer) {
  UiObject& card = ServicesUi::CardPanel(root, CardWidth, 0);
  ServicesUi::Label(card, "Privacy settings", 58, ServicesUi::Ink, true, TextAnchor::UpperLeft);
  UiToggle* analytics = nullptr;
  UiToggle* ads = nullptr;
  if (prompt.AsksAnalytics)
    analytics = &ServicesUi::Toggle(card, "Game analytics",
                                    std::string("Anonymous play statistics (") + AnalyticsName +
                                        ") help us fix problems and improve levels.",
                                    prompt.CurrentAnalytics);
  if (prompt.AsksPersonalisedAds)
    ads = &ServicesUi::Toggle(card, "Personalised ads",
                              "Ad partners may use your device's advertising ID to choose ads. With this off you still "
                              "see ads, just less relevant ones.",
                              prompt.CurrentPersonalisedAds);
  // A switch that was not shown stays null and counts as off. Both switches are read before Done
  // runs, while the card that holds them still exists.
  ServicesUi::Button(card, "Save choices", true, [answer, analytics, ads] {
    Done(answer, analytics && analytics->IsOn(), ads && ads->IsOn());
  }, 128);
  PolicyButton(card, prompt);
}

}  // namespace Morrowick::GameServices

