#version 120
uniform vec4 tint;
uniform float materialId;

void main() {
    gl_FragColor = tint + vec4(materialId);
}
