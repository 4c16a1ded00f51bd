/*
 * Answers what a level permits and supplies the player texts for its goal. Tools and Stock are
 * searched from the front, and the texts come from a switch on the goal, with Id or Target
 * choosing the wording where levels share a goal. Nothing here changes the level, so the answers
 * depend on its authored fields alone.
 */
#include "modes/campaign/CampaignLevel.h"

#include <algorithm>

namespace Kestrum2D {

bool CampaignLevel::Allows(int token) const { return std::find(Tools.begin(), Tools.end(), token) != Tools.end(); }

// The first entry for a token wins, so a second one for the same token has no effect. An allowance
// of 0 is a real limit and differs from the -1 of a token without an entry.
std::int32_t CampaignLevel::StockLimit(int token) const {
  for (const StockAllowance& s : Stock)
    if (s.token == token) return s.cells;
  return -1;
}

// Works from the goal alone, because Build calls it while the level is still being filled. A goal
// without its own case gets the default text.
std::string CampaignLevel::FailureFor(CampaignGoal goal) {
  switch (goal) {
    case CampaignGoal::RescueBody: return "The rescue target was lost. Retry and cool the fire sooner.";
    case CampaignGoal::Delivery: return "The vehicle was damaged. Retry and rebuild the route.";
    case CampaignGoal::Demolish:
      return "The truck took too much blast damage. Repair the shield or place smaller charges farther away.";
    default: return "A protected object was damaged. Retry with a safer solution.";
  }
}

// The texts describe the same inputs that the witness rules of CampaignWorld accept, for example
// the freeze beam on level 20, so the two must be changed together.
std::string CampaignLevel::QualifyingAction() const {
  switch (Goal) {
    case CampaignGoal::FillBasin:
      return Id == 24 ? "Put the geyser where its water lands in the cup" : "Release water into the lower basin";
    case CampaignGoal::Quench: return "Bring water or snow into contact with lava";
    case CampaignGoal::DissolveGate: return "Apply acid to the wood gate";
    case CampaignGoal::Freeze:
      return Id == 20 ? "Aim the freeze beam across the falling water" : "Bring snow into the pool";
    case CampaignGoal::RescueBody: return "Cool the burning target";
    case CampaignGoal::Pollinate: return "Water the roots or bring a bee to the flower";
    case CampaignGoal::Grow: return "Water the flower roots";
    case CampaignGoal::FishHabitat: return "Add a goldfish and guide it into the lower pond";
    case CampaignGoal::Power:
      // Ids 24 and up with this goal are solved with a coil, lower ones by closing a circuit.
      return Id > 23 ? "Place a Tesla coil within reach of a lamp's wire" : "Repair the circuit and close its switch";
    case CampaignGoal::Fireworks: return "Ignite the launch rail";
    case CampaignGoal::Delivery: return Id == 12 ? "Repair the road gap" : "Clear the barricade";
    case CampaignGoal::Demolish:
      return Id == 17 ? "Drop an alkali metal into open water" : "Place and ignite a small charge";
    case CampaignGoal::Burn:
      return Id == 26 ? "Drop a meteor onto the wooden tower" : "Bring flame to the wooden barricade";
    case CampaignGoal::Collect:
      return Id == 23 ? "Burn the crate open, then use the magnet" : "Place the magnet near the iron";
  }
  // Reached only when Goal holds a value outside the enum. The switch has no default, which lets a
  // compiler warn about a goal that lacks a case.
  return {};
}

// Names the condition that has to last for HoldSeconds once the qualifying input has been made.
std::string CampaignLevel::StabilityAction() const {
  switch (Goal) {
    case CampaignGoal::FillBasin:
      return Id == 24 ? "Let the geyser fill the cup" : "Catch more water in the lower basin";
    case CampaignGoal::Quench: return "Let the contacted lava cool";
    case CampaignGoal::DissolveGate: return "Let acid break down the wood gate";
    case CampaignGoal::Freeze: return Id == 20 ? "Let the waterfall freeze solid" : "Let the pool turn to ice";
    case CampaignGoal::RescueBody: return "Keep the target cool, alive and above water";
    case CampaignGoal::Pollinate: return "Let a bee reach the flower";
    case CampaignGoal::Grow: return "Let both watered flowers grow";
    case CampaignGoal::FishHabitat: return "Keep a healthy fish in the filled lower pond";
    // Target is a number of lamps for this goal, because the observed value is the count of
    // powered lamps.
    case CampaignGoal::Power: return Target > 1 ? "Keep both lamps powered" : "Keep the lamp powered";
    case CampaignGoal::Fireworks: return "Wait for all three fireworks to burst";
    case CampaignGoal::Delivery: return "Keep the vehicle safe until it reaches the bay";
    case CampaignGoal::Demolish: return "Break both glass panels and keep the truck safe";
    case CampaignGoal::Burn: return Id == 26 ? "Let the tower burn down" : "Let the barricade burn down";
    case CampaignGoal::Collect: return "Keep the iron filings on the pad";
  }
  return {};
}

}  // namespace Kestrum2D
