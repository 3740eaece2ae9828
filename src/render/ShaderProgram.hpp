#pragma once

#include <string>

namespace kerbside {

// A linked GL program. Shader bodies are written in the subset shared by GLSL 3.30 core and
// GLSL ES 3.00; the version line (and the precision an ES fragment shader needs) is put in front
// according to the context, so the same renderer runs on desktops and phones.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Build(const char* vertexBody, const char* fragmentBody, bool openGlEs, std::string& error);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned id() const { return m_program; }

    static const char* VersionHeader(bool openGlEs);

  private:
    unsigned m_program = 0;
};

} // namespace kerbside
