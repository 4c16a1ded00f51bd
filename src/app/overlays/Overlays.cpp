/*
 * Draws the layers above the world in immediate mode: each method reads the shared studio, home
 * and session state, lays out its rectangles and draws them in the same call. Notices and toasts
 * run on the app clock, a notice until a deadline and a toast through its queue, which also
 * decides when a cue sounds. The modal card and the periodic table take input as well, and change
 * the state that keeps them open.
 */
#include "app/overlays/Overlays.h"

#include <algorithm>
#include <cmath>

#include "app/guides/Guides.h"
#include "app/home/HomeMenu.h"
#include "app/overlays/OverlaysHost.h"
#include "app/session/WorldSession.h"
#include "app/sound/SoundAndFeel.h"
#include "app/studio/StudioState.h"
#include "engine/gui/Gui.h"
#include "progress/PlayerProfile.h"
#include "ui/ItemTokens.h"
#include "world/ElementCatalog.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::TextAnchor;

namespace {

// A toast's tag, its line, its tint and the width of its tag.
struct ToastKind {
  const char* tag;
  const char* line;
  Color tint;
  // Applies where KindOf gives no width of its own.
  float pill = 140;
};

// Maps a toast code to its look. The exact codes must be tested before the range at -101 and
// below, because -200 or -500 would otherwise match it and read as a rank up. What falls through
// to the end is -1 to -100, the daily tasks. So -103 is a rank up and -5 a finished task.
ToastKind KindOf(int code) {
  if (code >= 0) return {"NEW DISCOVERY!", "", UiPalette::toyBerry, 128};
  if (code == -200) return {"STREAK SAVED!", "Your weekly shield covered a missed day", UiPalette::toyAqua};
  if (code == -300) return {"WEEKLY EVENT!", "Complete! +10 daily stars", UiPalette::toyGrape};
  if (code == -500) return {"DAILY LAB DONE!", "day streak \u00b7 new experiments tomorrow", UiPalette::toyMint};
  if (code == -600) return {"SNAPPED!", "Saved to My worlds on the home screen", UiPalette::toyAqua};
  if (code == -700) return {"LAB PASS TIER UP!", "New rewards to claim in the Lab Pass", UiPalette::toyGrape};
  if (code == -800) return {"DAILY CHALLENGE!", "Today's challenge beaten \u00b7 +2 daily stars", UiPalette::toyBerry};
  if (code == -900)
    return {"TIP", "Want a nudge when new experiments arrive? Turn on Daily reminders in Settings.", UiPalette::toyAqua};
  if (code == -1000) return {"HARD MODE CLEARED!", "Crowned on hard \u00b7 +3 stars", UiPalette::toyBerry};
  if (code <= -101) return {"RANK UP!", "Keep discovering to rank up again", UiPalette::toyGrape, 110};
  return {"DAILY TASK DONE!", "", UiPalette::toyMint};
}

}  // namespace

// A new notice replaces the current one and restarts its time; nothing is queued.
void Overlays::Note(const std::string& text) {
  notice = text;
  noticeUntil = clock_.Now() + NoticeSeconds;
}

// ----------------------------------------------------------------------------------------- modal

void Overlays::Modal() {
  // Draws the card whatever the text is, even empty, so the caller decides when it is shown.
  Engine::Gui* gui = Engine::Gui::Current();
  if (gui == nullptr) return;
  const UiLayout& l = studio_.ui.layout;
  studio_.ui.Box(Rect(0, 0, l.UIW, l.UIH), {0.01f, 0.03f, 0.09f, 0.6f});
  Engine::GuiStyle style = studio_.ui.StudioText(15, studio_.ui.homeInk, false, TextAnchor::UpperLeft);
  const float W = std::min(l.UIW - l.safeLeft - l.safeRight - 32, 370.0f);
  const float t = gui->CalcHeight(style, modal, W - 52);
  // The card grows with its text, from 260 units up to the height the screen leaves. A text 40
  // high gives 190 and so 260; one 400 high gives 550 if there is room.
  const float H = std::min(std::max(t + 150, 260.0f), l.UIH - l.safeTop - 24);
  const float x = (l.UIW - W) / 2, y = l.safeTop + (l.UIH - l.safeTop - H) / 2;
  studio_.ui.GlassPanel(Rect(x, y, W, H), 22, UiPalette::toyCream, 7);
  // The wording of the message picks the icon: any text holding "could", "couldn't" included, gets
  // the warning glyph. Rewording a message can therefore change its icon.
  const bool warn = modal.find("could") != std::string::npos || modal.find("Could") != std::string::npos;
  studio_.ui.Glyph(warn ? "Warn" : "Eye", Rect(x + 20, y + 20, 32, 32), warn ? UiPalette::toyBerry : UiPalette::toyAqua);
  // The content is at least as high as the view, so it scrolls only when the text is taller than H
  // - 146.
  Rect content(0, 0, W - 52, std::max(t, H - 146));
  modalScroll = gui->BeginScrollView(Rect(x + 20, y + 66, W - 40, H - 146), modalScroll, content, false, false,
                                     Engine::GuiStyle::None(), gui->skin.verticalScrollbar);
  gui->Label(Rect(0, 0, W - 52, t), modal, style);
  gui->EndScrollView();
  if (studio_.ui.StudioButton(Rect(x + 20, y + H - 64, W - 40, 48), "Back", "Back to world", true)) {
    modal.clear();
    // Without this the next message would open at the old scroll position.
    modalScroll = {0, 0};
    gui->ClearKeyboardFocus();
  }
}

