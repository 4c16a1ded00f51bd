#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Json.h"

namespace Morrowick::GameServices {

enum class ServicesMode { Auto = 0, Test = 1, Live = 2 };
enum class Audience { General = 0, Mixed = 1, ChildDirected = 2 };

const char* AudienceName(Audience audience);

// One string per phone platform; this build uses the android one.
struct PlatformValue {
  std::string android;
  std::string ios;
  ENGINE_JSON_FIELDS(android, ios)

  const std::string& Current() const { return android; }
  bool HasBoth() const;
};

struct ConsentSettings {
  std::string policy = "region";  // "none", "everyone", anything else: by device region
  bool automaticPrompt = true;
  bool requestTracking = true;
  std::string trackingUsageDescription =
      "Your data is used to show you more relevant ads and to keep this game free.";
  int32_t policyVersion = 1;
  ENGINE_JSON_FIELDS(policy, automaticPrompt, requestTracking, trackingUsageDescription, policyVersion)
};

struct InterstitialPacing {
  bool enabled = false;
  int32_t graceSessions = 2;
  int32_t graceRuns = 8;
  int32_t everyRuns = 4;
  float minSecondsBetween = 120;
  float minSecondsAfterRewarded = 60;
  ENGINE_JSON_FIELDS(enabled, graceSessions, graceRuns, everyRuns, minSecondsBetween, minSecondsAfterRewarded)
};

struct AdsSettings {
  // Ads back-end keys: the mediation package (no back end here) and the mobile ads SDK.
  static constexpr std::string_view MediationKey = "mediation";
  static constexpr std::string_view MobileAdsKey = "mobileads";
  static constexpr std::string_view MobileAdsAliases[2] = {"mobile-ads", "mobile_ads"};

  bool enabled = false;
  std::string provider = std::string(MediationKey);
  PlatformValue mediationAppKey;
  PlatformValue mobileAdsAppId;
  PlatformValue rewardedAdUnit;
  PlatformValue interstitialAdUnit;
  std::string testAds = "simulated";
  bool allowChildDirected = false;
  std::string maxAdContentRating;
  bool sendPlacementNames = false;
  int32_t rewardedDailyCap = 0;
  bool pauseAudioDuringAds = true;
  InterstitialPacing interstitialPacing;
  ENGINE_JSON_FIELDS(enabled, provider, mediationAppKey, mobileAdsAppId, rewardedAdUnit, interstitialAdUnit, testAds,
                     allowChildDirected, maxAdContentRating, sendPlacementNames, rewardedDailyCap, pauseAudioDuringAds,
                     interstitialPacing)

  // The mobile-ads key for it or one of its aliases (trimmed, any case), else the mediation key.
  static std::string NormaliseProvider(std::string_view provider);
  std::string ProviderKey() const { return NormaliseProvider(provider); }
  // The mobile ads SDK's own consent form asks about ads.
  bool UsesAdsSdkConsent() const { return ProviderKey() == MobileAdsKey; }
};

struct AnalyticsSettings {
  bool enabled = true;
  bool useSdk = true;
  bool logToConsole = false;
  bool allowWhenChildDirected = false;
  ENGINE_JSON_FIELDS(enabled, useSdk, logToConsole, allowWhenChildDirected)
};

struct DiagnosticsSettings {
  bool enabled = true;
  bool useSdk = true;
  bool uncaughtAsFatal = true;
  bool breadcrumbs = true;
  bool allowWhenChildDirected = false;
  ENGINE_JSON_FIELDS(enabled, useSdk, uncaughtAsFatal, breadcrumbs, allowWhenChildDirected)
};

struct MultiplayerSettings {
  bool enabled = false;
  int32_t maxPlayers = 4;
  std::string environment = "production";
  float quickJoinTimeoutSeconds = 5;
  uint16_t directPort = 7777;
  ENGINE_JSON_FIELDS(enabled, maxPlayers, environment, quickJoinTimeoutSeconds, directPort)
};

struct SplashSettings {
  bool enabled = true;
  std::string studioName = "morrowick";
  std::string shape = "soft";
  bool showName = true;
  std::string dedication;
  bool sound = true;
  bool skippable = true;
  float holdSeconds = 0.45f;
  ENGINE_JSON_FIELDS(enabled, studioName, shape, showName, dedication, sound, skippable, holdSeconds)
};

// The services configuration, read from the text resource "game_services". Keys missing from
// the resource keep these defaults, unknown keys are ignored, and a section given as null keeps
// its defaults (sections are values, so none is ever missing).
struct GameServicesConfig {
  static constexpr const char* ResourceName = "game_services";

  std::string gameId;
  std::string displayName;
  std::string mode = "auto";
  std::string audience = "general";
  std::string privacyPolicyUrl;
  std::string termsUrl;
  std::string supportEmail;
  bool autoInitialize = true;
  ConsentSettings consent;
  AdsSettings ads;
  AnalyticsSettings analytics;
  DiagnosticsSettings diagnostics;
  MultiplayerSettings multiplayer;
  SplashSettings splash;
  ENGINE_JSON_FIELDS(gameId, displayName, mode, audience, privacyPolicyUrl, termsUrl, supportEmail, autoInitialize,
                     consent, ads, analytics, diagnostics, multiplayer, splash)

  // The resource parsed; none when it is missing. Invalid JSON throws Engine::JsonError.
  static std::optional<GameServicesConfig> Load();
  // Throws Engine::JsonError for text that is not JSON. A key whose value does not fit keeps its
  // default, and durations and counts are bounded (Bound); both are logged.
  static GameServicesConfig FromJson(std::string_view text);
  // Brings every duration and count into a range the game can live with.
  void Bound();
  std::string ToJson() const;

  ServicesMode Mode() const;
  Audience AudienceKind() const;
  // displayName, or the application's product name when it is empty.
  std::string GameName() const;
};

}  // namespace Morrowick::GameServices
