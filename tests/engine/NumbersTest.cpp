/*
 * Checks rounding, where ties go to the even neighbour, and number text built from patterns.
 */
#include "engine/core/Numbers.h"

#include <gtest/gtest.h>

using Engine::FormatNumber;
using Engine::RoundHalfEven;

TEST(Numbers, RoundHalfEvenTiesGoToEven) {
  struct Case { double in, out; } cases[] = {
      {0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {-0.5, -0.0}, {-1.5, -2.0}, {2.4999, 2.0}, {2.5001, 3.0}};
  for (auto c : cases) {
    EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    EXPECT_EQ(RoundHalfEven(static_cast<float>(c.in)), static_cast<float>(c.out)) << c.in;
  }
}

// A 0 place is printed even when it is zero, a # place is not: 2.0 gives "2.0" with 0.0 but "2"
// with 0.#. Rounding to zero drops the minus, as for -0.04.
TEST(Numbers, InvariantPatterns) {
  struct Case { double value; const char* pattern; const char* text; } cases[] = {
      {1.0, "0.##", "1"},     {1.5, "0.##", "1.5"},  {1.257, "0.##", "1.26"}, {0.125, "0.#", "0.1"},
      {2.0, "0.#", "2"},      {2.0, "0.0", "2.0"},   {-0.04, "0.0", "0.0"},   {12345.678, "0.0", "12345.7"},
      {3.14159, "0", "3"},    {-2.25, "0.##", "-2.25"}};
  for (auto c : cases) EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
  EXPECT_THROW(FormatNumber(1.0, "0.x"), std::invalid_argument);
}
