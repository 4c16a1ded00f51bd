#pragma once

namespace Engine {
class App;
}

namespace Kestrum2D {

// Hooks the studio's services into the app's start-up: the retained UI their screens draw
// with, a reset at registration and the configured start before the first scene.
struct ServicesStartup {
  static void Install(Engine::App& app);
};

}  // namespace Kestrum2D
