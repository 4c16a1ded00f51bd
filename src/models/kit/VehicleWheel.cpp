#include <cmath>

#include "life/vehicles/DynamicProps.h"
#include "models/kit/BodyModels.h"

namespace Kestrum2D {

// `angle` is how far the wheel has rolled forward: spokes and tread turn clockwise in model
// space, so every wheeled model rolls the way it goes on screen, whichever way it faces.
void BodyModels::VehicleWheel(float x, float y, float radius, RgbaF tyre, RgbaF hub, float angle) {
  constexpr float Pi = 3.1415927f;
  angle = -angle;
  if (activeCreature && DynamicProps::IsVehicle(activeCreature->species)) y = DVWheelY(x, y);
  float r = radius;
  Oval(tyre, x, y, r, r);
  Oval(C(0.23f, 0.25f, 0.26f), x, y, 0.78f * r, 0.78f * r);
  Oval(hub, x, y, 0.58f * r, 0.58f * r);
  Oval(C(0.23f, 0.25f, 0.25f), x, y, 0.45f * r, 0.45f * r);
  Oval(hub, x, y, 0.19f * r, 0.19f * r);
  for (int i = 0; i < 7; ++i) {
    float t = 2 * Pi * i / 7 + angle, c = std::cos(t), s = std::sin(t);
    L(hub, 1.15f, x + 0.2f * r * c, y + 0.2f * r * s, x + 0.54f * r * c, y + 0.54f * r * s);
  }
  RgbaF tread = C(0.055f, 0.065f, 0.068f);
  for (int i = 0; i < 18; ++i) {
    float t = Pi * i / 9 + angle;
    L(tread, 0.65f, x + 0.84f * r * std::cos(t), y + 0.84f * r * std::sin(t), x + 0.97f * r * std::cos(t + 0.04f),
      y + 0.97f * r * std::sin(t + 0.04f));
  }
  L(C(0.46f, 0.48f, 0.47f), 0.6f, x - 0.45f * r, y + 0.65f * r, x + 0.38f * r, y + 0.65f * r);
}

}  // namespace Kestrum2D
