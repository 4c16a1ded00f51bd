#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kestrum2D {

// What the analytics glue last reported, so that each change is sent once.
class AnalyticsGlue {
 public:
  float anSessionStart = -1;
  int anScreen = -2;
  int anToken = -2;
  int anVehicle = -2;
  int anTutorial = -1;
  int anSettings = -1;
  int anPicks = 0;
  bool mobilePreview = false;
  bool servicesReady = false;
  std::vector<std::string> trackErrorsLogged;
  std::shared_ptr<const int> servicesHook;  // listeners given to the services hold it weakly
};

}  // namespace Kestrum2D
