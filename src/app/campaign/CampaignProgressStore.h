#pragma once
#include <string>

#include "modes/campaign/CampaignProgressFile.h"

namespace Kestrum2D {

// The room progress file of a storage root, read and written through the app's file store.
class CampaignProgressStore {
 public:
  // <root>/UserData/room-progress.json
  static std::string Path(const std::string& root);
  static CampaignProgressFiles Files();
  // A progress file of the root, ready to load.
  static CampaignProgressFile For(const std::string& root, const bool* reviewCapture);
};

}  // namespace Kestrum2D
