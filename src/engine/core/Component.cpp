/*
 * Passes routine calls to the app and stores host-message handlers.
 */
#include "engine/core/Component.h"

#include "engine/core/App.h"

namespace Engine {

// app_ is still null in constructors, so don't call this there.
RoutineId Component::StartRoutine(Routine routine) { return app_->StartRoutine(std::move(routine), this); }

void Component::StopRoutine(RoutineId id) { app_->StopRoutine(id); }

void Component::StopAllRoutines() { app_->StopRoutines(this); }

void Component::OnHostMessage(const std::string& message, std::function<void(const std::string&)> handler) {
  // Registering a message again replaces its earlier handler.
  messages_[message] = std::move(handler);
}

}  // namespace Engine
