/*
 * Takes one render target through create, write, release and create again, then tries a size that
 * can't be created.
 */
#include "engine/graphics/RenderTarget.h"

#include <gtest/gtest.h>

#include "engine/graphics/Graphics.h"

using Engine::FilterMode;
using Engine::Graphics;
using Engine::RenderTarget;
using Engine::Rgba8;

TEST(RenderTarget, CreateReleaseAndActiveTarget) {
  RenderTarget rt(4, 3, FilterMode::Point);
  EXPECT_FALSE(rt.IsCreated());
  // The size asked for shows only after Create; until then it reads as 0.
  EXPECT_EQ(rt.Width(), 0);
  ASSERT_TRUE(rt.Create());
  EXPECT_EQ(rt.Width(), 4);
  EXPECT_EQ(rt.Height(), 3);
  EXPECT_EQ(rt.Filter(), FilterMode::Point);
  EXPECT_EQ(rt.GetPixel(3, 2), (Rgba8{}));
  rt.SetPixel(1, 1, {5, 5, 5, 5});
  EXPECT_TRUE(rt.Create());  // already created: keeps its pixels
  EXPECT_EQ(rt.GetPixel(1, 1).r, 5);

  Graphics::SetActiveTarget(&rt);
  rt.Release();
  EXPECT_FALSE(rt.IsCreated());
  EXPECT_EQ(Graphics::ActiveTarget(), nullptr);  // a released target is no longer active
  ASSERT_TRUE(rt.Create());
  // Released pixels don't come back: the 5 written above is gone.
  EXPECT_EQ(rt.GetPixel(1, 1), (Rgba8{}));

  RenderTarget bad(0, 5);
  EXPECT_FALSE(bad.Create());
}
