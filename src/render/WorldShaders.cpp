/*
 * Keeps numbered memos under one lock and registers the two world kernels. An id from OpenReuse
 * comes back through a material's "_Reuse" float, which FindMemo turns into its memo.
 */
#include "render/WorldShaders.h"

#include <memory>
#include <mutex>

#include "engine/graphics/Shader.h"
#include "render/MaterialViewParts.h"

namespace Kestrum2D {

namespace WorldShading {

MemoRegistry& Memos() {
  static MemoRegistry r;
  return r;
}

ViewMemo* FindMemo(const Engine::Material& m) {
  if (!m.HasProperty("_Reuse")) return nullptr;
  const int id = static_cast<int>(m.GetFloat("_Reuse"));
  if (id <= 0) return nullptr;
  MemoRegistry& r = Memos();
  std::lock_guard<std::mutex> hold(r.lock);
  auto it = r.memos.find(id);
  // The lock ends on return, so the pointer holds only until CloseReuse erases the id.
  return it == r.memos.end() ? nullptr : it->second.get();
}

}  // namespace WorldShading

using WorldShading::MemoRegistry;
using WorldShading::Memos;
using WorldShading::ViewMemo;

int WorldShaders::OpenReuse() {
  MemoRegistry& r = Memos();
  std::lock_guard<std::mutex> hold(r.lock);
  // Ids go through a float property: keep them exact.
  do {
    // 16777216 is followed by 1, as floats skip integers beyond it; 0 is left out because FindMemo
    // takes it for no memo.
    r.next = r.next >= (1 << 24) ? 1 : r.next + 1;
  } while (r.memos.count(r.next) != 0);
  r.memos.emplace(r.next, std::make_unique<ViewMemo>());
  return r.next;
}

void WorldShaders::ResetReuse(int id) {
  MemoRegistry& r = Memos();
  std::lock_guard<std::mutex> hold(r.lock);
  // Only the flag drops: the memo keeps its id, and an unknown id does nothing.
  if (auto it = r.memos.find(id); it != r.memos.end()) it->second->valid = false;
}

void WorldShaders::CloseReuse(int id) {
  MemoRegistry& r = Memos();
  std::lock_guard<std::mutex> hold(r.lock);
  r.memos.erase(id);
}

void WorldShaders::Register() {
  if (!Engine::Shader::Find("MaterialView")) Engine::Shader::Register("MaterialView", 1, WorldShading::MaterialViewKernel);
  // Five passes, 0 to 4; pass 4 blurs across and up twice in one run.
  if (!Engine::Shader::Find("WorldGlow")) Engine::Shader::Register("WorldGlow", 5, WorldShading::WorldGlowKernel);
}

}  // namespace Kestrum2D
