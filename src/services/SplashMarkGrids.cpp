/*
 * Holds the two grids as text, where X marks a cell and a dot a gap. Each is built on first use
 * and returned by reference. Rows of a grid must be equally long, because Cols reads only the
 * first, and the bar row must match the index Create passes.
 */
#include "services/SplashMark.h"

namespace Morrowick::GameServices {

const std::vector<std::string>& SplashMark::Chunky() {
  static const std::vector<std::string> rows = {
      "..XX..",
      ".XXXX.",
      "XX..XX",
      "XX..XX",
      "XXXXXX",
      "XX..XX",
      "XX..XX",
  };
  return rows;
}

const std::vector<std::string>& SplashMark::Fine() {
  static const std::vector<std::string> rows = {
      ".....XXX.....",
      "....XXXXX....",
      "....XXXXX....",
      "...XXX.XXX...",
      "..XXX...XXX..",
      "..XXX...XXX..",
      "..XXX...XXX..",
      "..XXX...XXX..",
      ".XXXXXXXXXXX.",
      ".XXXX...XXXX.",
      ".XXX.....XXX.",
      "XXX.......XXX",
      "XX.........XX",
      "XX.........XX",
  };
  return rows;
}

}  // namespace Morrowick::GameServices
