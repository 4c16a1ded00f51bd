#pragma once
#include <functional>
#include <string>

namespace Kestrum2D {

// The half of the contact-table self-check that needs a world: in a scratch world, for a fixed set
// of temperatures and life values, no authored rule acts on a pair the tables call unauthored, an
// inert contact leaves the generator, the 7 x 7 neighbourhood and the counters as they were, and a
// thermal rule changes nothing where the stability table says the material is stable.
struct ContactScratchCheck {
  ContactScratchCheck() = delete;

  // Each problem found is reported as one line of text.
  static void Run(const std::function<void(std::string)>& report);
};

}  // namespace Kestrum2D
