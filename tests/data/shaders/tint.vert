#version 120
uniform mat4 placement;

void main() {
    gl_Position = placement * gl_Vertex;
}
