#version 330 core
// The label's text texture; its transparent background stays transparent.
in vec2 labelCoordinate;
out vec4 fragmentColour;

uniform sampler2D label;

void main()
{
    fragmentColour = texture(label, labelCoordinate);
}