// ---------------------------------------------------------------------------------------- notice

void Overlays::NoticeUI() {
  Engine::Gui* gui = Engine::Gui::Current();
  const UiLayout& l = studio_.ui.layout;
  const float left = noticeUntil - clock_.Now();
  // The campaign HUD shows its own notices.
  if (gui == nullptr || !gui->IsRepaint() || home_.menu || l.campaignRun || notice.empty() || left <= 0) return;
  Engine::GuiStyle style = studio_.ui.StudioText(13, studio_.ui.homeInk, true, TextAnchor::MiddleCenter);
  const float most = std::min(l.DrawerRight() - l.DrawerLeft(), 520.0f);
  const float w = std::min(most, gui->CalcSize(style, notice).x + 36);
  // The height is measured at w - 36, the same width the caption gets below, so wrapped lines fit
  // the panel.
  const float h = std::max(34.0f, gui->CalcHeight(style, notice, w - 36) + 14);
  const Rect r((l.UIW - w) / 2, l.DrawerTop() - 10 - h, w, h);
  // It fades out over its last quarter second.
  const float a = feel_.reducedMotion ? 1.0f : std::clamp(left / 0.25f, 0.0f, 1.0f);
  // glassAlpha is shared by everything the kit draws, so it is multiplied here and put back at the
  // end. A return in between would leave later panels faded.
  const float was = studio_.ui.glassAlpha;
  studio_.ui.glassAlpha = was * a;
  studio_.ui.GlassPanel(r, std::min(17.0f, h / 2), UiPalette::toyCream, 4);
  Engine::Color ink = studio_.ui.homeInk;
  ink.a *= a;
  studio_.ui.Caption(Rect(r.x + 18, r.y, r.width - 36, r.height), notice, 13, true, ink, TextAnchor::MiddleCenter);
  studio_.ui.glassAlpha = was;
}

// ------------------------------------------------------------------------------- periodic table

