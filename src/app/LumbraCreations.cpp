// My worlds in the frame; my worlds does the work, loading a kept world through the host.
#include "app/Lumbra.h"
#include "app/worlds/WorldThumbnail.h"

namespace Kestrum2D {

std::string Lumbra::CreationsDir() const { return myWorlds_.CreationsDir(); }

std::string Lumbra::CreationIndexPath() const { return myWorlds_.CreationIndexPath(); }

// Takes a storage slot of the ring, not a list position. LoadCreation counts from 0 at the newest
// world, so the two numbers need not agree and must not be swapped.
std::string Lumbra::CreationWorld(int slot) const { return myWorlds_.CreationWorld(slot); }

std::string Lumbra::CreationThumb(int slot) const { return myWorlds_.CreationThumb(slot); }

void Lumbra::LoadCreations() { myWorlds_.LoadCreations(); }

int Lumbra::CreationCount() { return myWorlds_.CreationCount(); }

void Lumbra::OpenCreations() { myWorlds_.OpenCreations(); }

bool Lumbra::LoadCreation(int index) { return myWorlds_.LoadCreation(index); }

const Engine::Texture2D* Lumbra::CreationTexture(int slot) { return myWorlds_.CreationTexture(slot); }

// The thumbnail helper is a temporary built over the session for this one call, so nothing is
// cached here and the result follows the session's state at the time of the call.
Engine::Rect Lumbra::ThumbnailSource(float aspect) const { return WorldThumbnail(session_).ThumbnailSource(aspect); }

std::vector<std::uint8_t> Lumbra::RenderWorldThumbnail(int width) {
  return WorldThumbnail(session_).RenderWorldThumbnail(width);
}

bool Lumbra::SnapWorld() { return myWorlds_.SnapWorld(); }

Engine::Rect Lumbra::SnapChip() const { return myWorlds_.SnapChip(stage_.worldView); }

// Uses the same world view as SnapChip and SnapChipUI, so the hit test follows the chip when the
// layout changes. myWorlds_ has no reference to stage_, which is why the view is passed each time.
bool Lumbra::OverSnapChip(Engine::Vec2 p) const { return myWorlds_.OverSnapChip(p, stage_.worldView); }

void Lumbra::SnapChipUI() { myWorlds_.SnapChipUI(stage_.worldView); }

void Lumbra::SnapFlashUI() { myWorlds_.SnapFlashUI(stage_.worldView); }

int Lumbra::CreationColumns(float width) { return MyWorlds::CreationColumns(width); }

// The height depends on the width, so ask with the same width that CreationsPage is given, or the
// scroll extent and the drawn page can disagree.
float Lumbra::CreationsPageHeight(float width) { return myWorlds_.CreationsPageHeight(width); }

std::string Lumbra::CreationLabel(int index) const { return myWorlds_.CreationLabel(index); }

void Lumbra::CreationsPage(float x, float y, float width) { myWorlds_.CreationsPage(x, y, width); }

// Unlike the snap chip, this button needs no world view to find its place.
Engine::Rect Lumbra::MyWorldsButton() const { return myWorlds_.MyWorldsButton(); }

void Lumbra::MyWorldsButtonUI() { myWorlds_.MyWorldsButtonUI(); }

void Lumbra::CreationsHomeUI(Engine::Gui& gui) { myWorlds_.CreationsHomeUI(gui); }

void Lumbra::CreationsKeys() { myWorlds_.CreationsKeys(); }

}  // namespace Kestrum2D
