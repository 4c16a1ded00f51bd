/*
 * Turns the stored element rows into Chemical records once and finds them by sample code. Create
 * parses each row's colour through Hex, so a bad colour throws out of the first All or ByCode call
 * that builds the list.
 */
#include "world/ElementCatalog.h"

#include <stdexcept>

#include "world/ElementTable.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Element Chemical::Kind() const {
  if (State == "Gas") return Element::Gas;
  if (State == "Liquid") return Element::LiquidSample;
  // "Solid" and "Unknown" both end up here.
  return Element::Mineral;
}

std::string Chemical::Description() const {
  return std::to_string(Number) + " / " + Symbol + " / " + State + ". Uses its authored game-chemistry reaction profile.";
}

const std::vector<Chemical>& ElementCatalog::All() {
  static const std::vector<Chemical> all = Create();
  return all;
}

const Chemical* ElementCatalog::ByCode(int code) {
  if (code < MaterialCodes::PeriodicFirst || code > MaterialCodes::PeriodicLast) return nullptr;
  // Relies on the rows being in atomic-number order: code 58 gives index 25, the record of number
  // 26.
  return &All()[static_cast<size_t>(code - MaterialCodes::PeriodicFirst)];
}

RgbaF ElementCatalog::Hex(std::string_view text) {
  // Characters after the sixth are ignored: "FF8000" gives 1.0, 128 / 255 = 0.502 and 0. A leading
  // # is no hexadecimal digit and throws.
  if (text.size() < 6) throw std::invalid_argument("Invalid colour");
  float channel[3];
  for (int i = 0; i < 3; ++i) {
    int hi = HexValue(text[2 * i]);
    int lo = HexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) throw std::invalid_argument("Invalid colour");
    channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return RgbaF{channel[0], channel[1], channel[2], 1.0f};
}

std::vector<Chemical> ElementCatalog::Create() {
  std::vector<Chemical> all;
  all.reserve(Count);
  for (const ElementRow& row : ElementRows()) {
    all.push_back(Chemical{row.number, row.symbol, row.name, row.state, Hex(row.color)});
  }
  return all;
}

}  // namespace Kestrum2D
