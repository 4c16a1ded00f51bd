#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppClock.h"
#include "app/guides/Guides.h"
#include "app/guides/ProfileStore.h"
#include "app/guides/Progression.h"
#include "app/home/HomeMenu.h"
#include "app/overlays/Overlays.h"
#include "app/overlays/OverlaysHost.h"
#include "app/replays/ReplayClips.h"
#include "app/scenes/Galleries.h"
#include "app/services/AnalyticsGlue.h"
#include "app/session/BodyOutlinePass.h"
#include "app/session/SaveWriter.h"
#include "app/session/SavedWorld.h"
#include "app/session/StepPlanner.h"
#include "app/session/WorldSession.h"
#include "app/sound/GameAudio.h"
#include "app/sound/LifeSounds.h"
#include "app/sound/ReactionFeedback.h"
#include "app/sound/SoundAndFeel.h"
#include "app/sound/WorldJuice.h"
#include "app/session/BodyPlacement.h"
#include "app/studio/StudioHost.h"
#include "app/studio/StudioPictures.h"
#include "app/studio/StudioState.h"
#include "app/view/StageView.h"
#include "app/view/TwoFingerPinch.h"
#include "app/view/WorldView.h"
#include "app/worlds/CreationIndex.h"
#include "app/worlds/MyWorlds.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "life/LifeWorld.h"
#include "progress/PlayerProfile.h"
#include "render/MaterialCanvas.h"
#include "render/NativeBodies.h"
#include "ui/Collections.h"
#include "ui/PointerGate.h"
#include "ui/StudioItems.h"
#include "ui/ToastQueue.h"
#include "ui/UiKit.h"
#include "world/SandWorld.h"

namespace Engine {
class AudioVoice;
class Font;
class Gui;
struct Image;
}

namespace Kestrum2D {

// The main component: starts the app, runs every frame and GUI event, and routes input. It is
// a coordinator: the state and the work live in one object per concern that it owns, and each
// operation here forwards to its concern or ties several of them together (a restore resets the
// view, the studio and the guides after the world session commits the world).
//
//   session_    WorldSession   grid, bodies, canvas, body renderer, stepping, undo, saves
//   studio_     StudioState    drawer, dock, painter, brush cursor, circuit switches
//   stage_      StageView      layout, camera, view mode, drawing the world
//   overlays_   Overlays       modal, notice, periodic table card, discovery toasts
//   feel_       SoundAndFeel   audio, reaction feedback, shake, flash and hit stop
//   myWorlds_   MyWorlds       the kept worlds, the snap and its picture
//   replays_    ReplayClips    the replay recorder, its chip and the GIF save
//   home_       HomeMenu       the title splash and the home menu
//   gallery_    Galleries      the species gallery scene
//   analytics_  AnalyticsGlue  the services start-up and analytics reports
//   guides_     Guides         experiment, tutorial and garden guide state
//   profile_    PlayerProfile  the player profile (kept by profileStore_)
//   progression_ Progression   Daily Lab, discoveries book, lab rank and Lab Pass
//
// A new concern is a new object in its own folder, given references to what it needs; it adds
// no public field here. The concerns reach operations of others through the small host
// interfaces below, which this class implements.
class Lumbra : public Engine::Component,
               public StudioHost,
               public OverlaysHost,
               public MyWorldsHost,
               public ViewHost,
               public HomeHost,
               public GalleryHost,
               public AnalyticsHost,
               public ReplayHost {
 public:
  static constexpr int LifeTokenOffset = 1000;
  static constexpr int SandboxBodyScale = 2;
  static constexpr int IdleBodyRenderHz = 10;
  static constexpr int DenseGeometryHz = 20;
  static constexpr int DenseBodies = StepPlanner::DenseBodies;
  static constexpr int CreationSlots = 12;
  static constexpr int ImpactVoiceCount = 6;
  static constexpr int ClipFps = 8;
  static constexpr int ClipSeconds = 6;
  static constexpr int ClipWidth = 200;
  static constexpr int ClipSlots = 6;
  static constexpr int GarageSlots = 3;
  static constexpr float AutosaveSeconds = WorldSession::AutosaveSeconds;
  static constexpr float NoticeSeconds = Overlays::NoticeSeconds;
  static constexpr float SplashSeconds = HomeMenu::SplashSeconds;
  static constexpr float ReducedSplashSeconds = HomeMenu::ReducedSplashSeconds;
  static constexpr int SceneCount = 13;

  Lumbra();
  ~Lumbra() override;

  // --- Shell callbacks ---
  void Awake() override;  // the start-up sequence
  Engine::Routine Start() override;
  void Update() override { UpdateFrame(); }
  void LateUpdate() override { OutlineBodies(); }
  void OnGUI() override { OnGUIFrame(); }
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool pausedNow) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // --- Host messages (sent by name) ---
  void SaveFromHost();
  void PauseFromHost();
  void ResumeFromHost();
  void SetReducedMotion(const std::string& value);
  void SaveFailedFromBrowser(const std::string& reason);

