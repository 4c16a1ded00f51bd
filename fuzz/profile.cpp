// The daily lab record of the player profile, as its file and its backup (the first input byte
// says where the input splits), loaded through the profile and saved again.
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>

#include "FuzzInput.h"
#include "progress/DailyRules.h"
#include "progress/PlayerProfile.h"

using namespace Kestrum2D;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string rest = FuzzInput::Text(data + 1, size - 1);
  const size_t split = data[0] % (rest.size() + 1);
  std::map<std::string, std::string> files{{"daily.json", rest.substr(0, split)}, {"daily.json.bak", rest.substr(split)}};
  PlayerProfile profile;
  profile.path = "daily.json";
  profile.files.exists = [&](const std::string& p) { return files.count(p) || files.count(p + ".bak"); };
  profile.files.readText = [&](const std::string& p) -> std::optional<std::string> {
    auto it = files.find(p);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
  profile.files.read = [&](const std::string& p, const std::function<DailySave(const std::string&)>& parse) {
    try {
      return parse(files.at(p));
    } catch (const std::exception&) {
      return parse(files.at(p + ".bak"));
    }
  };
  profile.files.write = [&](const std::string& p, const std::string& text) { files[p] = text; };
  profile.Load();
  profile.dirty = true;
  profile.Save();
  try {
    DailyRules::Parse(rest);
  } catch (const std::exception&) {
  }
  return 0;
}
