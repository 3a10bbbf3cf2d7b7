#version 330 core
// One corner of a full-frame pass, for transitions and effects: a strip of four vertices without a buffer.

out vec2 vTexCoord;

void main()
{
    vTexCoord = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(vTexCoord * 2.0 - 1.0, 0.0, 1.0);
}
