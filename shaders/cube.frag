#version 330 core
// Two faces of a cube that turns to the left, found by following each pixel's ray. Lengths are in half widths of a
// face; the two-component vectors lie in the horizontal plane, across and away from the eye.

uniform sampler2D uFrom;
uniform sampler2D uTo;
uniform float uProgress;
uniform float uPullBack; // How far the cube has drawn back when it is half way round.

in vec2 vTexCoord;
out vec4 FragColor;

const float kPi = 3.14159265;
const float kEyeDistance = 3.0;
const float kDarkestShade = 0.35;

vec3 face(sampler2D picture, vec2 normal, vec2 centre, vec2 screen)
{
    vec2 ray = vec2(screen.x, kEyeDistance);
    float height = 1.0 + dot(centre, normal); // Negative while the face looks at the eye.
    float reach = height / min(dot(ray, normal), -0.0001);
    vec2 point = vec2(dot(reach * ray - centre, vec2(-normal.y, normal.x)), reach * screen.y);

    // The share of the pixel that the face covers, which smooths its slanted edges.
    vec2 inside = clamp((1.0 - abs(point)) / max(fwidth(point), 0.00001) + 0.5, 0.0, 1.0);
    float coverage = height < 0.0 && max(abs(point.x), abs(point.y)) < 1.1 ? inside.x * inside.y : 0.0;
    return texture(picture, point * 0.5 + 0.5).rgb * coverage * mix(kDarkestShade, 1.0, -normal.y);
}

void main()
{
    float sine = sin(uProgress * kPi / 2.0);
    float cosine = cos(uProgress * kPi / 2.0);
    // Far enough for the leading edge to stay behind the screen.
    vec2 centre = vec2(0.0, kEyeDistance + sine + cosine + uPullBack * 2.0 * sine * cosine);
    vec2 screen = vTexCoord * 2.0 - 1.0;

    FragColor = vec4(face(uFrom, vec2(-sine, -cosine), centre, screen) + face(uTo, vec2(cosine, -sine), centre, screen),
                     1.0);
}
