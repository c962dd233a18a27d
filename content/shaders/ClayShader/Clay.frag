// The clay look: the picture wobbles gently, breaks into round dots of clay whose size follows
// the brightness, and the gaps between the dots show a background tile of the "ClayShader" atlas
// (a quarter of the atlas each way, tiled three times across the screen).
uniform float _TimeX;       // seconds, starts over past 100
uniform float _Distortion;  // strength of the wobble
uniform float _DotSize;     // dot size in screen pixels / 8
uniform float _BackGroundX; // the tile's corner in the atlas
uniform float _BackGroundY;
uniform float _Inverse;     // 1: the colours are turned to their negative
uniform sampler2D _MainTex2;

void main() {
    vec2 wobble = vec2(sin(uv.y * 12.0 + _TimeX * 2.0), cos(uv.x * 10.0 + _TimeX * 1.7));
    vec2 at = uv + wobble * _Distortion * 0.01;

    vec2 size = vec2(textureSize(_MainTex, 0));
    float cell = max(_DotSize, 0.05) * 8.0;
    vec2 pixel = at * size;
    vec2 centre = (floor(pixel / cell) + 0.5) * cell;
    vec4 colour = texture(_MainTex, centre / size);

    float light = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    float radius = cell * 0.5 * (0.55 + 0.45 * light);
    float inside = 1.0 - smoothstep(radius - 1.0, radius + 1.0, length(pixel - centre));

    vec2 tileUv = vec2(_BackGroundX, _BackGroundY) + fract(uv * 3.0) * 0.25;
    vec3 ground = texture(_MainTex2, tileUv).rgb;
    vec3 clay = mix(ground * 0.6, colour.rgb, inside);
    if (_Inverse > 0.5) clay = vec3(1.0) - clay;
    fragColor = vec4(clay, 1.0);
}
