// pinwheel's effect file: every 3-D drawing of the game goes through it.
//
// Format. Lines before the first section header are this comment. A line
// "[common]" starts GLSL shared by every shader; "[technique NAME]" starts a
// technique; "[pass N vertex]" and "[pass N fragment]" hold the GLSL 3.30
// shaders of pass N (numbered from 0) of the technique above; "[pass N states]"
// lists render states the pass sets, one "NAME VALUE" a line (ZENABLE,
// ZWRITEENABLE, ALPHABLENDENABLE, SRCBLEND, DESTBLEND, CULLMODE,
// CLIPPLANEENABLE: TRUE when the vertex shader writes gl_ClipDistance[0]
// and FALSE for one that does not), which the
// effect puts back at End. Each shader gets "#version 330 core" and
// d3d_position() (Direct3D clip position to GL) before the common part, and
// each fragment shader d3d_pixel_position() (the pixel's centre counted from
// the target's top left corner, as Direct3D counts it; use it, not
// gl_FragCoord, whose rows run the other way in the window).
//
// Parameters are the uniforms of type float, vec2, vec3, vec4 and mat4, set by
// name from the game. The device feeds d3d_material_diffuse (the diffuse
// colour of the current material), d3d_fog_enable (the FOGENABLE state) and
// d3d_target_size (the viewport in pixels). The texture of sampler stage 0 is
// texture_0; vertex inputs are in_position, in_texcoord and in_color, and
// in_texcoord1 … in_texcoord7 for higher texture coordinates (the instanced
// passes read a copy's own data from them).
// Matrices are Direct3D's row-vector ones: "matrix * vector" in GLSL applies them.

[common]
uniform mat4 WorldViewProjection;
uniform vec4 object_color = vec4(1.0);
uniform vec4 add_color = vec4(0.0);
uniform vec4 ambient_color = vec4(1.0);
uniform float brightness = 0.0;
uniform float lens_ratio = 0.0;
uniform vec4 d3d_material_diffuse;
uniform bool d3d_fog_enable;
uniform sampler2D texture_0;

// Distant geometry fades into the sky's colour.
const vec3 fog_color = vec3(1.0, 0.8, 1.0);
const float fog_start = 150.0;
const float fog_end = 500.0;

// Brightness 0 is the picture as it is; positive values fade toward white,
// negative ones toward black.
vec3 apply_brightness(vec3 color) {
    if (brightness >= 0.0) return mix(color, vec3(1.0), min(brightness, 1.0));
    return mix(color, vec3(0.0), min(-brightness, 1.0));
}

// A model's pixel: its texture and colours (already multiplied) in the
// stage's light, plus the added colour, then fog by its distance and the
// brightness. Every pass that draws models shades them so.
vec3 shade(vec3 color, float distance) {
    color = color * ambient_color.rgb + add_color.rgb;
    if (d3d_fog_enable) {
        float fog = clamp((distance - fog_start) / (fog_end - fog_start), 0.0, 1.0);
        color = mix(color, fog_color, fog);
    }
    return apply_brightness(color);
}

// The lens passes look up the picture of the frame with clamping to its edge:
// lookups stop half a texel inside it, since with linear filtering a lookup
// right at 0 or 1 would blend in the opposite edge of the picture.
vec4 texture_clamped(vec2 uv) {
    vec2 half_texel = 0.5 / vec2(textureSize(texture_0, 0));
    return texture(texture_0, clamp(uv, half_texel, 1.0 - half_texel));
}

[technique technique_0]

[pass 0 states]
ALPHABLENDENABLE TRUE
SRCBLEND SRCALPHA
DESTBLEND INVSRCALPHA

[pass 0 vertex]
in vec3 in_position;
in vec3 in_texcoord;
out vec2 texcoord;
out float distance;
void main() {
    vec4 position = WorldViewProjection * vec4(in_position, 1.0);
    texcoord = in_texcoord.xy;
    distance = position.w;
    gl_Position = d3d_position(position);
}

[pass 0 fragment]
in vec2 texcoord;
in float distance;
out vec4 fragment;
void main() {
    vec4 color = texture(texture_0, texcoord) * d3d_material_diffuse * object_color;
    if (color.a <= 0.0) discard;
    fragment = vec4(shade(color.rgb, distance), color.a);
}

