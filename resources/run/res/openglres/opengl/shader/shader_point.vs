#version 330 core
// The points: a position and a colour per vertex.
layout (location = 0) in vec3 position;
layout (location = 1) in vec3 colour;

uniform mat4 projection;
uniform mat4 view;
uniform mat4 model;

out vec3 vertexColour;

void main()
{
    gl_Position = projection * view * model * vec4(position, 1.0);
    vertexColour = colour;
}
