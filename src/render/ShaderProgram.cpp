/*
 * Compiles a vertex and a fragment body, links them and keeps the result for Use and Uniform.
 * Build works on local GL objects and swaps the new program in only once it has linked, so a
 * failed rebuild leaves the earlier program in place. Uniform locations belong to one linked
 * program and must be fetched again after a rebuild.
 */
#include "render/ShaderProgram.hpp"

#include <epoxy/gl.h>

#include <vector>

namespace kerbside {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null and is 0 when there is no log, so one zeroed
    // char is kept to end the string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(shader, false);
        glDeleteShader(shader);
        // GL never gives 0 to a real shader, so it can stand for failure.
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (m_program)
        glDeleteProgram(m_program);
}

const char* ShaderProgram::VersionHeader(bool openGlEs) {
    return openGlEs ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

bool ShaderProgram::Build(const char* vertexBody, const char* fragmentBody, bool openGlEs,
                          std::string& error) {
    std::string header = VersionHeader(openGlEs);
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertexBody, error);
    if (!vs)
        return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (m_program)
        glDeleteProgram(m_program);
    m_program = program;
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(m_program);
}

int ShaderProgram::Uniform(const char* name) const {
    // Gives -1 for a name the linked program does not use; glUniform calls ignore that location.
    return glGetUniformLocation(m_program, name);
}

} // namespace kerbside
