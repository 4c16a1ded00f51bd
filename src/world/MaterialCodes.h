#pragma once
#include "world/AddedMaterials.h"

namespace Kestrum2D {

// How many material codes exist. Every per-code or per-code-pair table is sized by Count.
struct MaterialCodes {
  MaterialCodes() = delete;

  static constexpr int PeriodicFirst = 33;  // first element-sample code (hydrogen)
  static constexpr int PeriodicLast = 150;  // last element-sample code (oganesson)
  static constexpr int Limit = 1000;        // first item token that is not a material code
  static constexpr int Count = AddedMaterials::Last + 1;

  static constexpr bool Valid(int code) { return code >= 0 && code <= AddedMaterials::Last; }
  static constexpr bool IsSample(int code) { return code >= PeriodicFirst && code <= PeriodicLast; }
};

}  // namespace Kestrum2D
