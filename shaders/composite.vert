#version 330 core
// One corner of a placed picture, drawn as a strip of four vertices without a buffer.

uniform vec4 uArea;      // What the crops leave: origin and size, in fractions of the texture.
uniform mat3 uPlacement; // From those fractions to clip space.

out vec2 vTexCoord;

void main()
{
    vTexCoord = uArea.xy + uArea.zw * vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4((uPlacement * vec3(vTexCoord, 1.0)).xy, 0.0, 1.0);
}
