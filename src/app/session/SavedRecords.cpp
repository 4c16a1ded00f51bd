/*
 * Defines each record kind as a size cap paired with a check that runs that kind's own reader over
 * the text. The parsed value is thrown away, since only success matters. SaveStore uses the cap on
 * reading and the check before a current file may become the backup.
 */
#include "app/session/SavedRecords.h"

#include <exception>

#include "app/session/CanvasResize.h"
#include "app/session/ProgressNumber.h"
#include "app/session/SavedWorld.h"
#include "app/sound/GameAudio.h"
#include "app/worlds/CreationIndex.h"
#include "engine/storage/Json.h"
#include "modes/campaign/CampaignProgress.h"
#include "progress/DailyRules.h"
#include "progress/DiscoveryBook.h"
#include "ui/CollectionPreferences.h"

namespace Kestrum2D::SavedRecords {

namespace {

constexpr std::uintmax_t KiB = 1024, MiB = 1024 * KiB;

// A cell takes at most 24 characters over its four arrays ("65535," twice, "255,", "-32768,").
constexpr std::uintmax_t LargestGrid =
    static_cast<std::uintmax_t>(CanvasResize::MaxWidth) * static_cast<std::uintmax_t>(CanvasResize::MaxHeight) * 24;

// Turns a parser that reports bad text by throwing into a yes or no answer. Something thrown that
// is not a std::exception passes through.
template <class Parse>
bool Accepts(const std::string& text, Parse parse) {
  try {
    parse(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool WorldReadable(const std::string& text) {
  return Accepts(text, [](const std::string& t) { SavedWorld::FromJson(t); });
}
bool IndexReadable(const std::string& text) { return Accepts(text, &CreationIndex::Parse); }
bool ProgressReadable(const std::string& text) {
  int value = 0;
  // This reader reports failure through its return value, so it does not go through Accepts.
  return ReadProgressNumber(text, value);
}
bool CollectionsReadable(const std::string& text) {
  return Accepts(text, [](const std::string& t) { Engine::Json::Read<CollectionPreferences>(t); });
}
bool DailyReadable(const std::string& text) { return Accepts(text, &DailyRules::Parse); }
bool DiscoveriesReadable(const std::string& text) { return Accepts(text, &DiscoveryBook::Parse); }
bool RoomProgressReadable(const std::string& text) { return Accepts(text, &CampaignProgress::Parse); }
bool AudioReadable(const std::string& text) {
  return Accepts(text, [](const std::string& t) { Engine::Json::Read<ImpactAudioSettings>(t); });
}

}  // namespace

// The grid part is 2048 x 2048 cells at 24 characters, or 96 MiB, which makes the whole cap 128
// MiB. The table entries are constant initialized, so they are ready before any dynamic
// initialization uses them.
const RecordKind World{LargestGrid + 32 * MiB, &WorldReadable};
const RecordKind Creations{64 * KiB, &IndexReadable};
const RecordKind Progress{1 * KiB, &ProgressReadable};
const RecordKind Collections{1 * MiB, &CollectionsReadable};
const RecordKind DailyLab{4 * MiB, &DailyReadable};
const RecordKind AudioSettings{4 * KiB, &AudioReadable};
const RecordKind Discoveries{8 * MiB, &DiscoveriesReadable};
const RecordKind RoomProgress{64 * KiB, &RoomProgressReadable};

}  // namespace Kestrum2D::SavedRecords
