#version 330 core
// The colour and luma key. SoftwareKeyer takes the same steps: change the two together.

uniform sampler2D uTexture;
uniform bool uEnabled;
uniform int uMode;
uniform bool uInverse;
uniform float uKeyColorR, uKeyColorG, uKeyColorB;
uniform float uTolerance;
uniform float uSmoothness;
uniform bool uChromaKeyFilter;
uniform float uSpillSuppress;
uniform float uEdgeFeather;
uniform int uAaQuality;
uniform float uMaskShrink;
uniform float uKeyBite;
uniform float uLightWrap;
uniform float uLumaLow;
uniform float uLumaHigh;
uniform float uHueShift;
uniform float uSaturation;
uniform float uLightness;

out vec4 FragColor;

const int kColorKey = 0;
const int kLumaKey = 1;

// The weights of BT.709.
const vec3 kLuma = vec3(0.2126, 0.7152, 0.0722);
const vec3 kCb = vec3(-0.1146, -0.3854, 0.5);
const vec3 kCr = vec3(0.5, -0.4542, -0.0458);

const float kLeastSmoothness = 0.001;
const float kShrinkStep = 0.05;
const float kSpillGivenBack = 0.35;

float keyAlpha(vec3 color, vec3 key)
{
    bool luma = uMode == kLumaKey;
    float value = luma ? dot(color, kLuma) : length(vec2(dot(color - key, kCb), dot(color - key, kCr)));
    float low = luma ? uLumaLow : uTolerance;
    float high = luma ? uLumaHigh : uTolerance + max(kLeastSmoothness, uSmoothness);
    return low < high ? smoothstep(low, high, value) : step(low, value);
}

// The mean over the centre alone, a cross of 5 taps, or a square of 9 or 16.
float matte(ivec2 pixel, vec3 centre, vec3 key)
{
    bool crossed = uAaQuality == 1;
    int side = uAaQuality == 3 ? 4 : 3;
    int taps = crossed ? 5 : uAaQuality == 0 && uEdgeFeather <= 0.0 ? 1 : side * side;
    int radius = max(1, int(ceil(uEdgeFeather)));
    ivec2 last = textureSize(uTexture, 0) - 1;

    // Walks the square from its centre, wrapping round; the cross is the square without its corners.
    float own = keyAlpha(centre, key);
    float sum = own;
    ivec2 tap = ivec2(0);
    for (int i = 1; i < taps; ++i) {
        if (crossed) {
            tap = i == 1 ? ivec2(1, 0) : ivec2(-tap.y, tap.x);
        } else {
            tap += ivec2(1, tap.x == 1 ? 1 : 0);
            tap -= side * ivec2(greaterThan(tap, ivec2(1)));
        }
        // The colour of a transparent neighbour means nothing, and would outline a picture that has empty margins.
        vec4 neighbour = texelFetch(uTexture, clamp(pixel + tap * radius, ivec2(0), last), 0);
        sum += mix(own, keyAlpha(neighbour.rgb, key), neighbour.a);
    }

    float bitten = clamp(sum / float(taps) - uKeyBite, 0.0, 1.0);
    return clamp((uInverse ? 1.0 - bitten : bitten) + kShrinkStep * uMaskShrink, 0.0, 1.0);
}

float largest(vec3 color)
{
    return max(color.r, max(color.g, color.b));
}

vec3 withoutSpill(vec3 color, vec3 key)
{
    float strongest = largest(key);
    vec3 dominant = key.g == strongest ? vec3(0, 1, 0) : key.b == strongest ? vec3(0, 0, 1) : vec3(1, 0, 0);
    float amount = uSpillSuppress * max(0.0, dot(color, dominant) - largest(color * (1.0 - dominant)));
    return clamp(color + amount * (kSpillGivenBack - dominant), 0.0, 1.0);
}

// Shifts the hue, saturation and lightness of the HSL model.
vec3 adjusted(vec3 color)
{
    float high = largest(color);
    float low = -largest(-color);
    float range = max(high - low, 1e-9);
    float sector = color.r == high ? (color.g - color.b) / range
                 : color.g == high ? (color.b - color.r) / range + 2.0
                                   : (color.r - color.g) / range + 4.0;

    float hue = sector / 6.0 + uHueShift / 360.0;
    float saturation = clamp((high - low) / max(1.0 - abs(high + low - 1.0), 1e-6) * uSaturation, 0.0, 1.0);
    float lightness = clamp((high + low) / 2.0 + uLightness, 0.0, 1.0);

    vec3 sectors = fract(hue + vec3(1.0, 0.0, -1.0) / 3.0) * 6.0;
    float reach = saturation * min(lightness, 1.0 - lightness);
    return lightness + reach * (2.0 * clamp(min(sectors, 4.0 - sectors), 0.0, 1.0) - 1.0);
}

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 source = texelFetch(uTexture, pixel, 0);
    vec3 key = vec3(uKeyColorR, uKeyColorG, uKeyColorB);
    float alpha = matte(pixel, source.rgb, key);

    vec3 color = source.rgb;
    if (uMode == kColorKey && uChromaKeyFilter && uSpillSuppress > 0.0)
        color = withoutSpill(color, key);

    float edge = 1.0 - 2.0 * abs(alpha - 0.5);
    color = mix(color, key, edge * edge * max(uLightWrap, 0.0));

    if (uHueShift != 0.0 || uSaturation != 1.0 || uLightness != 0.0)
        color = adjusted(color);

    FragColor = uEnabled ? vec4(color, alpha * source.a) : source;
}
