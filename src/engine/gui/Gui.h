#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Rect.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/GuiCanvas.h"
#include "engine/gui/GuiEvent.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/Matrix2D.h"
#include "engine/gui/TextEditor.h"
#include "engine/input/Key.h"

namespace Engine {

class TextLayout;

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

// The immediate-mode GUI. Clients register a callback that runs once per GUI event; inside it
// they draw and ask controls what happened. Every event starts with the identity matrix, white
// colour, enabled input and no groups. Local GUI points (origin top left, y down) map to pixels
// through the group and scroll offsets, then `matrix`; screen pixels have y up.
class Gui {
 public:
  Gui();
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // The GUI whose events are running (null outside events).
  static Gui* Current();

  // --- frame and clients ---
  void SetTarget(Image* frame) {
    canvas_.Flush();
    target_ = frame;
  }
  // Draws what this event has recorded first, so that the caller may read or write the pixels.
  Image* Target() {
    canvas_.Flush();
    return target_;
  }
  // Draws are recorded during an event and drawn when it ends (or when Target() is asked for)
  // in bands of rows, on GuiCanvas's band runner; off, each is drawn at once. On by default.
  void SetRecording(bool on) { canvas_.SetRecording(on); }
  // The hold of the frame the GUI draws into (GuiCanvas::SetFrameHold).
  void SetFrameHold(FrameHold* hold) { canvas_.SetFrameHold(hold); }
  void SetBandRows(int rows) { canvas_.SetBandRows(rows); }
  const GuiCanvas& Canvas() const { return canvas_; }
  // Clients run in depth order: input events go to the lowest depth (frontmost) first, repaints
  // draw the highest depth first. A client sets `depth` in its callback; it counts from the next
  // event on. Equal depths keep the order of registration (the later one in front).
  int AddClient(std::function<void()> onGui, int depth = 0);
  void RemoveClient(int id);
  size_t ClientCount() const { return clients_.size(); }
  // Runs every client for one event.
  void Dispatch(const GuiEvent& event);
  // Runs the frame's events in order, then one repaint with the pointer at `pointer` (pixels,
  // y down; by default where the last event had it).
  void RunFrame(std::span<const GuiEvent> events, std::optional<Vec2> pointer = std::nullopt);
  int FrameCount() const { return frame_; }

  // --- state (reset at each client call) ---
  // Multiplies every texture draw and label's text colour.
  Color color{1, 1, 1, 1};
  // While false, controls ignore input and text fields take no focus. Drawing is not dimmed:
  // callers dim what they draw disabled.
  bool enabled = true;
  int depth = 0;
  Matrix2D matrix;
  GuiSkin skin;
  // Clipboard for the text field; without it an internal one is used.
  std::function<std::string()> getClipboard;
  std::function<void(const std::string&)> setClipboard;

  bool HasEvent() const { return inEvent_; }
  const GuiEvent& CurrentEvent() const { return event_; }
  GuiEventType EventType() const { return event_.type; }
  bool IsRepaint() const { return inEvent_ && event_.type == GuiEventType::Repaint; }
  // The event's pointer in local GUI points (inverse matrix, minus group and scroll offsets).
  Vec2 EventPosition() const;
  void UseEvent();

  void RotateAroundPivot(float degrees, Vec2 pivot);
  void ScaleAroundPivot(Vec2 scale, Vec2 pivot);
  // Local GUI points to screen pixels (y up), and back. The mapping is the whole one: open groups
  // and scroll offsets, then the matrix, so faces inside scroll views and captions drawn
  // elsewhere compare in one space.
  Vec2 GuiToScreenPoint(Vec2 local) const;
  Rect GuiToScreenRect(const Rect& local) const;
  Vec2 ScreenToGuiPoint(Vec2 screen) const;
  // The offset added to local points by the open groups and scroll views.
  Vec2 GroupOffset() const { return offset_; }

  // --- drawing (only during repaint events) ---
  void DrawTexture(const Rect& r, const Texture2D* texture, ScaleMode mode = ScaleMode::StretchToFill,
                   bool alphaBlend = true, float imageAspect = 0, Color tint = {1, 1, 1, 1},
                   const EdgeWidths& borders = {}, const CornerRadii& radii = {});
  void DrawTextureWithTexCoords(const Rect& r, const Texture2D* texture, const Rect& uv, bool alphaBlend = true);
  static Texture2D* WhiteTexture();
  void Label(const Rect& r, std::string_view text) { Label(r, text, skin.label); }
  void Label(const Rect& r, std::string_view text, const GuiStyle& style);
  // The style's background and text, in its normal state.
  void Box(const Rect& r, std::string_view text, const GuiStyle& style);
  Vec2 CalcSize(const GuiStyle& style, std::string_view text) const;
  float CalcHeight(const GuiStyle& style, std::string_view text, float width) const;

