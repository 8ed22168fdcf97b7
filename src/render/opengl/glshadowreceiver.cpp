#include "render/opengl/glshadowreceiver.h"

#include <algorithm>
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
varying vec4 steadyColour;
varying vec4 sunColour;
varying vec3 eyePlace;

void main() {
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    gl_Position = ftransform();
    gl_ClipVertex = eye;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    eyePlace = eye.xyz;
    sunColour = vec4(0.0);
    if (!lit) {
        steadyColour = gl_Color;
        return;
    }
    steadyColour = gl_FrontLightModelProduct.sceneColor + gl_FrontLightProduct[sunLight].ambient;
    steadyColour.a = gl_FrontMaterial.diffuse.a;
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec4 place = gl_LightSource[sunLight].position;
    vec3 towardsSun = normalize(place.xyz - eye.xyz * place.w);
    float facing = max(dot(normal, towardsSun), 0.0);
    sunColour.rgb = facing * gl_FrontLightProduct[sunLight].diffuse.rgb;
    if (facing > 0.0) {
        vec3 halfway = normalize(towardsSun + vec3(0.0, 0.0, 1.0));
        sunColour.rgb += pow(max(dot(normal, halfway), 0.0), gl_FrontMaterial.shininess) *
                         gl_FrontLightProduct[sunLight].specular.rgb;
    }
}
)";

const char* const kFragmentShader = R"(
uniform sampler2D baseMap;
uniform sampler2DShadow shadowMap;
uniform bool textured;
uniform int fogMode;
uniform mat4 eyeToShadow[CASCADES];
uniform float cascadeEnds[CASCADES];
uniform float fadeStart;
varying vec4 steadyColour;
varying vec4 sunColour;
varying vec3 eyePlace;

// Cascades are balls round the eye: the smallest one holding the point draws its shadow. The
// lookup place is worked out here rather than per vertex, because on a software driver every
// value handed from vertex to fragment costs the main thread set-up work per triangle.
float sunVisibility() {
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

void main() {
    vec4 colour = clamp(steadyColour + sunColour * sunVisibility(), 0.0, 1.0);
    if (textured) colour *= texture2D(baseMap, gl_TexCoord[0].st);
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

ShadowReceiver::~ShadowReceiver() {
    if (program != 0 && glGetString(GL_VERSION)) glDeleteProgram(program);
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
    GLfloat matrices[ShadowCascades::kCount * 16];
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        const math::Mat4 matrix = eyeToShadowTexture(cascades, i, view);
        std::copy(matrix.data(), matrix.data() + 16, matrices + i * 16);
    }
    glUseProgram(program);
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
