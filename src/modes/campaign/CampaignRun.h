#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "modes/campaign/CampaignLevel.h"

namespace Kestrum2D {

enum class CampaignState : std::int32_t { Ready = 0, Running = 1, Won = 2, Failed = 3 };

// What the campaign world saw after one simulation step.
struct CampaignObservation {
  std::int32_t Value = 0;
  bool TargetLost = false;
  bool ProtectedLost = false;
  bool Stable = false;
  bool QualifiedInput = false;

  CampaignObservation() = default;
  CampaignObservation(std::int32_t value, bool stable, bool targetLost, bool protectedLost, bool qualifiedInput)
      : Value(value), TargetLost(targetLost), ProtectedLost(protectedLost), Stable(stable), QualifiedInput(qualifiedInput) {}
};

// One attempt at one campaign level: actions and limited material spent, simulated time, the
// held goal and the result. Knows nothing of the world; it is stepped with observations.
class CampaignRun {
 public:
  static constexpr int StockTokens = 1000;

  // The level must outlive the run (catalogue levels live for the whole process).
  CampaignRun(const CampaignLevel* level, bool hard);

  const CampaignLevel& Level() const { return *level_; }
  CampaignState State() const { return state_; }
  std::int32_t Actions() const { return actions_; }
  std::int32_t Stars() const { return stars_; }
  std::int32_t Value() const { return value_; }
  float Elapsed() const { return elapsed_; }
  float StableTime() const { return stableTime_; }
  const std::string& Failure() const { return failure_; }
  bool HasInput() const { return hasInput_; }
  bool InputSatisfied() const { return inputSatisfied_; }
  bool ObjectiveStable() const { return objectiveStable_; }
  std::int32_t SpentStock(int token) const;
  bool Hard() const { return hard_; }
  std::int32_t BonusActions() const { return bonusActions_; }
  float BonusSeconds() const { return bonusSeconds_; }
  bool Continued() const { return continued_; }
  bool TimedOut() const { return timedOut_; }

  bool Finished() const { return state_ == CampaignState::Won || state_ == CampaignState::Failed; }
  std::int32_t Budget() const;
  float TimeLimit() const;
  std::int32_t RemainingActions() const;
  bool CanContinue() const { return state_ == CampaignState::Failed && timedOut_ && !continued_; }

  bool CanUse(int token) const;
  // Charges one action for a stroke that changed the world; false when nothing was charged.
  bool RecordAction(int token, bool changed, bool relevant);
  // A later part of an already charged stroke can still make the input relevant.
  void Witness(bool relevant);

  // -1 for a material without allowance.
  std::int32_t RemainingStock(int token) const;
  bool CanSpendStock(int token, int cells) const;
  // Raises std::logic_error("Campaign material allowance exceeded") when CanSpendStock is false.
  void SpendStock(int token, int cells);

  // One simulation step; raises std::out_of_range naming "simulationSeconds" for a NaN, infinite
  // or negative duration (a finished run ignores the step before that check).
  void Step(const CampaignObservation& observation, float simulationSeconds);
  // Ends the run as failed with the reason ("Retry this experiment." when null).
  void Fail(const char* reason);
  void Fail(const std::string& reason) { Fail(reason.c_str()); }
  // The one continue after a time-out: more actions and seconds, the run goes on.
  bool Continue(int actions, float seconds);
  // Wins at once with the given stars (the review walk-through).
  void ReviewWin(int stars);

 private:
  const CampaignLevel* level_;
  CampaignState state_ = CampaignState::Ready;
  std::int32_t actions_ = 0;
  std::int32_t stars_ = 0;
  std::int32_t value_ = 0;
  float elapsed_ = 0;
  float stableTime_ = 0;
  std::string failure_;
  bool hasInput_ = false;
  bool inputSatisfied_ = false;
  bool objectiveStable_ = false;
  std::array<std::int32_t, StockTokens> spentStock_{};
  bool hard_ = false;
  std::int32_t bonusActions_ = 0;
  float bonusSeconds_ = 0;
  bool continued_ = false;
  bool timedOut_ = false;
};

}  // namespace Kestrum2D