  // --- Storage ---
  // Phones and the browser keep files in the persistent data folder; desktop uses the first
  // folder holding "AGENTS.md" from the app's data folder upwards, else the persistent folder.
  static std::filesystem::path ChooseRoot(bool desktop, const std::filesystem::path& dataFolder,
                                          const std::filesystem::path& persistentFolder);
  void PrepareStorage();
  void SaveText(const std::string& path, const std::string& text);
  // A whole decimal int32 (surrounding blanks allowed); anything else gives 0.
  static int ParseProgress(const std::string& text);
  static bool ParseProgress(const std::string& text, int& value);
  std::string ResumePath() const;
  bool DiagnosticsEnabled() const;

  // --- Frame loop ---
  void UpdateFrame();
  void OnGUIFrame();
  void ReleaseTick();
  void CheckSceneGoals();
  void TrackTransitions();
  int MaxStepsPerFrame() const;
  int SimulationSteps(float& accumulator, float frameTime, float speed);
  void PlanFrameSteps(int count);
  bool GeometryDue();
  bool StepSimulation() override;
  void KeepCreaturesOnScreen();
  bool HitStopHolds() const;

  // --- Bodies ---
  BodySet Bodies() const;
  // Hash of everything that changes how the bodies look.
  std::int64_t BodyInputs() const;
  // The paced body render of a frame; geometry: the frame's steps rebuilt the collision geometry.
  void RenderBodies(bool geometry);
  void RebuildGeometry();
  void OutlineBodies();
  // used (when given) becomes the boxes outside which the texture is transparent.
  std::shared_ptr<Engine::Texture2D> OutlinedBodies(std::vector<PixelPainter::Box>* used = nullptr) const;

  // --- Worlds ---
  SavedWorld Snapshot() const override;
  // Replaces the running world; raises and changes nothing when the record is not valid.
  void Restore(const SavedWorld& s) override;
  bool LoadWorld(const std::string& path) override;
  // Writes the resume file and handles the outcome before it returns.
  void Autosave(bool acknowledge) override;
  // Hands a copy of the world to the save writer and returns at once (the timed autosave).
  void QueueAutosave(bool acknowledge);
  // Handles the background saves that have finished; with wait, every queued one first.
  void SettleSaves(bool wait);
  void ResumeWorld();
  void Save() override;
  void Load() override;
  void Backup() override;
  bool HasSavedWorld() const;
  bool HasResume() const;

  // --- Scenes ---
  void StartScene(int p);
  void Preset(int p);
  void StartBlankSandbox();
  void StartExperiment(int index);

  // --- Species gallery, scene 6 ---
  static int GalleryPageCount();
  static Engine::Vec2 GalleryPosition(int slot, int width, int height);
  void PopulateGallery();
  // One page back (-1) or on (+1), keeping the page left as the undo state; false at either end.
  bool TurnGalleryPage(int direction);
  void GalleryNavigation();
  bool OverGalleryNavigation(float px, float py) const;
  bool Button(std::string_view icon, float x, float y, float width, float height, bool active);
  void GalleryKeys();

