#pragma once

namespace Engine {

// The kind of device the app runs on.
enum class Platform { Desktop, Phone, Browser };

}  // namespace Engine
