#include "render/opengl/glshadowreceiver.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/logger.h"
#include "math/mat4.h"
#include "render/opengl/glshadowmap.h"
#include "render/shadowcascades.h"

namespace zelvanor {
namespace render {
namespace {

// Put after the version line and the cascade count.
const char* const kVertexShader = R"(
uniform int sunLight;
uniform bool lit;
varying vec4 vertexColour;
varying vec2 texturePlace;

void main() {
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    gl_Position = ftransform();
    gl_ClipVertex = eye;
    texturePlace = (gl_TextureMatrix[0] * gl_MultiTexCoord0).st;
    if (!lit) {
        vertexColour = gl_Color;
        return;
    }
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec4 place = gl_LightSource[sunLight].position;
    vec3 towardsSun = normalize(place.xyz - eye.xyz * place.w);
    // The renderer gives its lights a diffuse colour only (their specular colour stays black),
    // so there is no highlight to add.
    float facing = max(dot(normal, towardsSun), 0.0);
    vertexColour = vec4(facing * gl_FrontLightProduct[sunLight].diffuse.rgb, 0.0);
}
)";

const char* const kFragmentShader = R"(
uniform sampler2D baseMap;
uniform sampler2DShadow shadowMap;
uniform int sunLight;
uniform bool lit;
uniform bool textured;
uniform int fogMode;
uniform mat4 windowToEye;
uniform mat4 eyeToShadow[CASCADES];
uniform float cascadeEnds[CASCADES];
uniform float fadeStart;
// Lit: the sun's share; unlit: the whole colour.
varying vec4 vertexColour;
varying vec2 texturePlace;

// Cascades are balls round the eye: the smallest one holding the point draws its shadow.
float sunVisibility(vec3 eyePlace) {
    float range = length(eyePlace);
    float reach = cascadeEnds[CASCADES - 1];
    if (range >= reach) return 1.0;
    mat4 toShadow = eyeToShadow[CASCADES - 1];
    for (int i = CASCADES - 2; i >= 0; --i) {
        if (range < cascadeEnds[i]) toShadow = eyeToShadow[i];
    }
    vec3 at = (toShadow * vec4(eyePlace, 1.0)).xyz;
    float seen = shadow2D(shadowMap, at).r;
    return mix(seen, 1.0, clamp((range - fadeStart) / (reach - fadeStart), 0.0, 1.0));
}

// On a software driver every value handed from vertex to fragment costs the main thread set-up
// work per triangle, so only what differs between vertices is handed over: the place in eye
// space comes from the fragment's window position, and the lit colour's other terms are the
// material's and the same everywhere.
void main() {
    vec4 eye = windowToEye * vec4(gl_FragCoord.xyz, 1.0);
    vec3 eyePlace = eye.xyz / eye.w;
    vec4 colour = vertexColour;
    if (lit) {
        colour = gl_FrontLightModelProduct.sceneColor + gl_FrontLightProduct[sunLight].ambient +
                 vertexColour * sunVisibility(eyePlace);
        colour.a = gl_FrontMaterial.diffuse.a;
    }
    colour = clamp(colour, 0.0, 1.0);
    if (textured) colour *= texture2D(baseMap, texturePlace);
    if (fogMode != 0) {
        float amount = gl_Fog.density * abs(eyePlace.z);
        float kept = fogMode == 1 ? exp(-amount) : exp(-amount * amount);
        colour.rgb = mix(gl_Fog.color.rgb, colour.rgb, clamp(kept, 0.0, 1.0));
    }
    gl_FragColor = colour;
}
)";

GLuint compile(GLenum kind, const char* body) {
    const std::string header =
        "#version 120\n#define CASCADES " + std::to_string(ShadowCascades::kCount) + "\n";
    const char* parts[] = {header.c_str(), body};
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    ZV_LOG(LOG_WARN, "Sun shadow shader refused: %s", log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// The program is only made while drawing, and the renderer's owners make its context current
// before they let it go.
ShadowReceiver::~ShadowReceiver() {
    if (program != 0) glDeleteProgram(program);
}

bool ShadowReceiver::build() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
    }
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    if (program != 0) glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        if (program != 0) glDeleteProgram(program);
        program = 0;
        ZV_LOG(LOG_WARN, "No sun shadow shader: the view is drawn without sun shadows");
        return false;
    }
    windowToEye = glGetUniformLocation(program, "windowToEye");
    eyeToShadow = glGetUniformLocation(program, "eyeToShadow");
    cascadeEnds = glGetUniformLocation(program, "cascadeEnds");
    fadeStart = glGetUniformLocation(program, "fadeStart");
    sunLight = glGetUniformLocation(program, "sunLight");
    textured = glGetUniformLocation(program, "textured");
    lit = glGetUniformLocation(program, "lit");
    fogMode = glGetUniformLocation(program, "fogMode");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "baseMap"), 0);
    glUniform1i(glGetUniformLocation(program, "shadowMap"), ShadowMap::kUnit);
    glUseProgram(0);
    return true;
}

bool ShadowReceiver::start(const ShadowCascades& cascades, int light) {
    if (failed) return false;
    if (program == 0 && !build()) {
        failed = true;
        return false;
    }
    math::Mat4 view;
    glGetFloatv(GL_MODELVIEW_MATRIX, view.data());
    math::Mat4 projection;
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const math::Mat4 fromWindow = render::windowToEye(projection, viewport);
    GLfloat matrices[ShadowCascades::kCount * 16];
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        const math::Mat4 matrix = eyeToShadowTexture(cascades, i, view);
        std::copy(matrix.data(), matrix.data() + 16, matrices + i * 16);
    }
    glUseProgram(program);
    glUniformMatrix4fv(windowToEye, 1, GL_FALSE, fromWindow.data());
    glUniformMatrix4fv(eyeToShadow, ShadowCascades::kCount, GL_FALSE, matrices);
    glUniform1fv(cascadeEnds, ShadowCascades::kCount, cascades.ends.data());
    glUniform1f(fadeStart, cascades.fadeStart);
    glUniform1i(sunLight, light);
    return true;
}

void ShadowReceiver::setMaterial(bool withTexture, bool withLight, Fog fog) {
    glUniform1i(textured, withTexture);
    glUniform1i(lit, withLight);
    glUniform1i(fogMode, fog);
}

void ShadowReceiver::stop() {
    glUseProgram(0);
}

}  // namespace render
}  // namespace zelvanor
