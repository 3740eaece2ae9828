#pragma once

namespace kerbside {

// The depth picture of the world as the sun sees it, sampled with depth comparison (and the
// hardware's 2×2 filtering) by the world shader. Needs the GL context current.
class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // (Re)allocates for a new size; false if the GL cannot make it.
    bool Resize(int size);
    // Binds the map as the target and clears it to "nothing casts".
    void BeginDrawing() const;
    void BindTexture(int unit) const;
    int size() const { return m_size; }
    bool ready() const { return m_framebuffer != 0; }

  private:
    void Release();

    unsigned m_framebuffer = 0, m_depth = 0;
    int m_size = 0;
};

} // namespace kerbside
