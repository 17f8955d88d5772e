#version 330 core
// The wire grid in one light grey that stands out on the dark background.
out vec4 fragmentColour;

void main()
{
    fragmentColour = vec4(0.6, 0.6, 0.6, 1.0);
}
