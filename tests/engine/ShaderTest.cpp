/*
 * Checks the shader registry and Graphics::Blit, using small shaders written as C++ functions. A
 * test registers a shader by name, builds a Material on it, sets properties and blits a texture
 * into a target, whose pixels then show what ran. The registry is static, so shaders registered in
 * one test stay there for the next ones unless they are unregistered.
 */
#include "engine/graphics/Shader.h"

#include <gtest/gtest.h>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"

using Engine::Color;
using Engine::Graphics;
using Engine::Material;
using Engine::RenderTarget;
using Engine::Rgba8;
using Engine::Shader;
using Engine::ShaderContext;
using Engine::Texture2D;
using Engine::Vector4;

namespace {

// Pass 0: main texture times "_Tint" plus "_Add"; pass 1: adds "_Offset".x to red.
void RegisterTestShader() {
  Shader::Register("Test/Tint", 2, [](const ShaderContext& ctx) {
    const Color tint = ctx.material.GetColor("_Tint", {1, 1, 1, 1});
    const float add = ctx.material.GetFloat("_Add");
    const Vector4 offset = ctx.material.GetVector("_Offset");
    // PerPixel returns a function that is called with ctx at once, so the lambda can capture the
    // three locals by reference. The properties are looked up once per pass, not once per pixel.
    Shader::PerPixel([&](const ShaderContext& c, float u, float v, int, int) {
      if (c.pass == 1) {
        // Turns u and v back into a pixel position: with a width of 2, u = 0.75 gives 1.5, cut to
        // column 1.
        Color now = Color::FromRgba8(c.target.GetPixel(static_cast<int>(u * c.target.Width()),
                                                       static_cast<int>(v * c.target.Height())));
        now.r += offset.x;
        return now;
      }
      Color s = c.mainTexture ? c.mainTexture->Sample(u, v) : Color{};
      s = s * tint;
      s.g += add;
      return s;
    })(ctx);
  });
}

}  // namespace

TEST(Shader, RegistryFindsByNameAndMissingIsNull) {
  RegisterTestShader();
  const Shader* s = Shader::Find("Test/Tint");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name(), "Test/Tint");
  EXPECT_EQ(s->PassCount(), 2);
  EXPECT_TRUE(s->IsSupported());
  EXPECT_EQ(Shader::Find("Test/Missing"), nullptr);
  Shader::Register("Test/Off", 0, [](const ShaderContext&) {}, false);
  ASSERT_NE(Shader::Find("Test/Off"), nullptr);
  EXPECT_FALSE(Shader::Find("Test/Off")->IsSupported());
  // Registered with 0 passes, but the count is raised to at least 1.
  EXPECT_EQ(Shader::Find("Test/Off")->PassCount(), 1);
  Shader::Unregister("Test/Off");
  EXPECT_EQ(Shader::Find("Test/Off"), nullptr);
}

TEST(Shader, BlitRunsPassesWithPropertiesByName) {
  RegisterTestShader();
  Material m(Shader::Find("Test/Tint"));
  m.SetColor("_Tint", {0.5f, 1, 1, 1});
  m.SetFloat("_Add", 0.2f);
  m.SetVector("_Offset", {0.1f, 0, 0, 0});
  EXPECT_TRUE(m.HasProperty("_Add"));
  EXPECT_FALSE(m.HasProperty("_Nope"));
  EXPECT_EQ(m.GetFloat("_Nope", 3.0f), 3.0f);

  Texture2D src(1, 1);
  src.SetPixel(0, 0, {200, 0, 0, 255});
  RenderTarget dst(2, 2);
  ASSERT_TRUE(Graphics::Blit(&src, dst, m, 0));
  // Red is 200 * 0.5 = 100; green is 0 + 0.2, and 0.2 * 255 = 51.
  EXPECT_EQ(dst.GetPixel(1, 1), (Rgba8{100, 51, 0, 255}));
  EXPECT_EQ(m.GetTexture("_MainTex"), &src);

  // Pass -1 runs both passes in order: pass 1 sees pass 0's output.
  ASSERT_TRUE(Graphics::Blit(&src, dst, m, -1));
  // Pass 1 adds 0.1 * 255 = 25.5 to the red of 100, and 125.5 rounds to 126.
  EXPECT_EQ(dst.GetPixel(0, 0), (Rgba8{126, 51, 0, 255}));

  // The shader has passes 0 and 1, so 2 is out of range.
  EXPECT_FALSE(Graphics::Blit(&src, dst, m, 2));
  Material none(nullptr);
  EXPECT_FALSE(Graphics::Blit(&src, dst, none, 0));
}

TEST(Shader, BlitOntoItsOwnSourceReadsTheOldPixels) {
  // A shader that shifts the picture one pixel right would smear if it read its own output.
  Shader::Register("Test/Shift", 1, Shader::PerPixel([](const ShaderContext& c, float, float, int x, int y) {
    // For x = 0 this reads column -1, which clamps to column 0, so the left pixel keeps its 10.
    return Color::FromRgba8(c.mainTexture->GetPixel(x - 1, y));
  }));
  Material m(Shader::Find("Test/Shift"));
  Texture2D t(3, 1);
  t.SetPixel(0, 0, {10, 0, 0, 0});
  t.SetPixel(1, 0, {20, 0, 0, 0});
  t.SetPixel(2, 0, {30, 0, 0, 0});
  ASSERT_TRUE(Graphics::Blit(&t, t, m, 0));
  EXPECT_EQ(t.GetPixel(0, 0).r, 10);
  EXPECT_EQ(t.GetPixel(1, 0).r, 10);
  EXPECT_EQ(t.GetPixel(2, 0).r, 20);
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);  // the temporary copy is not left bound
}
