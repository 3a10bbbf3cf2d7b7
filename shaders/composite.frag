#version 330 core
// A picture that is opaque or lands on whole pixels. The result is premultiplied.

uniform sampler2D uTexture;
uniform float uOpacity;
uniform float uLeastAlpha; // 1 when blending is off and the picture stands on black.

in vec2 vTexCoord;
out vec4 FragColor;

void main()
{
    vec4 color = texture(uTexture, vTexCoord);
    float alpha = color.a * uOpacity;
    FragColor = vec4(color.rgb * alpha, max(alpha, uLeastAlpha));
}
