/*
 * Builds GLSL programs that light a surface per vertex and scale one light's share per fragment by
 * what the shadow map lets through. build puts a header of defines before two fixed shader bodies,
 * compiles and links them, then has findUniforms store the uniform locations and set the texture
 * units. setLookup hands over the cascades' transforms and needs a build that succeeded; it must
 * run again whenever the view or the cascades change. Both leave the program in use.
 */
#include "render/opengl/glshadowprogram.h"

#include <array>
#include <string>

#include "engine/logger.h"
#include "render/opengl/glshadowmap.h"

namespace zelvanor {
namespace render {
namespace {

// Put after the version line and the defines of the material state.
const char* const kVertexShader = R"(
uniform mat4 eyeToSun;
varying vec3 sunShare;
varying vec3 sunPlace;
#ifdef TEXTURED
varying vec2 texturePlace;
#endif

void main() {
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    gl_Position = ftransform();
    gl_ClipVertex = eye;
    sunPlace = (eyeToSun * eye).xyz;
#ifdef TEXTURED
    texturePlace = (gl_TextureMatrix[0] * gl_MultiTexCoord0).st;
#endif
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec4 place = gl_LightSource[SUN].position;
    vec3 towardsSun = normalize(place.xyz - eye.xyz * place.w);
    // The renderer gives its lights a diffuse colour only (their specular colour stays black),
    // so there is no highlight to add.
    sunShare = max(dot(normal, towardsSun), 0.0) * gl_FrontLightProduct[SUN].diffuse.rgb;
}
)";

// The loop runs from the larger cascades to the smaller, so the last match is the smallest. With
// three cascades and squared ends of 100, 400 and 900, a squared range of 50 matches i = 1 and
// then i = 0, and takes cascade 0; 250 matches only i = 1; 500 matches neither and keeps cascade
// 2. The last end is never compared: beyond it the fade term, clamped to 1, has to hide the
// shadow. gl_FragCoord.w holds 1 / w, so the fog divides by it to get w.
const char* const kFragmentShader = R"(
uniform sampler2DShadow shadowMap;
uniform vec3 cascadeScale[CASCADES];
uniform vec3 cascadeOffset[CASCADES];
uniform float cascadeEndsSquared[CASCADES];
uniform vec2 fade;
varying vec3 sunShare;
varying vec3 sunPlace;
#ifdef TEXTURED
uniform sampler2D baseMap;
varying vec2 texturePlace;
#endif

// Cascades are balls round the eye: the smallest one holding the point draws its shadow, which
// fades out towards the last one's end. Distances are compared squared.
float sunVisibility() {
    float range = dot(sunPlace, sunPlace);
    vec3 scale = cascadeScale[CASCADES - 1];
    vec3 offset = cascadeOffset[CASCADES - 1];
    for (int i = CASCADES - 2; i >= 0; --i) {
        if (range < cascadeEndsSquared[i]) {
            scale = cascadeScale[i];
            offset = cascadeOffset[i];
        }
    }
    float seen = shadow2D(shadowMap, sunPlace * scale + offset).r;
    return mix(seen, 1.0, clamp(range * fade.x + fade.y, 0.0, 1.0));
}

// On a software driver every value handed from vertex to fragment costs the main thread set-up
// work per triangle, so only what differs between vertices is handed over: the lit colour's
// other terms are the material's.
void main() {
    vec4 colour = gl_FrontLightModelProduct.sceneColor + gl_FrontLightProduct[SUN].ambient;
    colour.rgb += sunShare * sunVisibility();
    colour.a = gl_FrontMaterial.diffuse.a;
    colour = clamp(colour, 0.0, 1.0);
#ifdef TEXTURED
    colour *= texture2D(baseMap, texturePlace);
#endif
#if FOG != 0
    // The depth along the view, as the fixed pipeline's fog takes it: w of a perspective view.
    float amount = gl_Fog.density / gl_FragCoord.w;
#if FOG == 1
    float kept = exp(-amount);
#else
    float kept = exp(-amount * amount);
#endif
    colour.rgb = mix(gl_Fog.color.rgb, colour.rgb, clamp(kept, 0.0, 1.0));
#endif
    gl_FragColor = colour;
}
)";

// The version directive has to come before any other code, hence its place at the front. Light 2
// with a texture and exponential fog gives SUN 2, FOG 1 and TEXTURED. SUN thus becomes a constant
// index into the gl_ light arrays, so another light needs another program.
std::string defines(int sunLight, bool textured, ShadowProgram::Fog fog) {
    std::string text = "#version 120\n#define CASCADES " + std::to_string(ShadowCascades::kCount) +
                       "\n#define SUN " + std::to_string(sunLight) + "\n#define FOG " +
                       std::to_string(fog) + "\n";
    if (textured) text += "#define TEXTURED\n";
    return text;
}

// GL joins header and body into one source. Returns a shader the caller must delete, or 0 after
// logging the refusal and deleting the shader here. The log is cut to 1023 characters and its
// terminating zero.
GLuint compile(GLenum kind, const std::string& header, const char* body) {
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

// Packs the vectors as glUniform3fv reads them, three floats each without gaps, whatever the
// layout of Vec3. The y of vector 1, for instance, lands in floats[4].
std::array<GLfloat, 3 * ShadowCascades::kCount> flattened(
    const std::array<math::Vec3, ShadowCascades::kCount>& vectors) {
    std::array<GLfloat, 3 * ShadowCascades::kCount> floats{};
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        floats[3 * i] = vectors[i].x;
        floats[3 * i + 1] = vectors[i].y;
        floats[3 * i + 2] = vectors[i].z;
    }
    return floats;
}

// Returns 0 when linking fails, with the program already deleted. The shaders remain the caller's
// in both cases.
GLuint link(GLuint vertex, GLuint fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;
    glDeleteProgram(program);
    return 0;
}

}  // namespace

