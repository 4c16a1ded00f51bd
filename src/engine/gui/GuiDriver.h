#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiEvent.h"
#include "engine/input/Key.h"

namespace Engine {

class App;
class Input;

// Connects the GUI to the app shell. Each frame it turns the frame's input into GUI events (one
// per input occurrence, then a repaint) and runs them; the GUI draws into the app's framebuffer.
// The components' OnGUI callbacks run together as one GUI client at depth 0, in creation order;
// other clients (a readout on top, say) join with Gui::AddClient and their own depth.
class GuiDriver {
 public:
  explicit GuiDriver(App& app);
  ~GuiDriver();

  // The process's driver for its one app, made on the first call and kept for the process. A
  // later call for another app replaces it.
  static GuiDriver& AttachTo(App& app);
  // The attached driver, or null.
  static GuiDriver* Main();
  // Drops the attached driver without touching its app (which may be gone).
  static void Detach();
  GuiDriver(const GuiDriver&) = delete;
  GuiDriver& operator=(const GuiDriver&) = delete;

  Gui& GetGui() { return gui_; }

  // The events of one frame of input: mouse down, drag and up per button (touch 0 arrives as
  // mouse button 0), the wheel, each key that went down, then each typed character. Pointer
  // positions become pixels with y down. A drag is a held button whose pointer moved since
  // previousPointer.
  static std::vector<GuiEvent> EventsFrom(const Input& input, int screenHeight, std::optional<Vec2> previousPointer);

 private:
  void Frame();
  // Editing keys held down repeat after a delay, as keyboards do.
  void AddKeyRepeats(const Input& input, double now, std::vector<GuiEvent>& events);
  static constexpr double kRepeatDelay = 0.45, kRepeatInterval = 0.05;

  App& app_;
  std::uint64_t appSerial_;
  Gui gui_;
  bool detachOnDestroy_ = true;
  std::optional<Vec2> previousPointer_;
  std::array<double, KeyCount> repeatAt_{};  // next repeat time per held key, 0 when none
};

}  // namespace Engine