  // --- My worlds: the creations gallery and the snap ---
  static constexpr int ThumbWidth = MyWorlds::ThumbWidth;
  static constexpr float SnapFlashSeconds = MyWorlds::SnapFlashSeconds;
  std::string CreationsDir() const;
  std::string CreationIndexPath() const;
  std::string CreationWorld(int slot) const;
  std::string CreationThumb(int slot) const;
  void LoadCreations();
  int CreationCount();
  void OpenCreations();
  // Loads the creation at list position `index` (0 the newest), paused; false when there is none
  // or it could not be read.
  bool LoadCreation(int index);
  static int CreationColumns(float width);
  float CreationsPageHeight(float width);
  void CreationsPage(float x, float y, float width);
  std::string CreationLabel(int index) const;
  const Engine::Texture2D* CreationTexture(int slot);
  // Keeps the running world and its picture in the next slot of the ring.
  bool SnapWorld();
  std::vector<std::uint8_t> RenderWorldThumbnail(int width);
  // The part of the world a picture of the aspect shows, in 0..1 of the grid (y up).
  Engine::Rect ThumbnailSource(float aspect) const;
  Engine::Rect SnapChip() const;
  bool OverSnapChip(Engine::Vec2 p) const override;
  void SnapChipUI();
  void SnapFlashUI();
  Engine::Rect MyWorldsButton() const;
  void MyWorldsButtonUI();
  void CreationsHomeUI(Engine::Gui& gui);
  void CreationsKeys();

  // --- Replay clips ---
  void StartClipRecorder() { replays_.StartClipRecorder(); }
  bool OverReplayChip(Engine::Vec2 p) const override { return replays_.OverReplayChip(p.x, p.y); }
  void ReplayChipUI() { replays_.ReplayChipUI(); }

  // --- Input and gestures ---
  Engine::Vec2 Gui(float x, float y) const;  // GUI point of a screen position
  Engine::Vec2 Pointer() const override;
  void InputStep();
  void PinchGesture();
  void WheelZoom(Engine::Vec2 p);
  void SuspendCanvasInput(bool blocked, bool released);
  void CancelCanvasGesture() override;
  void BeginRightPan(Engine::Vec2 p);
  void ContinueRightPan(Engine::Vec2 p);
  void PeriodicKeys();
  void HomeGesture(Engine::Vec2 p, bool press, bool held, bool release);
  void PeriodicGesture(Engine::Vec2 p, bool press, bool held, bool release);
  void HomeKeys();
  bool SceneKeys();
  void KeyBindings();
  // The world's keys in three groups, in this order: tools and the drawer's tabs, speed and the
  // item row's scroll, then scenes, the view, saving and clearing.
  void ToolKeys();
  void SpeedAndScrollKeys();
  void WorldKeys();
  void KeyboardCursor();
  void ViewControlKeys();
  void ChangeSpeed(int direction) override;
  bool TryToggleCircuitKey();
  bool SearchFocused() const override;
  bool CanvasBlocked() const override;

  // --- View ---
  void Layout();
  bool CanvasPointerAllowed(Engine::Vec2 p) const override;
  void ZoomViewAt(float factor, Engine::Vec2 anchor);
  void ZoomView(float factor) override;
  void PanView(Engine::Vec2 delta) override;
  void FitView() override;
  void CloseView() override;
  void SetViewMode(bool on) override;
  void WorldUI();
  void DrawWorld(Engine::Image& frame);
  // The frame pixels the world view writes whole this frame, left out of the frame clear.
  void SettleFrameClear();
  void InterfaceUI(Engine::Gui& gui);
  // The brush cursor under the pointer or the keyboard cursor.
  static Engine::Color TileColor(int code);
  std::optional<Engine::Vec2> BrushCursorCentre() const;
  float BrushCursorRadius() const;
  void BrushCursorUI(Engine::Gui& gui);
  // The grid's rectangle in GUI points (shaken with the screen), its frame and the scene marks.
  void WorldFrameUI(Engine::Gui& gui);
  // Switches that a tap with the Switch tool flips.
  Engine::Rect DeviceHitRect(const CircuitDevice& device) const;
  bool OverSwitch(Engine::Vec2 p) const;
  void CircuitUI(Engine::Gui& gui);