// The program is only made while drawing, and the renderer's owners make its context current
// before they let it go.
ShadowProgram::~ShadowProgram() {
    if (program != 0) glDeleteProgram(program);
}

bool ShadowProgram::build(int sunLight, bool textured, Fog fog) {
    const std::string header = defines(sunLight, textured, fog);
    const GLuint vertex = compile(GL_VERTEX_SHADER, header, kVertexShader);
    // Compiled even if the vertex shader was refused, so that one attempt logs the complaints
    // about both.
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, header, kFragmentShader);
    if (vertex != 0 && fragment != 0) program = link(vertex, fragment);
    // The linked program no longer needs the shader names. GL only marks attached shaders for
    // deletion and drops them with the program, so the destructor has just the program to delete.
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    if (program == 0) return false;
    findUniforms();
    return true;
}

// A uniform the program does not use has location -1, and GL ignores values set there. That is why
// the untextured program, which has no baseMap, needs no case of its own.
void ShadowProgram::findUniforms() {
    eyeToSun = glGetUniformLocation(program, "eyeToSun");
    cascadeScale = glGetUniformLocation(program, "cascadeScale");
    cascadeOffset = glGetUniformLocation(program, "cascadeOffset");
    cascadeEndsSquared = glGetUniformLocation(program, "cascadeEndsSquared");
    fade = glGetUniformLocation(program, "fade");
    // glUniform calls act on the program in use, so it has to be selected first. The sampler units
    // are stored in the program and need setting only once. Left alone, both samplers would read
    // unit 0, which GL forbids for samplers of different types.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "baseMap"), 0);
    glUniform1i(glGetUniformLocation(program, "shadowMap"), ShadowMap::kUnit);
}

void ShadowProgram::setLookup(const ShadowLookup& lookup) {
    using Floats = std::array<GLfloat, 3 * ShadowCascades::kCount>;
    const Floats scales = flattened(lookup.scale);
    const Floats offsets = flattened(lookup.offset);
    glUseProgram(program);
    glUniformMatrix4fv(eyeToSun, 1, GL_FALSE, lookup.eyeToSun.data());
    // An array's name gives the location of its first element, and the count fills the elements
    // after it.
    glUniform3fv(cascadeScale, ShadowCascades::kCount, scales.data());
    glUniform3fv(cascadeOffset, ShadowCascades::kCount, offsets.data());
    glUniform1fv(cascadeEndsSquared, ShadowCascades::kCount, lookup.endsSquared.data());
    glUniform2f(fade, lookup.fadeScale, lookup.fadeOffset);
}

}  // namespace render
}  // namespace zelvanor
