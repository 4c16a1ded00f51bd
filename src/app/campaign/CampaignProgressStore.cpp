/*
 * Builds the progress file object for a storage root from its path and the store functions for the
 * room progress record. For returns it without loading it.
 */
#include "app/campaign/CampaignProgressStore.h"

#include <exception>
#include <filesystem>

#include "app/guides/RecordStore.h"
#include "app/session/SavedRecords.h"

namespace Kestrum2D {

std::string CampaignProgressStore::Path(const std::string& root) {
  return (std::filesystem::path(root) / "UserData" / "room-progress.json").string();
}

CampaignProgressFiles CampaignProgressStore::Files() {
  return StoreFiles<CampaignProgress, CampaignProgressFiles>(SavedRecords::RoomProgress);
}

CampaignProgressFile CampaignProgressStore::For(const std::string& root, const bool* reviewCapture) {
  CampaignProgressFile file;
  file.path = Path(root);
  file.files = Files();
  // The pointer is handed on, so the flag must outlive the file object.
  file.reviewCapture = reviewCapture;
  return file;
}

}  // namespace Kestrum2D