  // --- controls ---
  int GetControlId();
  int HotControl() const { return hotControl_; }
  int KeyboardControl() const { return keyboardControl_; }
  // No content, no style. A press inside the visible (clipped) rect makes it the hot control;
  // a release inside it on the hot control returns true. Inert while disabled.
  bool InvisibleButton(const Rect& r);
  std::string TextField(const Rect& r, std::string_view text, int maxLength) {
    return TextField(r, text, maxLength, skin.textField);
  }
  std::string TextField(const Rect& r, std::string_view text, int maxLength, const GuiStyle& style);
  void SetNextControlName(std::string name) { nextName_ = std::move(name); }
  std::string GetNameOfFocusedControl() const { return keyboardControl_ != 0 ? focusedName_ : std::string(); }
  // The next control with this name takes keyboard focus (when enabled).
  void FocusControl(std::string name) {
    pendingFocus_ = std::move(name);
    pendingFocusAge_ = 0;
  }
  void ClearKeyboardFocus();
  const TextEditor& FocusedEditor() const { return editor_; }

  // Nested groups move the origin to the rect's corner and clip drawing and hits to it.
  void BeginGroup(const Rect& r);
  void EndGroup();
  // A clipped view of content of view.size scrolled by scroll; returns the scroll clamped to
  // 0..max(0, content - viewport). A style with an empty name hides its bar; only the vertical
  // bar is drawn. The wheel over the viewport scrolls it (innermost view first; the change shows
  // from the next event); the vertical bar's thumb can be dragged and its track pages.
  Vec2 BeginScrollView(const Rect& position, Vec2 scroll, const Rect& view, bool alwaysShowHorizontal,
                       bool alwaysShowVertical, const GuiStyle& horizontalScrollbar, const GuiStyle& verticalScrollbar);
  Vec2 BeginScrollView(const Rect& position, Vec2 scroll, const Rect& view) {
    return BeginScrollView(position, scroll, view, false, false, GuiStyle::None(), skin.verticalScrollbar);
  }
  void EndScrollView();
  // Points scrolled per unit of wheel delta.
  float wheelStep = 20.0f;

 private:
  struct Client {
    int id;
    std::function<void()> onGui;
    int depth;
    int order;
    bool removed = false;
  };
  struct Group {
    Vec2 offset;
    Rect clip;
    bool hasClip;
    bool isScroll = false;
    int scrollId = 0;
    Rect viewport;  // absolute
    Vec2 maxScroll;
  };
  struct ScrollState {
    Vec2 pending;  // wheel movement not yet returned
    Vec2 last;     // the scroll returned last time
    float dragOffset = 0;
    int frame = -1;
  };

  void RunClient(Client& c);
  void SyncCanvas();
  bool HitVisible(const Rect& local, Vec2 p) const;
  Vec2 ToAbs(Vec2 local) const { return local + offset_; }
  float TextScale() const;
  void DrawStyledText(const Rect& local, std::string_view text, const GuiStyle& style, Color textColor, float scrollX,
                      const TextLayout** layoutOut);
  void DrawBackground(const Rect& r, const GuiStyleState& state, const GuiStyle& style);
  bool HandleEditKey(const GuiEvent& e, std::string& clipboard);

  Image* target_ = nullptr;
  GuiCanvas canvas_;
  std::vector<Client> clients_;
  std::vector<Client> addedDuringEvent_;
  bool dispatching_ = false;
  int pendingFocusAge_ = 0;
  int nextClientId_ = 1;
  int clientOrder_ = 0;
  int frame_ = 0;
  bool inEvent_ = false;
  GuiEvent event_;
  Vec2 lastPointer_;
  int controlCounter_ = 0;
  int clientSlot_ = 0;
  int hotControl_ = 0;
  int keyboardControl_ = 0;
  bool pressKeptFocus_ = false;
  std::string nextName_, focusedName_, pendingFocus_;
  TextEditor editor_;
  float editScroll_ = 0;
  std::string internalClipboard_;
  std::vector<Group> groups_;
  Vec2 offset_;
  bool hasClip_ = false;
  Rect clip_;
  std::map<int, ScrollState> scrolls_;
  std::unique_ptr<TextLayout> scratchLayout_;
  // Kept between labels so that drawing one allocates nothing.
  std::unique_ptr<TextLayout> labelLayout_;
  std::vector<float> labelLineX_;
};

}  // namespace Engine
