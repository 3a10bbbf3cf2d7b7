#version 330 core
// The new picture comes up to full strength before the old one goes down, and the brighter of the two shows.

uniform sampler2D uFrom;
uniform sampler2D uTo;
uniform float uProgress;

out vec4 FragColor;

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec3 leaving = texelFetch(uFrom, pixel, 0).rgb * min(2.0 - 2.0 * uProgress, 1.0);
    vec3 arriving = texelFetch(uTo, pixel, 0).rgb * min(2.0 * uProgress, 1.0);
    FragColor = vec4(max(leaving, arriving), 1.0);
}