  // --- Painting and placing ---
  void BeginCanvasPointer(Engine::Vec2 p);
  void ContinueCanvasPointer(Engine::Vec2 p, bool initial);
  void EndCanvasPointer();
  void Place(float x, float y, bool initial);
  bool SpawnBody(const BodyPlacement& body);
  // Life world glue: the selected species placed at a cell with its notice,
  // the bodies under the eraser, the body scale of the frame, and an empty life layer.
  void PlaceBody(float x, float y);
  void SyncBodyScale();
  void ClearLife();
  bool PlaceDevice(int type, int x, int y);
  int SelectedToken() const override;
  void SelectMaterial(int code);
  void SelectToken(int token);
  static std::string TokenName(int token);
  void TogglePlayback();
  void Undo();
  static void ClearSandbox(SandWorld& grid);
  static bool ValidToken(int token);
  static int MigrateCollectionToken(int token, int version);
  // The current tool among the recent items, kept in the collection preferences.
  void Remember(int token);

  // --- Canvas refit ---
  void AdaptCanvas(bool preset);
  float SnapshotCanvasAspect(const SavedWorld& saved) const;
  // How many canvas areas wide the grid of a scene is.
  static int CanvasSpan(int scene);
  // The record refitted to the current canvas (itself before the first refit).
  SavedWorld FitRecord(const SavedWorld& saved) const;

  // --- Sound and screen feedback ---
  void InitAudio();  // at creation: the synthesized clips and the authored impact audio
  void InitImpactAudio();
  void ReleaseAudio();
  // The sound and screen-effect baselines take the running world's counters.
  void RebaseSounds() override;
  bool SoundEnabled() const override;
  void SetSoundEnabled(bool enabled);
  void ToggleSound();
  void ToggleMusic();
  void SaveAudioSettings();
  void PlayCue(const GameAudio::Clip& clip, float gain) override;
  GameAudio::Clip ToyboxClip(std::string_view name) override;
  void PlayDiscoveryChime() override;
  void PlayChallengeSuccess();
  void PlayChallengeFailure();
  void PlayReactionFeedback();
  void PollJuice();
  void TickImpactAudio();
  void TickToyboxAudio();
  void RoarCue();
  bool JuiceActive() const;
  bool HitStopActive() const;
  Engine::Vec2 WorldShake() const override;
  void JuiceOverlayUI(Engine::Gui& gui);
  static int PaintClass(int code) { return GameAudio::PaintClass(code); }

  // --- Interface services ---
  // The interface kit and the collection preferences; the kit's state is filled each frame and
  // GUI event from the app's (UiFrameState).
  void LoadCollectionPreferences();
  void UiFrameState() override;
  void Note(const std::string& text);
  void BeginSplash();
  bool SplashInput();
  bool SplashRunning() const;
  // A services screen (consent dialog, test overlay, studio splash) is up.
  bool KitOverlayOpen() const override;
  void GoHome() override;
  // The studio: drawer, header and controls, overlays and toasts (LumbraStudio*.cpp).
  void StudioUI(Engine::Gui& gui);
  // The wheel and a drag over the item row scroll it.
  void DrawerScroll(Engine::Vec2 p, float wheel);
  void DrawerDrag(Engine::Vec2 p);
  void HomeStandIn(Engine::Gui& gui);
  void DrawerUI();
  std::vector<int> Items() const;
  void ToggleFavourite(int token);
  void OpenPeriodicCollection();
  bool DockButton(const Engine::Rect& r, std::string_view glyph, std::string_view title, bool active,
                  bool showLabel);
  static std::string DockKey(const Engine::Rect& r, std::string_view glyph, std::string_view title);
  void HeaderButton(int which, const Engine::Rect& r, bool showLabel);
  void SearchField(const Engine::Rect& r, float corner, float placeholderSize);
  void SettingsRow(float y, float x, float width, float rowHeight);
  void SceneSettingControl(const Engine::Rect& r, int setting, bool titled);
  void ViewControlRow(float x, float y, float width, float height);
  std::string SceneSettingValue(int setting) const;
  bool SceneSettingEnabled(int setting, int direction) const;
  void Modal();
  void PeriodicTableUI();
  void DiscoveryToastUI();
  void WorldFadeUI();
  // The species whose previews animate now.
  std::vector<int> AnimatedPreviewIds() const;
  void AnimatePreviews();

