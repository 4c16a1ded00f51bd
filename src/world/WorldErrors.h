#pragma once
#include <stdexcept>
#include <string>

namespace Kestrum2D {

// Saved or outside data that cannot be used; the message is one of the fixed texts
// ("Invalid save", "Invalid heat or corrosion field", "Invalid material", ...).
class InvalidDataError : public std::runtime_error {
 public:
  explicit InvalidDataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Kestrum2D
