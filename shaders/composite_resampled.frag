#version 330 core
// A picture with transparency that is scaled or turned. The sampler's own filter would mix in the colour of
// transparent pixels and draw a dark or green fringe, so the four neighbours are premultiplied first.

uniform sampler2D uTexture;
uniform float uOpacity;
uniform float uLeastAlpha; // 1 when blending is off and the picture stands on black.

in vec2 vTexCoord;
out vec4 FragColor;

vec4 premultiplied(int x, int y)
{
    vec4 color = texelFetch(uTexture, ivec2(x, y), 0);
    return vec4(color.rgb * color.a, color.a);
}

void main()
{
    ivec2 last = textureSize(uTexture, 0) - 1;
    vec2 position = clamp(vTexCoord * vec2(last + 1) - 0.5, vec2(0.0), vec2(last));
    ivec2 low = ivec2(position);
    ivec2 high = min(low + 1, last);
    vec2 weight = position - vec2(low);

    vec4 color = uOpacity * mix(mix(premultiplied(low.x, low.y), premultiplied(high.x, low.y), weight.x),
                                mix(premultiplied(low.x, high.y), premultiplied(high.x, high.y), weight.x), weight.y);
    FragColor = vec4(color.rgb, max(color.a, uLeastAlpha));
}
