/*
 * Keeps one process-wide registry of factory functions and builds back ends from it on request.
 * Ads factories are stored twice, by key and as the latest one registered, so callers can ask for
 * a named back end or simply the newest. Sink factories sit in ordered lists without duplicates.
 * Each create call runs the factories again and hands ownership of the new objects to the caller.
 */
#include "services/GameServicesProviders.h"

#include <algorithm>

#include "services/ServicesText.h"

namespace Morrowick::GameServices {

// Built on the first call, so registering from a static initialiser works whatever order the
// source files are initialised in.
GameServicesProviders::Registry& GameServicesProviders::Get() {
  static Registry registry;
  return registry;
}

// Changes case only and resolves no aliases: "MobileAds" finds "mobileads", but "mobile-ads" is a
// key of its own unless the caller uses NormaliseProvider first.
std::string GameServicesProviders::Key(std::string_view provider) {
  return provider.empty() ? std::string(AdsSettings::MediationKey) : ServicesText::Lower(provider);
}

void GameServicesProviders::RegisterAds(AdsFactory factory) { RegisterAds(AdsSettings::MediationKey, factory); }

void GameServicesProviders::RegisterAds(std::string_view provider, AdsFactory factory) {
  // Ignoring null keeps the earlier registration and means the map never holds a null, which lets
  // CreateAds call what it finds without a check.
  if (!factory) return;
  Get().adsByName[Key(provider)] = factory;
  Get().ads = factory;
}

bool GameServicesProviders::HasAdsProvider(std::string_view name) {
  // An empty name is answered with false here, although CreateAds reads it as the mediation key.
  return !name.empty() && Get().adsByName.count(Key(name)) > 0;
}

bool GameServicesProviders::HasLiveAds() { return Get().ads != nullptr; }

std::unique_ptr<IAdsProvider> GameServicesProviders::CreateAds() {
  return Get().ads ? Get().ads() : nullptr;
}

std::unique_ptr<IAdsProvider> GameServicesProviders::CreateAds(std::string_view provider) {
  auto it = Get().adsByName.find(Key(provider));
  return it == Get().adsByName.end() ? nullptr : it->second();
}

namespace {
template <class F>
void AddOnce(std::vector<F>& list, F factory) {
  if (!factory || std::find(list.begin(), list.end(), factory) != list.end()) return;
  list.push_back(factory);
}

template <class F>
auto CreateAll(const std::vector<F>& list) {
  std::vector<decltype(std::declval<F>()())> out;
  // Walks a copy, because a factory that registers another sink while it runs could reallocate the
  // live list. The newcomer is first created on the next call.
  for (F f : std::vector<F>(list))
    if (auto made = f()) out.push_back(std::move(made));
  return out;
}
}  // namespace

void GameServicesProviders::RegisterAnalyticsSink(AnalyticsSinkFactory factory) { AddOnce(Get().sinks, factory); }
void GameServicesProviders::RegisterDiagnosticsSink(DiagnosticsSinkFactory factory) {
  AddOnce(Get().diagnosticsSinks, factory);
}

std::vector<std::unique_ptr<IAnalyticsSink>> GameServicesProviders::CreateSinks() { return CreateAll(Get().sinks); }
std::vector<std::unique_ptr<IDiagnosticsSink>> GameServicesProviders::CreateDiagnosticsSinks() {
  return CreateAll(Get().diagnosticsSinks);
}

std::vector<GameServicesProviders::DiagnosticsSinkFactory> GameServicesProviders::SnapshotDiagnosticsSinks() {
  return Get().diagnosticsSinks;
}

// Replaces the list instead of adding to it, so sinks registered since the snapshot are dropped.
// The order of the given list is kept.
void GameServicesProviders::RestoreDiagnosticsSinks(const std::vector<DiagnosticsSinkFactory>& factories) {
  Get().diagnosticsSinks.clear();
  for (auto f : factories)
    if (f) Get().diagnosticsSinks.push_back(f);
}

void GameServicesProviders::ClearForTests() { Get() = Registry{}; }

}  // namespace Morrowick::GameServices
