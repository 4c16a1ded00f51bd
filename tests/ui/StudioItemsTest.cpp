/*
 * Checks what the item drawer lists and how queued toasts are played. A DrawerQuery carries the
 * tab, search text and filters; Items turns it into indexes for elements and species or into
 * tokens for materials and devices, and Token maps a tab and index to the token used elsewhere.
 * The toast tests drive the queue with explicit times, so showing, waiting, motion and sound cues
 * are checked without a real clock.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "life/tables/SpeciesTable.h"
#include "ui/ItemTokens.h"
#include "ui/StudioItems.h"
#include "ui/ToastQueue.h"
#include "world/ElementCatalog.h"
#include "world/InteractionCatalog.h"
#include "world/MatterTrait.h"

namespace Kestrum2D {
namespace {

DrawerQuery Tab(int tab, std::string query = "") {
  DrawerQuery q;
  q.tab = tab;
  q.query = std::move(query);
  return q;
}

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(StudioItems, FoldTrimsAndLowerCasesTheSameInEveryLocale) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Bytes are UTF-8. The capital E with acute becomes its small form, but the multiplication sign
  // C3 97 sits among the Latin-1 capitals without having a lower case, so it must stay; adding
  // 0x20 as for the letters would make it a division sign. The lone C3 is a cut-off sequence and
  // passes through unread past the end.
  for (Case c : {Case{"  Sand\t", "sand"}, Case{"\xC3\x89LAN", "\xC3\xA9lan"}, Case{"\xC3\x97", "\xC3\x97"},
                 Case{"\xE6\xB0\xB4 IRON", "\xE6\xB0\xB4 iron"}, Case{"   ", ""}, Case{"\xC3", "\xC3"}})
    EXPECT_EQ(StudioItems::Fold(c.in), c.out) << c.in;
}

TEST(StudioItems, ElementsMatchByNameSymbolOrNumberAndGroups) {
  const int iron = 25;  // index of element 26
  for (const char* q : {"fe", "26", " IRON "}) EXPECT_TRUE(Contains(StudioItems::Items(Tab(1, q)), iron)) << q;
  EXPECT_TRUE(StudioItems::Items(Tab(1, "zzz")).empty());

  DrawerQuery gases = Tab(1);
  gases.chemicalGroup = 1;
  for (int e : StudioItems::Items(gases)) EXPECT_EQ(ElementCatalog::All()[static_cast<size_t>(e)].State, "Gas");
  DrawerQuery reactive = Tab(1);
  reactive.chemicalGroup = 4;
  std::vector<int> metals = StudioItems::Items(reactive);
  int expected = 0;
  // The expected count is taken from the trait table, so the drawer's group filter and the traits
  // that drive interactions cannot drift apart unnoticed.
  for (const Chemical& c : ElementCatalog::All())
    expected += Has(InteractionCatalog::MaterialTraits(c.Code()), MatterTrait::ReactiveMetal) ? 1 : 0;
  EXPECT_EQ(static_cast<int>(metals.size()), expected);
  EXPECT_GT(expected, 0);
  // Element tokens are the atomic number plus 32, so iron at index 25 has number 26 and token 58.
  EXPECT_EQ(StudioItems::Token(1, iron), 26 + 32);
}

TEST(StudioItems, LifeCategoriesVehiclesAndNewArrivals) {
  DrawerQuery q = Tab(2);
  EXPECT_EQ(StudioItems::Items(q).size(), static_cast<size_t>(SpeciesTable::Count));
  q.category = 12;  // new arrivals
  std::vector<int> arrivals = StudioItems::Items(q);
  EXPECT_EQ(arrivals.front(), 100);
  // Indexes 100 to 171 count as arrivals, which makes 72 with the present 172 species.
  EXPECT_EQ(arrivals.size(), static_cast<size_t>(SpeciesTable::Count - 100));
  q.category = 11;  // vehicles, by the vehicle test whatever the category text
  q.isVehicle = [](int s) { return s == 3 || s == 148; };
  EXPECT_EQ(StudioItems::Items(q), (std::vector<int>{3, 148}));
  q.category = 4;  // fish
  for (int s : StudioItems::Items(q)) EXPECT_EQ(SpeciesTable::At(s).Category, "Fish");
  EXPECT_EQ(StudioItems::Token(2, 7), 1007);
}

TEST(StudioItems, MaterialCollectionsFavouritesRecentAndDevices) {
  std::set<int> favourites{19, 1, 1004};
  std::vector<int> recent{5, 2};
  DrawerQuery q = Tab(0);
  q.favourites = &favourites;
  q.recent = &recent;
  q.collection = 0;
  EXPECT_EQ(StudioItems::Items(q), (std::vector<int>{1, 19, 1004}));  // sorted by token
  q.collection = 1;
  EXPECT_EQ(StudioItems::Items(q), recent);
  q.collection = 2;
  EXPECT_EQ(StudioItems::Items(q).size(), 20u);
  q.query = "wat";
  for (int t : StudioItems::Items(q)) EXPECT_NE(StudioItems::Fold(ItemTokens::Name(t)).find("wat"), std::string::npos);
  EXPECT_TRUE(Contains(StudioItems::Items(q), 2));
  q.query = "";
  q.collection = 7;
  std::vector<int> all = StudioItems::Items(q);
  EXPECT_EQ(all[31], 32);
  EXPECT_EQ(all[32], 0);  // the eraser after the core materials
  EXPECT_EQ(StudioItems::Items(Tab(3)).size(), 10u);
  EXPECT_EQ(StudioItems::Items(Tab(3, "lamp")), (std::vector<int>{28}));
}

TEST(ToastQueue, ShowsCodesInOrderEachForItsTimeAndWaitsWhileBlocked) {
  ToastQueue q;
  for (int code : {0x00020006, -1, -101}) q.Push(code);
  EXPECT_FALSE(q.Advance(0, true));  // review capture without toast capture takes nothing
  EXPECT_EQ(q.pending.size(), 3u);
  std::vector<int> shown;
  // Twelve seconds in steps of 0.1 leave room for three toasts of a little over 3 s each, so the
  // queue has run dry and gone idle by the end.
  for (float t = 0; t < 12; t += 0.1f)
    if (q.Advance(t, false)) shown.push_back(q.key);
  EXPECT_EQ(shown, (std::vector<int>{0x00020006, -1, -101}));
  EXPECT_FALSE(q.on);
  // -1 is also one of the codes shown above, so the on flag, not the key, tells an idle queue from
  // a toast.
  EXPECT_EQ(q.key, -1);
  q.Push(-600);
  ASSERT_TRUE(q.Advance(20, false));
  // This toast began at 20, so it is still up at an age of 3.1 s and gone at 3.3 s. Blocking hides
  // it at an age of 1 s, well inside its time.
  EXPECT_TRUE(q.Visible(23.1f, false));
  EXPECT_FALSE(q.Visible(23.3f, false));
  EXPECT_FALSE(q.Visible(21, true));
  // Drop in with a small overshoot, slide out at the end; still under reduced motion.
  EXPECT_NEAR(ToastQueue::Motion(0.35f * 0.999f, false), 1.06f, 0.01f);
  EXPECT_FLOAT_EQ(ToastQueue::Motion(1, false), 1);
  EXPECT_NEAR(ToastQueue::Motion(3.05f, false), 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(ToastQueue::Motion(0.01f, true), 1);
}

TEST(ToastQueue, EachKindStartsWithItsCue) {
  using Cue = ToastQueue::Cue;
  struct Case {
    int code;
    Cue cue;
    float gain;
  };
  // The codes sit at the edges between kinds: 0 still chimes while -1 sparkles, and -101 and -199
  // share RankUp while -200 goes back to Sparkle. The gain depends on the cue alone, so codes with
  // the same cue are equally loud.
  for (Case c : {Case{0x00020006, Cue::Chime, 1}, Case{0, Cue::Chime, 1}, Case{-1, Cue::Sparkle, 0.45f},
                 Case{-3, Cue::Sparkle, 0.45f}, Case{-101, Cue::RankUp, 0.5f}, Case{-199, Cue::RankUp, 0.5f},
                 Case{-200, Cue::Sparkle, 0.45f}, Case{-300, Cue::RankUp, 0.5f}, Case{-500, Cue::DailyDone, 0.55f},
                 Case{-600, Cue::None, 1}, Case{-700, Cue::Sparkle, 0.45f}, Case{-800, Cue::DailyDone, 0.55f},
                 Case{-900, Cue::Sparkle, 0.45f}, Case{-1000, Cue::RankUp, 0.5f}}) {
    EXPECT_EQ(ToastQueue::CueOf(c.code), c.cue) << c.code;
    EXPECT_FLOAT_EQ(ToastQueue::CueGain(ToastQueue::CueOf(c.code)), c.gain) << c.code;
  }
}

}  // namespace
}  // namespace Kestrum2D