void Overlays::PeriodicTableUI() {
  // Leaving tab 1 closes the table for good, while the home menu, tested next, only hides it and
  // leaves it open for the return.
  if (studio_.tab != 1) {
    studio_.periodicOpen = false;
    return;
  }
  if (home_.menu || !studio_.periodicOpen) return;
  const UiLayout& l = studio_.ui.layout;
  const Rect& f = l.field;
  studio_.ui.Box(f, {0.01f, 0.03f, 0.09f, 0.55f});
  // The card takes the free width up to 740 and is centred in it: with 1000 free, 130 stay empty
  // on each side.
  const float A = l.UIW - l.safeLeft - l.safeRight - 24, W = std::min(A, 740.0f);
  const float x = l.safeLeft + 12 + (A - W) / 2;
  const float B = f.height - l.safeTop - 16, H = std::min(B, 560.0f);
  const float y = l.safeTop + 8 + (B - H) / 2;
  studio_.ui.UiSurface(Rect(x, y, W, H), UiPalette::toyCream, 22);
  studio_.ui.Caption(Rect(x + 16, y + 4, W - 80, 44), "Elements", 20, true, studio_.ui.homeInk, TextAnchor::MiddleLeft);
  if (studio_.ui.StudioButton(Rect(x + W - 52, y + 4, 44, 40), "Close", "", false)) {
    studio_.periodicOpen = false;
    return;
  }
  const std::vector<int> items = studio_.drawer.Items();
  // There are four columns in either case: a card lower than 350 gets two rows, a higher one four.
  const int n = H < 350 ? 8 : 16, rows = n / 4;
  // Rounds up, so 17 items at 16 a page make 2 pages. An empty drawer still counts as one page,
  // which keeps the clamp below and the footer's division valid.
  studio_.periodicPageCount = std::max(1, static_cast<int>((items.size() + n - 1) / n));
  // The page may be out of range by now, since the number of items and the page size can both
  // change between frames.
  studio_.periodicPage = std::clamp(studio_.periodicPage, 0, studio_.periodicPageCount - 1);
  // The 103 units are 53 above the grid and 50 below it, where the footer goes.
  const float c = (W - 20) / 4, h = (H - 103) / rows;
  const auto& all = ElementCatalog::All();
  for (int i = 0; i < n; ++i) {
    size_t at = static_cast<size_t>(studio_.periodicPage * n + i);
    if (at >= items.size()) break;
    // The drawer's items are indices into the catalogue, whereas selection and pictures go by the
    // element's code.
    const Chemical& e = all[static_cast<size_t>(items[at])];
    Rect r(x + 10 + c * (i % 4), y + 53 + h * static_cast<float>(i / 4), c - 5, h - 5);
    std::string key = "periodic-" + std::to_string(e.Code());
    Color fill = studio_.ui.uiPanel;
    if (studio_.drawer.TokenSelected(e.Code())) {
      Color lav = studio_.ui.uiLavender;
      // Moves the fill 28% of the way from the panel colour to lavender, fully opaque.
      fill = {fill.r + (lav.r - fill.r) * 0.28f, fill.g + (lav.g - fill.g) * 0.28f, fill.b + (lav.b - fill.b) * 0.28f,
              1};
    }
    Rect face = studio_.ui.UiFace(r, key, fill, false, -1);
    studio_.ui.CollectionPicture(e.Code(), Rect(face.x + 8, face.y + 4, c - 21, h - 16));
    studio_.ui.Caption(Rect(face.x + 5, face.y + 3, 25, 17), std::to_string(e.Number), 9, false, studio_.ui.homeMuted,
                       TextAnchor::MiddleLeft);
    // The loop goes on after a choice, so the remaining cells are still drawn in this pass and the
    // table is gone from the next one.
    if (studio_.ui.UiHit(r, key)) {
      studio_.painter.SelectToken(e.Code());
      studio_.periodicOpen = false;
    }
  }
  PeriodicFooter(x, y + H - 44, W);
}

// The page dots and the page number under the table.
void Overlays::PeriodicFooter(float x, float fy, float W) {
  const int pages = studio_.periodicPageCount;
  // Dots stand 18 apart and move closer when many pages would not fit. With W = 740 and 3 pages
  // they lie at -18, 0 and +18 from the middle.
  const float s = std::min(18.0f, (W - 110) / pages);
  const float x0 = x + W / 2 - s * (pages - 1) / 2;
  for (int p = 0; p < pages; ++p) {
    float cx = x0 + s * p, cy = fy + 18;
    if (p == studio_.periodicPage) {
      studio_.ui.HomeRound(Rect(cx - 4, cy - 4, 8, 8), 4, studio_.ui.uiLavender);
    } else {
      Color m = studio_.ui.homeMuted;
      studio_.ui.HomeRound(Rect(cx - 2, cy - 2, 4, 4), 2, {m.r * 0.55f, m.g * 0.55f, m.b * 0.55f, m.a * 0.55f});
    }
  }
  studio_.ui.Glyph("Hand", Rect(x + 15, fy + 10, 23, 23), studio_.ui.homeMuted);
  studio_.ui.Caption(Rect(x + W - 56, fy, 46, 40), std::to_string(studio_.periodicPage + 1) + "/" + std::to_string(pages), 11, true,
                     studio_.ui.homeMuted, TextAnchor::MiddleCenter);
}

// ---------------------------------------------------------------------------------------- toasts

Rect Overlays::DiscoveryToastRect() const { return studio_.ui.layout.ToastRect(guides_.tutorialStep >= 0); }

void Overlays::PlayToastCue(int code) {
  const ToastQueue::Cue cue = ToastQueue::CueOf(code);
  const float gain = ToastQueue::CueGain(cue);
  switch (cue) {
    // The chime is played without the gain; only the clips below use it.
    case ToastQueue::Cue::Chime: host_.PlayDiscoveryChime(); break;
    case ToastQueue::Cue::RankUp: host_.PlayCue(host_.ToyboxClip("rank_up"), gain); break;
    case ToastQueue::Cue::DailyDone: host_.PlayCue(host_.ToyboxClip("daily_done"), gain); break;
    case ToastQueue::Cue::Sparkle: host_.PlayCue(host_.ToyboxClip("sparkle"), gain); break;
    case ToastQueue::Cue::None: break;
  }
}

