#pragma once

#include <string>

namespace Kestrum2D {

// The text of the progress file: a decimal int32, with surrounding white space and one optional
// '+' or '-'. False, with value untouched, for anything else.
bool ReadProgressNumber(const std::string& text, int& value);

}  // namespace Kestrum2D
