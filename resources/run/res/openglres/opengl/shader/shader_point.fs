#version 330 core
// The points in their own colours.
in vec3 vertexColour;
out vec4 fragmentColour;

void main()
{
    fragmentColour = vec4(vertexColour, 1.0);
}
