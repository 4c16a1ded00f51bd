/*
 * Shows a test card and passes on one answer. Show either answers at once or builds a root whose
 * buttons and timer share one OpenCard; Answer closes the card and calls done or failed. The
 * returned closer takes the same card down without calling either.
 */
#include "services/TestOverlay.h"

#include <memory>

#include "engine/core/App.h"
#include "services/ServicesRunner.h"
#include "services/ServicesUi.h"

namespace Morrowick::GameServices {

using namespace Engine;

namespace {

constexpr float CardWidth = 900;

struct OpenCard {
  UiObject* root = nullptr;
  bool answered = false;
  std::function<void(bool)> done;
  std::function<void()> failed;
};

int& Open() {
  static int open = 0;
  return open;
}

// Takes the card's answer once: the root goes first, then the callback.
void Answer(const std::shared_ptr<OpenCard>& card, std::optional<bool> value) {
  if (card->answered) return;
  // Set before anything is called, so a later button press or the timer finds the card closed.
  card->answered = true;
  if (UiObject* root = card->root) {
    card->root = nullptr;
    root->Destroy();
  }
  // No value means the fail button, which reports through failed alone.
  if (value) {
    if (card->done) ServicesRunner::Invoke([&] { card->done(*value); });
  } else if (card->failed) {
    ServicesRunner::Invoke(card->failed);
  }
}

}  // namespace

int TestOverlay::OpenCount() { return Open(); }

std::function<void()> TestOverlay::Show(const std::string& title, const std::string& detail, float autoCompleteSeconds,
                       const std::string& confirmLabel, const std::string& cancelLabel, std::function<void(bool)> done,
                       const std::string& failLabel, std::function<void()> failed) {
  App* app = App::Current();
  UiObject* root = nullptr;
  if (!AutoAnswer && app && !app->IsBatchMode()) root = ServicesUi::CreateRoot(RootName, SortingOrder);
  if (!root) {
    // This path calls done before Show returns and never calls failed; with no AutoAnswer the
    // answer is true.
    if (done) done(AutoAnswer.value_or(true));
    return [] {};
  }
  auto card = std::make_shared<OpenCard>();
  card->root = root;
  card->done = std::move(done);
  card->failed = std::move(failed);
  ++Open();
  // The count drops here whoever destroys the root, and the pointer is cleared so that a later
  // answer does not use it.
  root->OnDestroyed([card] {
    --Open();
    card->root = nullptr;
  });

  UiObject& panel = ServicesUi::CardPanel(*root, CardWidth, 0);
  UiObject& banner = ServicesUi::Label(panel, Banner, 32, ServicesUi::Ink, true, TextAnchor::MiddleCenter);
  auto* text = banner.Get<UiText>();
  text->outlineColor = ServicesUi::TestBand;
  text->outlineDistance = 2;
  ServicesUi::Label(panel, title, 56, ServicesUi::Ink, true, TextAnchor::UpperLeft);
  ServicesUi::Label(panel, detail, 40, ServicesUi::Muted, false, TextAnchor::UpperLeft);
  if (!confirmLabel.empty()) ServicesUi::Button(panel, confirmLabel, true, [card] { Answer(card, true); }, 128);
  if (!cancelLabel.empty()) ServicesUi::Button(panel, cancelLabel, false, [card] { Answer(card, false); }, 128);
  if (!failLabel.empty()) ServicesUi::Button(panel, failLabel, false, [card] { Answer(card, std::nullopt); }, 96);
  // An answer does not cancel the timer; it then finds the card answered and does nothing.
  if (autoCompleteSeconds > 0) ServicesRunner::Delay(autoCompleteSeconds, [card] { Answer(card, true); });
  // Held weakly, so a closer that is kept around does not keep the callbacks alive.
  return [weak = std::weak_ptr<OpenCard>(card)] {
    const std::shared_ptr<OpenCard> open = weak.lock();
    if (!open || open->answered) return;
    open->answered = true;
    if (UiObject* shown = open->root) {
      open->root = nullptr;
      shown->Destroy();
    }
  };
}

}  // namespace Morrowick::GameServices
