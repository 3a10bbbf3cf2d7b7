#version 330 core
// Lift, gain and gamma, then contrast and brightness, then hue and saturation.

uniform sampler2D uTexture;
uniform float uBrightness;
uniform float uContrast;
uniform float uSaturation;
uniform float uHue;
uniform float uGamma;
uniform float uLiftR, uLiftG, uLiftB;
uniform float uMidGammaR, uMidGammaG, uMidGammaB;
uniform float uGainR, uGainG, uGainB;

in vec2 vTexCoord;
out vec4 FragColor;

const vec3 kLuma = vec3(0.2126, 0.7152, 0.0722);
const vec3 kGreyAxis = vec3(0.57735027);
const float kLeastGamma = 0.01;

vec3 turnedAboutGrey(vec3 color, float angle)
{
    vec3 grey = kGreyAxis * dot(kGreyAxis, color);
    return grey + (color - grey) * cos(angle) + cross(kGreyAxis, color) * sin(angle);
}

void main()
{
    vec4 source = texture(uTexture, vTexCoord);
    vec3 lift = vec3(uLiftR, uLiftG, uLiftB);
    vec3 gain = vec3(uGainR, uGainG, uGainB);
    vec3 gamma = max(uGamma * vec3(uMidGammaR, uMidGammaG, uMidGammaB), kLeastGamma);

    vec3 color = clamp(gain * (source.rgb + lift * (1.0 - source.rgb)), 0.0, 1.0);
    color = pow(color, 1.0 / gamma);
    color = (color - 0.5) * uContrast + 0.5 + uBrightness;
    color = turnedAboutGrey(color, radians(uHue));
    color = mix(vec3(dot(color, kLuma)), color, uSaturation);
    FragColor = vec4(clamp(color, 0.0, 1.0), source.a);
}
