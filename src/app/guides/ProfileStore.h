#pragma once

#include <string>

namespace Kestrum2D {

class PlayerProfile;
class WorldSession;

// The player profile's file under the session's storage root: where it lives, and the store
// it is read and written through.
class ProfileStore {
 public:
  ProfileStore(PlayerProfile& profile, const WorldSession& session) : profile_(profile), session_(session) {}

  std::string DailyPath() const;
  void LoadDaily();
  void SaveDaily();

 private:
  PlayerProfile& profile_;
  const WorldSession& session_;
};

}  // namespace Kestrum2D