[pass 1 states]
ZENABLE FALSE
ZWRITEENABLE FALSE
CULLMODE NONE
ALPHABLENDENABLE FALSE

[pass 1 vertex]
// The full-screen rectangle: corners −1 … 1 cover the target whatever the matrix.
in vec3 in_position;
in vec3 in_texcoord;
out vec2 texcoord;
void main() {
    texcoord = in_texcoord.xy;
    gl_Position = d3d_position(vec4(in_position.xy, 0.0, 1.0));
}

[pass 1 fragment]
// Fish-eye: the middle swells, more as lens_ratio grows.
in vec2 texcoord;
out vec4 fragment;
void main() {
    vec2 p = texcoord * 2.0 - 1.0;
    float strength = 0.35 + 0.65 * clamp(lens_ratio, 0.0, 1.0);
    float r2 = dot(p, p);
    vec2 source = p * mix(1.0, 0.45 + 0.55 * r2, strength);
    fragment = vec4(apply_brightness(texture_clamped(source * 0.5 + 0.5).rgb), 1.0);
}

[pass 2 states]
ZENABLE FALSE
ZWRITEENABLE FALSE
CULLMODE NONE
ALPHABLENDENABLE FALSE

[pass 2 vertex]
in vec3 in_position;
in vec3 in_texcoord;
out vec2 texcoord;
void main() {
    texcoord = in_texcoord.xy;
    gl_Position = d3d_position(vec4(in_position.xy, 0.0, 1.0));
}

[pass 2 fragment]
// "Crazy": the picture waves and its colours drift apart.
in vec2 texcoord;
out vec4 fragment;
void main() {
    float ratio = clamp(lens_ratio, 0.0, 1.0);
    float amount = 0.01 + 0.05 * ratio;
    vec2 wave = vec2(sin(texcoord.y * 25.0 + ratio * 12.0), cos(texcoord.x * 25.0 + ratio * 9.0)) * amount;
    vec2 source = texcoord + wave;
    float red = texture_clamped(source + vec2(amount, 0.0)).r;
    vec2 green_blue = texture_clamped(source).gb;
    fragment = vec4(apply_brightness(vec3(red, green_blue)), 1.0);
}

[pass 3 states]
ZENABLE FALSE
ZWRITEENABLE FALSE
ALPHABLENDENABLE TRUE
SRCBLEND SRCALPHA
DESTBLEND INVSRCALPHA

[pass 3 vertex]
in vec3 in_position;
in vec3 in_texcoord;
out vec2 texcoord;
void main() {
    texcoord = in_texcoord.xy;
    gl_Position = d3d_position(WorldViewProjection * vec4(in_position, 1.0));
}

[pass 3 fragment]
// The aim marker, see-through by object_color's alpha.
in vec2 texcoord;
out vec4 fragment;
void main() {
    vec4 color = texture(texture_0, texcoord) * d3d_material_diffuse;
    fragment = vec4(color.rgb * object_color.rgb, color.a * object_color.a);
}

// The city the fast way, many pieces a draw: opaque pieces first, nearest
// first, so that the depth test skips the pixels they hide (pass 0); then the
// sky and the ground, only where nothing covers them (pass 1); then what must
// be blended (pass 2). The colours and parameters are technique_0's.

[technique technique_city]

[pass 0 states]
// The game leaves out pieces that these faces hide, reckoning with back
// faces culled as here, and cuts away what lies below a height it found hidden.
ALPHABLENDENABLE FALSE
CULLMODE CCW
CLIPPLANEENABLE TRUE

[pass 0 vertex]
// Instances of a city piece's subset: each brings the rows of its
// WorldViewProjection (texture coordinates 1 to 4), its colour (5) and the
// height in the model below which nearer pieces hide it (6, x): what lies
// below is cut away before it is rasterised.
in vec3 in_position;
in vec3 in_texcoord;
in vec4 in_texcoord1;
in vec4 in_texcoord2;
in vec4 in_texcoord3;
in vec4 in_texcoord4;
in vec4 in_texcoord5;
in vec4 in_texcoord6;
out vec2 texcoord;
out float distance;
flat out vec4 piece_color;
void main() {
    mat4 world_view_projection = mat4(in_texcoord1, in_texcoord2, in_texcoord3, in_texcoord4);
    vec4 position = world_view_projection * vec4(in_position, 1.0);
    texcoord = in_texcoord.xy;
    distance = position.w;
    piece_color = in_texcoord5;
    gl_Position = d3d_position(position);
    gl_ClipDistance[0] = in_position.y - in_texcoord6.x;
}

