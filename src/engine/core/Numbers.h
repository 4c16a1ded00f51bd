#pragma once
#include <string>

namespace Engine {

// Round to nearest, ties to even (banker's rounding).
float RoundHalfEven(float value);
double RoundHalfEven(double value);

// Invariant-culture number formatting. Patterns: "0.##", "0.#", "0.0", "0".
std::string FormatNumber(double value, const char* pattern);

}  // namespace Engine
