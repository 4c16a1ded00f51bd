/*
 * Keeps settings in a vector searched from the front and stores them as one JSON object.
 * Construction loads the file; getters and setters then touch only memory, with dirty_ noting
 * whether there is something to write, and Save replaces the file through a temporary one. Nothing
 * here locks, so threads sharing an object must synchronise themselves.
 */
#include "engine/storage/Preferences.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Json.h"

namespace Engine {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  // A missing file is a normal first run and gives no warning. A link goes on to the read even if
  // Exists is false.
  if (file_.empty() || (!Files::Exists(file_) && !Files::IsLink(file_))) return;
  try {
    // A few keys: far above any real file, far below what would strain parsing. A link in the
    // file's place is refused, like a damaged file.
    constexpr std::uintmax_t maxBytes = 1 << 20;
    JsonValue j = Json::Parse(Files::ReadOwnText(file_, maxBytes));
    if (!j.is_object()) throw JsonError("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto& v = it.value();
      // Other kinds of value, and integers outside 32 bits such as 3000000000, are skipped, so the
      // next save that writes drops them from the file.
      if (v.is_string()) {
        values_.emplace_back(it.key(), v.get<std::string>());
      } else if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                 v.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
        values_.emplace_back(it.key(), static_cast<int32_t>(v.get<int64_t>()));
      }
    }
  } catch (const std::exception& e) {
    // The failure may come after some values were added; clearing avoids a half-loaded store.
    values_.clear();
    Log::Warning("Preferences unreadable, starting empty: " + std::string(e.what()));
    // Failing to set the file aside is only logged, so the constructor still yields a usable empty
    // store.
    try {
      Files::Move(file_, file_.string() + ".corrupt", true);
    } catch (const std::exception& moveError) {
      Log::Warning("Preferences could not be set aside: " + std::string(moveError.what()));
    }
  }
}

// The pointer leads into values_, so adding or deleting keys can invalidate it.
const Preferences::Value* Preferences::Find(const std::string& key) const {
  for (const auto& [k, v] : values_)
    if (k == key) return &v;
  return nullptr;
}

void Preferences::Set(const std::string& key, Value value) {
  for (auto& [k, v] : values_) {
    if (k != key) continue;
    // The comparison includes the type: replacing the integer 1 with the text "1" is a change,
    // while storing an equal value causes no write.
    if (v != value) {
      v = std::move(value);
      dirty_ = true;
    }
    return;
  }
  values_.emplace_back(key, std::move(value));
  dirty_ = true;
}

bool Preferences::HasKey(const std::string& key) const { return Find(key) != nullptr; }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
}

int32_t Preferences::GetInt(const std::string& key, int32_t fallback) const {
  const Value* v = Find(key);
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : fallback;
}

void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void Preferences::SetInt(const std::string& key, int32_t value) { Set(key, value); }

void Preferences::DeleteKey(const std::string& key) {
  auto before = values_.size();
  std::erase_if(values_, [&](const auto& kv) { return kv.first == key; });
  dirty_ = dirty_ || values_.size() != before;
}

void Preferences::DeleteAll() {
  dirty_ = dirty_ || !values_.empty();
  values_.clear();
}

void Preferences::Save() {
  if (!dirty_ || file_.empty()) {
    // Without a file there is nothing to write, so pending changes count as saved.
    dirty_ = false;
    return;
  }
  JsonValue j = JsonValue::object();
  for (const auto& [k, v] : values_) {
    if (std::holds_alternative<int32_t>(v)) j[k] = std::get<int32_t>(v);
    else j[k] = std::get<std::string>(v);
  }
  if (file_.has_parent_path()) Files::CreateDirectories(file_.parent_path());
  // Beside the target, so the rename stays within one folder.
  const std::filesystem::path temp = file_.string() + ".tmp";
  // On disk before the rename replaces the old file, and the rename on disk before it counts.
  Files::WriteDurable(temp, Json::Dump(j, true));
  Files::Move(temp, file_, true);
  Files::SyncFolder(file_.has_parent_path() ? file_.parent_path() : std::filesystem::path("."));
  // Comes last: if a step above throws, the store stays dirty and a later Save tries again.
  dirty_ = false;
}

}  // namespace Engine
