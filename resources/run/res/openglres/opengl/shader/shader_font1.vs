#version 330 core
// Label quads: a position and a texture coordinate per vertex.
layout (location = 0) in vec3 position;
layout (location = 1) in vec2 textureCoordinate;

uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;

out vec2 labelCoordinate;

void main()
{
    gl_Position = projection * view * model * vec4(position, 1.0);
    labelCoordinate = textureCoordinate;
}
