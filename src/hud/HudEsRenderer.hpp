#pragma once

#include <string>

struct ImDrawData;

namespace kerbside {

// Draws Dear ImGui's HUD lists with OpenGL ES 3.0 calls only. The system's ImGui backend is built
// for desktop OpenGL and, on an ES context, makes desktop-only calls (polygon mode) that fail every
// frame; the game's ES fallback draws its HUD with this instead.
class HudEsRenderer {
  public:
    HudEsRenderer() = default;
    HudEsRenderer(const HudEsRenderer&) = delete;
    HudEsRenderer& operator=(const HudEsRenderer&) = delete;
    ~HudEsRenderer();

    // Needs the current ImGui context with its fonts added and a current GL ES context.
    bool Init(std::string& error);
    void Render(const ImDrawData& data);

  private:
    bool MakeProgram(std::string& error);
    void MakeFontTexture();

    unsigned m_program = 0, m_vertexArray = 0, m_vertices = 0, m_indices = 0, m_font = 0;
    int m_textureUniform = -1, m_projectionUniform = -1;
};

} // namespace kerbside
