#pragma once
#include "world/AuthoredReactionTable.h"
#include "world/ContactResult.h"
#include "world/Element.h"
#include "world/MatterTrait.h"

namespace Kestrum2D {

class SandWorld;

// What a contact does when no authored rule handled it: the featured element samples' own
// reactions, then one generic effect per catalogue result.
struct ContactEffects {
  ContactEffects() = delete;

  // The featured sample's reaction with a partner of the given kind; false when it has none.
  static bool Featured(SandWorld& w, ContactCell sample, Element partnerKind, ContactResult& result);
  // The generic effect of result r on cells a and b, with ta and tb their traits from before the
  // contact. Results without an effect change nothing.
  static void Generic(SandWorld& w, ContactResult r, ContactCell a, ContactCell b, MatterTrait ta, MatterTrait tb);
};

}  // namespace Kestrum2D
