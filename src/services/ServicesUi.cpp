/*
 * Assembles screens from engine UI objects, each helper adding a child to the parent it is given
 * and returning it for further set-up. A screen starts with CreateRoot, which may return null, and
 * the result then serves as parent for CardPanel, whose column layout takes labels, buttons and
 * toggles. Colours come from the shared palette, and Image is the base of the scrim, card, button
 * and toggle box.
 */
#include "services/ServicesUi.h"

namespace Morrowick::GameServices {

using namespace Engine;

void ServicesUi::EnsureEventSystem() {
  UiSystem* ui = UiSystem::Main();
  // Does nothing when an event system already exists, so every CreateRoot call can go through here
  // without adding a second one.
  if (!ui || ui->EventSystem()) return;
  ui->CreateRoot(EventSystemName).Add<UiEventSystem>();
}

UiObject* ServicesUi::CreateRoot(const std::string& name, int sortingOrder) {
  UiSystem* ui = UiSystem::Main();
  if (!ui) return nullptr;
  EnsureEventSystem();
  UiObject& root = ui->CreateRoot(name);
  auto& canvas = root.Add<UiCanvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.scaleWithScreen = true;
  // Sizes in this file, such as the card padding of 56, are in units of this portrait reference,
  // not in screen pixels.
  canvas.referenceResolution = {1080, 1920};
  canvas.match = UiCanvas::Match::ByShape;
  Image(root, "Scrim", Scrim).rect.Stretch();
  return &root;
}

UiObject& ServicesUi::CardPanel(UiObject& parent, float width, float height) {
  UiObject& card = Image(parent, "Card", Card);
  // Both anchors and the pivot sit at the middle of the parent, which keeps the card centred as
  // the fitter changes its height.
  card.rect.anchorMin = card.rect.anchorMax = card.rect.pivot = {0.5f, 0.5f};
  card.rect.sizeDelta = {width, height};
  auto& layout = card.Add<UiLayoutGroup>(UiLayoutGroup::Axis::Vertical);
  layout.padding = {56, 56, 56, 48};
  layout.spacing = 26;
  layout.childAlignment = TextAnchor::UpperLeft;
  // Without a positive height there is no minimum, and the content alone decides.
  if (height > 0) card.Add<UiLayoutElement>().minHeight = height;
  card.Add<UiContentSizeFitter>();
  return card;
}

UiObject& ServicesUi::Label(UiObject& parent, const std::string& text, float size, Color colour, bool bold,
                            TextAnchor align) {
  UiObject& o = parent.AddChild("Label");
  auto& t = o.Add<UiText>();
  t.text = text;
  t.fontSize = size;
  t.color = colour;
  t.bold = bold;
  t.alignment = align;
  t.wrap = true;
  // Text takes no taps, so they reach the button or toggle row beneath it.
  t.raycastTarget = false;
  return o;
}

UiObject& ServicesUi::Button(UiObject& parent, const std::string& text, bool primary, std::function<void()> onClick,
                             float height) {
  UiObject& o = Image(parent, "Button", primary ? Primary : Secondary);
  auto& size = o.Add<UiLayoutElement>();
  size.minHeight = size.preferredHeight = height;
  auto& button = o.Add<UiButton>();
  // Image above has already added this component; the button uses it as its target graphic.
  button.targetGraphic = o.Get<UiImage>();
  button.onClick = std::move(onClick);
  Label(o, text, 44, primary ? Color(1, 1, 1, 1) : Ink, true, TextAnchor::MiddleCenter).rect.Stretch();
  return o;
}

UiToggle& ServicesUi::Toggle(UiObject& parent, const std::string& title, const std::string& detail, bool value) {
  UiObject& row = parent.AddChild("Toggle");
  // The whole row takes the tap, not only the box.
  row.Add<UiImage>(Color(0, 0, 0, 0));
  auto& layout = row.Add<UiLayoutGroup>(UiLayoutGroup::Axis::Horizontal);
  layout.spacing = 28;
  layout.childAlignment = TextAnchor::MiddleLeft;

  UiObject& texts = row.AddChild("Texts");
  auto& column = texts.Add<UiLayoutGroup>(UiLayoutGroup::Axis::Vertical);
  column.spacing = 6;
  // The text column takes the width left over by the box, which stays at 96.
  texts.Add<UiLayoutElement>().flexibleWidth = 1;
  // A preferred width of 0 keeps a long title from claiming its unwrapped width; the column sets
  // the width and the text wraps in it.
  Label(texts, title, 42, Ink, true, TextAnchor::UpperLeft).Add<UiLayoutElement>().preferredWidth = 0;
  Label(texts, detail, 34, Muted, false, TextAnchor::UpperLeft).Add<UiLayoutElement>().preferredWidth = 0;

  UiObject& box = Image(row, "Box", Secondary);
  auto& boxSize = box.Add<UiLayoutElement>();
  boxSize.minWidth = boxSize.preferredWidth = 96;
  boxSize.minHeight = boxSize.preferredHeight = 96;
  UiObject& check = Image(box, "Check", Primary);
  // The mark spans 0.18 to 0.82 of the box, 0.64 of 96, or about 61 units, leaving an even border.
  check.rect.anchorMin = {0.18f, 0.18f};
  check.rect.anchorMax = {0.82f, 0.82f};
  check.rect.sizeDelta = {};
  check.Get<UiImage>()->raycastTarget = false;

  auto& toggle = row.Add<UiToggle>();
  toggle.targetGraphic = box.Get<UiImage>();
  toggle.checkGraphic = &check;
  toggle.SetIsOn(value, false);
  // The mark's starting visibility is set here directly, to match the value just given to the
  // toggle.
  check.active = value;
  return toggle;
}

UiObject& ServicesUi::Image(UiObject& parent, const std::string& name, Color colour) {
  UiObject& o = parent.AddChild(name);
  o.Add<UiImage>(colour);
  return o;
}

}  // namespace Morrowick::GameServices
