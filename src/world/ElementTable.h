#pragma once
#include <span>

namespace Kestrum2D {

// One chemical element as stored: atomic number, symbol, name, state at room temperature and
// colour as six hexadecimal digits.
struct ElementRow {
  int number;
  const char* symbol;
  const char* name;
  const char* state;
  const char* color;
};

// The 118 elements in atomic-number order.
std::span<const ElementRow> ElementRows();

}  // namespace Kestrum2D
