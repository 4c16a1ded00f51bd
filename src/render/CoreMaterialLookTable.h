#pragma once
#include "render/MaterialLooks.h"

namespace Kestrum2D {

// Look of every core material, indexed by code 0..32.
extern const MaterialLook CoreMaterialLookTable[33];

}  // namespace Kestrum2D
