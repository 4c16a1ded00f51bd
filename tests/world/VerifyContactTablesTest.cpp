#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "world/ContactRules.h"

namespace Kestrum2D {
namespace {

// The whole self-check: per-code tables, cached pair results, and in a scratch world the
// authored shortcut, inert contacts and thermal stability. It asks every pair, so it fills the
// memo tables; this file sorts after the tests that look at fresh memos.
TEST(VerifyContactTables, FindsNoProblems) {
  const std::optional<std::string> problems = ContactRules::VerifyContactTables();
  EXPECT_FALSE(problems.has_value()) << *problems;
}

}  // namespace
}  // namespace Kestrum2D