  // --- Services and analytics ---
  bool StoreGame() const;
  bool TutorialActive() const { return guides_.tutorialStep >= 0; }
  bool CampaignActive() const override;
  bool PlaygroundActive() const override;
  void InitServices();
  // Runs an analytics call; its errors never reach the game (each distinct one is logged once).
  void Track(const std::function<void()>& call);
  void AnalyticsTick();
  void SyncAnalyticsUser();
  static std::string AnalyticsScreenName(int screen);
  static std::string CampaignStarsBand(int stars);
  // The playground's garage vehicle (an index into the garage list), -1 without one, and its name.
  void AnalyticsPause(bool pausing);

  // The player profile.
  void LoadDaily();
  void SaveDaily();
  // The Daily Lab and the discoveries book.
  void LoadDiscoveries();
  void PollDiscoveries();
  void PollDaily();
  void EnsureDiscoveryCatalog();
  // The two items of a pair key, "Water + Lava".
  std::string DiscoveryTitle(int key) const;
  std::int32_t TodayChallenge();
  void DailyChallengeWon(std::int32_t id);
  void AwardPassXp(int xp, const char* source);

  // --- The concerns the component owns ---
  WorldSession& Session() { return session_; }
  const WorldSession& Session() const { return session_; }
  StudioState& Studio() { return studio_; }
  const StudioState& Studio() const { return studio_; }
  StageView& Stage() { return stage_; }
  const StageView& Stage() const { return stage_; }
  Overlays& Overlay() { return overlays_; }
  const Overlays& Overlay() const { return overlays_; }
  SoundAndFeel& Feel() { return feel_; }
  const SoundAndFeel& Feel() const { return feel_; }
  MyWorlds& Worlds() { return myWorlds_; }
  const MyWorlds& Worlds() const { return myWorlds_; }
  ReplayClips& Replays() { return replays_; }
  const ReplayClips& Replays() const { return replays_; }
  HomeMenu& Home() { return home_; }
  const HomeMenu& Home() const { return home_; }
  Galleries& Gallery() { return gallery_; }
  const Galleries& Gallery() const { return gallery_; }
  AnalyticsGlue& Analytics() { return analytics_; }
  const AnalyticsGlue& Analytics() const { return analytics_; }
  Guides& Guide() { return guides_; }
  const Guides& Guide() const { return guides_; }
  PlayerProfile& Profile() { return profile_; }
  const PlayerProfile& Profile() const { return profile_; }
  Progression& Progress() { return progression_; }
  const Progression& Progress() const { return progression_; }

 private:
  AppClock clock_;
  Overlays overlays_{clock_, studio_, session_, home_, guides_, feel_, profile_, *this};
  WorldSession session_{clock_, overlays_};
  StudioState studio_{clock_, session_, overlays_, stage_, home_, guides_, feel_, *this};
  StageView stage_{clock_, *this, {session_, studio_, home_, overlays_, guides_}};
  SoundAndFeel feel_{clock_, session_};
  MyWorlds myWorlds_{clock_, session_, overlays_, feel_, home_, studio_.ui, *this};
  HomeMenu home_{clock_, *this, studio_, stage_, feel_};
  ReplayClips replays_{clock_, *this, session_, stage_, home_, feel_, overlays_, studio_.ui, *this};
  Galleries gallery_{clock_, *this, {session_, stage_, studio_, home_}};
  AnalyticsGlue analytics_{clock_, *this, {session_, stage_, studio_, home_, guides_, feel_, profile_}};
  Guides guides_;
  PlayerProfile profile_;
  ProfileStore profileStore_{profile_, session_};
  Progression progression_{{session_, overlays_, feel_.juice, profile_, analytics_}, *this};

  WorldSession::Extras RecordExtras() const;
  WorldSession::PreparedWorld PrepareRestore(const SavedWorld& s) const;
  void CommitRestore(WorldSession::PreparedWorld prepared);
  float Now() const;      // unscaled time
  void RegisterHostMessages();
  void LoadRecords();
  void EndGestures();
  void ClearCarried();
  // A new material canvas for the current world, keeping the heat view.
  void ReplaceCanvas();
  void SetCanvasFlags();
};

}  // namespace Kestrum2D