[pass 0 fragment]
// Opaque pieces: no blending and no discard, so that hidden pixels are
// rejected before they are shaded.
in vec2 texcoord;
in float distance;
flat in vec4 piece_color;
out vec4 fragment;
void main() {
    vec4 color = texture(texture_0, texcoord) * d3d_material_diffuse * piece_color;
    fragment = vec4(shade(color.rgb, distance), color.a);
}

[pass 1 states]
ALPHABLENDENABLE TRUE
SRCBLEND SRCALPHA
DESTBLEND INVSRCALPHA
CLIPPLANEENABLE FALSE

[pass 1 vertex]
// The sky and the ground as technique_0's pass 0 draws them, but on the far plane: they
// show only where the city left the depth buffer clear.
in vec3 in_position;
in vec3 in_texcoord;
out vec2 texcoord;
out float distance;
void main() {
    vec4 position = WorldViewProjection * vec4(in_position, 1.0);
    texcoord = in_texcoord.xy;
    distance = position.w;
    position.z = position.w;
    gl_Position = d3d_position(position);
}

[pass 1 fragment]
// No discard: blending leaves a see-through pixel as it was, and the sky
// and the ground write no depth.
in vec2 texcoord;
in float distance;
out vec4 fragment;
void main() {
    vec4 color = texture(texture_0, texcoord) * d3d_material_diffuse * object_color;
    fragment = vec4(shade(color.rgb, distance), color.a);
}

[pass 2 states]
ALPHABLENDENABLE TRUE
SRCBLEND SRCALPHA
DESTBLEND INVSRCALPHA
CLIPPLANEENABLE FALSE

[pass 2 vertex]
// Instances as in pass 0, whole.
in vec3 in_position;
in vec3 in_texcoord;
in vec4 in_texcoord1;
in vec4 in_texcoord2;
in vec4 in_texcoord3;
in vec4 in_texcoord4;
in vec4 in_texcoord5;
out vec2 texcoord;
out float distance;
flat out vec4 piece_color;
void main() {
    mat4 world_view_projection = mat4(in_texcoord1, in_texcoord2, in_texcoord3, in_texcoord4);
    vec4 position = world_view_projection * vec4(in_position, 1.0);
    texcoord = in_texcoord.xy;
    distance = position.w;
    piece_color = in_texcoord5;
    gl_Position = d3d_position(position);
}

[pass 2 fragment]
// Pieces in a fade, see-through subsets and shadows: blended as technique_0's
// pass 0 blends them.
in vec2 texcoord;
in float distance;
flat in vec4 piece_color;
out vec4 fragment;
void main() {
    vec4 color = texture(texture_0, texcoord) * d3d_material_diffuse * piece_color;
    if (color.a <= 0.0) discard;
    fragment = vec4(shade(color.rgb, distance), color.a);
}

// The ghost of the best run, see-through by a screen door: a share of its
// pixels (object_color's alpha) drawn whole in an ordered pattern, the rest
// left as they are. No blending and no depth written, so that what the city
// hides is rejected before it is shaded and nothing drawn after is hidden.

[technique technique_ghost]

[pass 0 states]
ALPHABLENDENABLE FALSE
ZWRITEENABLE FALSE

[pass 0 vertex]
in vec3 in_position;
in vec3 in_texcoord;
out vec2 texcoord;
out float distance;
void main() {
    vec4 position = WorldViewProjection * vec4(in_position, 1.0);
    texcoord = in_texcoord.xy;
    distance = position.w;
    gl_Position = d3d_position(position);
}

[pass 0 fragment]
in vec2 texcoord;
in float distance;
out vec4 fragment;
// The 4 × 4 ordered-dither thresholds: any share of the pixels is spread evenly.
const float thresholds[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                                       3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
void main() {
    ivec2 cell = ivec2(d3d_pixel_position()) & 3;
    if (object_color.a * 16.0 <= thresholds[cell.y * 4 + cell.x]) discard;
    vec4 color = texture(texture_0, texcoord) * d3d_material_diffuse * vec4(object_color.rgb, 1.0);
    fragment = vec4(shade(color.rgb, distance), 1.0);
}
