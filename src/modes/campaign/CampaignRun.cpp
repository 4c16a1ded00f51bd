/*
 * Tracks one attempt at a level from the first action to a win or failure. Actions and stock are
 * recorded as the player makes them, and Step then feeds in each observation, advancing the clock
 * and the hold time. A finished run ignores further actions and steps; only a timed-out one can be
 * resumed, once, through Continue.
 */
#include "modes/campaign/CampaignRun.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kestrum2D {

// The pointer is kept, not copied, so the level must outlive the run.
CampaignRun::CampaignRun(const CampaignLevel* level, bool hard) : level_(level), hard_(hard) {
  if (level == nullptr) throw std::invalid_argument("level");
}

std::int32_t CampaignRun::SpentStock(int token) const {
  if (token < 0 || token >= StockTokens) return 0;
  return spentStock_[static_cast<std::size_t>(token)];
}

std::int32_t CampaignRun::Budget() const {
  return (hard_ ? level_->GoldActions() : level_->ActionBudget) + bonusActions_;
}

// Hard mode uses the silver time as its limit, just as Budget uses the gold action count.
float CampaignRun::TimeLimit() const { return (hard_ ? level_->SilverSeconds : level_->TimeLimit) + bonusSeconds_; }

std::int32_t CampaignRun::RemainingActions() const { return std::max(0, Budget() - actions_); }

bool CampaignRun::CanUse(int token) const { return !Finished() && level_->Allows(token) && RemainingActions() > 0; }

bool CampaignRun::RecordAction(int token, bool changed, bool relevant) {
  if (!changed || !CanUse(token)) return false;
  state_ = CampaignState::Running;
  ++actions_;
  if (relevant) hasInput_ = true;
  return true;
}

// Lets an effect noticed later qualify the run, but only after the player has made at least one
// action.
void CampaignRun::Witness(bool relevant) {
  if (actions_ > 0 && relevant && !Finished()) hasInput_ = true;
}

std::int32_t CampaignRun::RemainingStock(int token) const {
  const std::int32_t limit = level_->StockLimit(token);
  if (limit == -1) return -1;
  return std::max(0, limit - SpentStock(token));
}

bool CampaignRun::CanSpendStock(int token, int cells) const {
  if (cells < 0) return false;
  const std::int32_t left = RemainingStock(token);
  return left == -1 || left >= cells;
}

void CampaignRun::SpendStock(int token, int cells) {
  if (!CanSpendStock(token, cells)) throw std::logic_error("Campaign material allowance exceeded");
  // Only limited tokens (all material codes below 1000) have an allowance to record.
  if (level_->StockLimit(token) != -1) spentStock_[static_cast<std::size_t>(token)] += cells;
}

// The order decides ties: a lost body beats a win in the same step, and a win beats the time
// limit.
void CampaignRun::Step(const CampaignObservation& observation, float dt) {
  if (Finished()) return;
  if (!std::isfinite(dt) || dt < 0) throw std::out_of_range("simulationSeconds");
  state_ = CampaignState::Running;
  elapsed_ += dt;
  value_ = std::max(0, observation.Value);
  if (observation.TargetLost || observation.ProtectedLost) {
    Fail(level_->Failure);
    return;
  }
  inputSatisfied_ = observation.QualifiedInput && hasInput_;
  objectiveStable_ = observation.Stable;
  if (inputSatisfied_ && value_ >= level_->Target && observation.Stable) {
    stableTime_ += dt;
    // The small tolerance makes up for rounding when many short steps are added, so a hold does
    // not need one extra step.
    if (stableTime_ + 0.0001f >= level_->HoldSeconds) {
      state_ = CampaignState::Won;
      stars_ = 1;
      if (elapsed_ <= level_->SilverSeconds) stars_ = 2;
      // Three stars need both speed and economy: a budget of 9 allows 9 / 2 = 4 actions.
      if (elapsed_ <= level_->GoldSeconds && actions_ <= level_->GoldActions()) stars_ = 3;
      return;
    }
  } else {
    // The hold must be unbroken; one bad step starts it again from zero.
    stableTime_ = 0;
  }
  if (elapsed_ >= TimeLimit()) {
    Fail(hard_ ? "Hard mode time ran out. Retry, or switch hard mode off."
               : "Time ran out. Retry and try a different approach.");
    // Set only here, so Continue can tell a timeout from a lost target.
    timedOut_ = true;
  }
}

void CampaignRun::Fail(const char* reason) {
  if (Finished()) return;
  failure_ = reason != nullptr ? reason : "Retry this experiment.";
  state_ = CampaignState::Failed;
  stableTime_ = 0;
}

bool CampaignRun::Continue(int actions, float seconds) {
  // Written as !(seconds > 0) so that NaN is refused as well.
  if (state_ != CampaignState::Failed || !timedOut_ || !(seconds > 0) || actions < 0 || continued_) return false;
  failure_.clear();
  continued_ = true;
  timedOut_ = false;
  state_ = CampaignState::Running;
  // Bonuses are added on top of the limits: a limit of 90 with 30 more seconds ends at 120, as the
  // elapsed time is kept.
  bonusActions_ += actions;
  bonusSeconds_ += seconds;
  return true;
}

void CampaignRun::ReviewWin(int stars) {
  stars_ = stars;
  state_ = CampaignState::Won;
}

}  // namespace Kestrum2D