void Overlays::DiscoveryToastUI() {
  // During a review capture toasts are held back, unless the capture is meant to show them.
  const bool blocked = session_.captureReview && !discoveryToastCapture;
  const float now = clock_.Now();
  // Advance comes first because it can bring in the next toast. When it returns true the cue is
  // played for the key now current, and everything below reads that same key.
  if (discoveryToasts.Advance(now, blocked)) PlayToastCue(discoveryToasts.key);
  if (!discoveryToasts.Visible(now, blocked)) return;
  const float a = ToastQueue::Motion(now - discoveryToasts.startedAt, feel_.reducedMotion);
  if (a <= 0.02f) return;
  Rect r = DiscoveryToastRect();
  // The toast slides in from above: at a = 0.5 it is 20 units higher than its resting place.
  r.y -= 40 * (1 - a);
  const int code = discoveryToasts.key;
  const ToastKind kind = KindOf(code);
  const float pill = kind.pill;
  studio_.ui.GlassPanel(r, 18, UiPalette::toyCream, 7);
  // The tag straddles the panel's top edge, and the ink shape shows as a rim 2 units wide around
  // the tint.
  studio_.ui.HomeRound(Rect(r.x + 10, r.y - 11, pill, 22), 11, UiPalette::toyInk);
  studio_.ui.HomeRound(Rect(r.x + 12, r.y - 9, pill - 4, 18), 9, kind.tint);
  studio_.ui.Caption(Rect(r.x + 12, r.y - 9, pill - 4, 18), kind.tag, 10, true, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
  if (code >= 0) {
    // A discovery code packs two item codes, the first in the bits above the low 16 and the second
    // in those 16. The code 0x00030007 gives 3 and 7.
    int lo = code >> 16, hi = code & 0xFFFF;
    studio_.ui.CollectionPicture(lo, Rect(r.x + 10, r.y + 12, 40, 40));
    studio_.ui.Glyph("Plus", Rect(r.x + 50, r.y + 25, 14, 14), studio_.ui.homeMuted);
    studio_.ui.CollectionPicture(hi, Rect(r.x + 64, r.y + 12, 40, 40));
    // The discovery title, verb and count come with the discoveries book.
    studio_.ui.Caption(Rect(r.x + 112, r.y + 8, r.width - 122, 26), ItemTokens::Name(lo) + " + " + ItemTokens::Name(hi), 13,
                       true, studio_.ui.homeInk, TextAnchor::MiddleLeft);
    return;
  }
  if (code <= -1 && code >= -100) return;  // no task of the day for the slot yet: the frame only
  const bool rank = code <= -101 && code > -200;
  studio_.ui.HomeRound(Rect(r.x + 14, r.y + 14, 46, 46), 23, UiPalette::toyInk);
  studio_.ui.HomeRound(Rect(r.x + 16.5f, r.y + 16.5f, 41, 41), 20.5f, rank ? UiPalette::toySun : kind.tint);
  if (rank) {
    // Code -101 shows rank 1 and -103 shows rank 3.
    studio_.ui.Caption(Rect(r.x + 14, r.y + 14, 46, 46), std::to_string(-code - 101 + 1), 18, true, studio_.ui.homeInk,
                       TextAnchor::MiddleCenter);
    studio_.ui.Caption(Rect(r.x + 72, r.y + 34, r.width - 82, 24), kind.line, 11, true, UiPalette::toyGrape,
                       TextAnchor::MiddleLeft);
    return;
  }
  studio_.ui.Glyph("Star", Rect(r.x + 25, r.y + 25, 24, 24), {1, 1, 1, 1});
  std::string line = kind.line;
  // The line begins with the count, so a streak of 4 reads "4 day streak" and so on.
  if (code == -500) line = std::to_string(profile_.daily.streak) + " " + line;
  studio_.ui.Caption(Rect(r.x + 72, r.y + 14, r.width - 82, 40), line, 13, true, studio_.ui.homeInk, TextAnchor::MiddleLeft);
}

void Overlays::WorldFadeUI() {
  const float e = studio_.ui.TransitionEase(home_.worldShownAt, 0.32f);
  // A white veil that thins as the ease nears 1: at e = 0.25 its alpha is 0.6, and at 1 nothing is
  // drawn.
  if (e < 1) studio_.ui.Box(Rect(0, 0, studio_.ui.layout.UIW, studio_.ui.layout.UIH), {1, 1, 1, 0.8f * (1 - e)});
}

}  // namespace Kestrum2D
