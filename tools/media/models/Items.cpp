// The game-play models at world size: goal, shadow, the items, the enemies,
// the ghost, the rocket aim and the scope overlay.
#include <cmath>

#include "Models.h"
#include "Shapes.h"

namespace media {
namespace {

// --- pictures -------------------------------------------------------------

Image shadow_picture() {
    // The disc's v runs from 1 at the rim to 0 at the centre: dark in the
    // middle, fading out toward the rim.
    Image image(16, 64);
    // v is the row centre over 64 rows. t is 1 while v ≤ 0.45 and falls to 0 as v reaches 1, and
    // the smoothstep t²(3 − 2t) softens both ends. Example: row 50 gives v ≈ 0.79, t ≈ 0.38 and
    // alpha ≈ 0.33. The colour stays white, so only alpha varies.
    image.map([](int, int y, const Color&) {
        const float v = (y + 0.5f) / 64.0f;
        const float t = std::clamp((1.0f - v) / 0.55f, 0.0f, 1.0f);
        return Color{1, 1, 1, t * t * (3 - 2 * t)};
    });
    return image;
}

Image goal_pad_picture() {
    // Checks round the pad: u runs round (16 columns), v from rim to centre.
    Image image(256, 64);
    // 16-pixel squares give 16 columns round and 4 rows; an even column + row is red and an odd
    // one white, so (x 20, y 20) gives column 1, row 1 and red. Rows 0–7 return early as a solid
    // orange band over the top half of the first row of checks.
    image.map([](int x, int y, const Color&) {
        const int column = x / 16, row = y / 16;
        if (y < 8) return rgb(0xFF8C1A);
        return (column + row) % 2 ? rgb(0xFFFFFF) : rgb(0xE8333A);
    });
    return image;
}

Image goal_sign_picture(const Font& font) {
    Image image(256, 64, rgb(0xFFFFFF));
    // A teal rounded panel inset by 3 px leaves a white border round the sign.
    image.fill_round_rect(3, 3, 253, 61, 10, rgb(0x2A9D8F));
    const Image text = styled_text(font.render("GOAL", 46, 4), rgb(0xFFFFFF), rgb(0x1D3557), 3, rgb(0, 0), 0);
    image.draw_image(text, (256 - text.width()) / 2, (64 - text.height()) / 2);
    return image;
}

Image poison_picture() {
    // Purple glass all round with a white label and a skull on two sides.
    Image image(256, 128, rgb(0x7B2FA8));
    // The two sines vary the brightness by at most ±13 % (0.08 + 0.05) across x and y, which gives
    // the glass a streaky shine.
    image.map([](int x, int y, const Color& c) {
        const float shine = 0.08f * std::sin(x * 0.05f) + 0.05f * std::sin(y * 0.3f);
        return scaled(c, 1.0f + shine);
    });
    // Two labels, centred at x = 64 and 192, sit half the picture apart, so if the picture wraps
    // once round the bottle they land on opposite sides.
    for (int side = 0; side < 2; ++side) {
        const float cx = 64.0f + side * 128.0f, cy = 64.0f;
        // Each label is 88 × 100 px, with 8-pixel green bands at its top and bottom.
        image.fill_round_rect(cx - 44, 14, cx + 44, 114, 8, rgb(0xF7F3E8));
        image.fill_round_rect(cx - 44, 14, cx + 44, 22, 3, rgb(0x4CAF50));
        image.fill_round_rect(cx - 44, 106, cx + 44, 114, 3, rgb(0x4CAF50));
        const Color ink = rgb(0x1A1A1A);
        // The crossed bones go first so that the skull covers their crossing; the eye holes and
        // nose are then punched back out in the label colour.
        image.draw_line(cx - 26, cy + 4, cx + 26, cy + 38, 8, ink);
        image.draw_line(cx + 26, cy + 4, cx - 26, cy + 38, 8, ink);
        image.fill_circle(cx, cy - 8, 22, ink);
        image.fill_round_rect(cx - 12, cy + 4, cx + 12, cy + 20, 4, ink);
        image.fill_circle(cx - 9, cy - 10, 7, rgb(0xF7F3E8));
        image.fill_circle(cx + 9, cy - 10, 7, rgb(0xF7F3E8));
        image.fill_polygon({{cx, cy}, {cx - 4, cy + 6}, {cx + 4, cy + 6}}, rgb(0xF7F3E8));
    }
    return image;
}

// --- models -----------------------------------------------------------------

MeshBuilder goal() {
    MeshBuilder m;
    const int pad = m.material(rgb(0xFFFFFF), "goal.png");
    const int pad_side = m.material(rgb(0xF4F1DE));
    const int post = m.material(rgb(0xFF8C1A));
    const int sign = m.material(rgb(0xFFFFFF), "goal-sign.png");
    const int stick = m.material(rgb(0xEEEEEE));
    // The pad's side rises from radius 2 up to 0.15 high. Its top then runs from the rim in to the
    // centre and carries the chequered picture.
    m.lathe({{2.0f, 0.0f}, {2.0f, 0.15f}}, 32, pad_side);
    m.lathe({{2.0f, 0.15f}, {0.0f, 0.15f}}, 32, pad);
    // Posts at x = ±1.7 reach up to 3.25; the crossbar at 3.2 runs to ±1.8, so it overhangs them.
    rod(m, {-1.7f, 0, 0}, {-1.7f, 3.25f, 0}, 0.09f, post);
    rod(m, {1.7f, 0, 0}, {1.7f, 3.25f, 0}, 0.09f, post);
    rod(m, {-1.8f, 3.2f, 0}, {1.8f, 3.2f, 0}, 0.09f, post);
    // The sign reads from both sides.
    m.quad({-1.2f, 3.05f, -0.02f}, {1.2f, 3.05f, -0.02f}, {1.2f, 2.45f, -0.02f}, {-1.2f, 2.45f, -0.02f},
           {0, 0}, {1, 0}, {1, 1}, {0, 1}, sign, {0, 0, -1});
    // The back copy sits 0.04 behind the front one and faces +z. It lists x in reverse, so the
    // texture reads the right way round from that side too.
    m.quad({1.2f, 3.05f, 0.02f}, {-1.2f, 3.05f, 0.02f}, {-1.2f, 2.45f, 0.02f}, {1.2f, 2.45f, 0.02f},
           {0, 0}, {1, 0}, {1, 1}, {0, 1}, sign, {0, 0, 1});
    // Two thin sticks hang the sign from the crossbar at 3.2 down to its top edge at 3.05.
    rod(m, {-1.0f, 3.2f, 0}, {-1.0f, 3.05f, 0}, 0.03f, stick);
    rod(m, {1.0f, 3.2f, 0}, {1.0f, 3.05f, 0}, 0.03f, stick);
    // The pinwheel on top.
    rod(m, {0, 3.25f, 0}, {0, 4.1f, 0}, 0.04f, stick);
    // Each blade gets its own colour material.
    const int blades[4] = {m.material(rgb(0xE8333A)), m.material(rgb(0xFFD23F)), m.material(rgb(0x3BB273)),
                           m.material(rgb(0x3B7DD8))};
    // double_sided is on only for the flat blades and is switched off again before the hub sphere.
    m.double_sided = true;
    // Blade i is turned 90° × i + 20° about z, then moved to the top of the stick at 4.1 and 0.08
    // in front of it. The two triangles share the tip, which is lifted 0.15 in z to give the blade
    // a twist.
    for (int i = 0; i < 4; ++i)
        with_transform(m, rotation_z(90.0f * i + 20).then(translation({0, 4.1f, -0.08f})), [&] {
            m.triangle({0, 0, 0}, {0.75f, 0, 0}, {0.75f, 0.75f, 0.15f}, {0, 0}, {1, 0}, {1, 1}, blades[i], {0, 0, -1});
            m.triangle({0, 0, 0}, {0.75f, 0.75f, 0.15f}, {0.0f, 0.45f, 0.0f}, {0, 0}, {1, 1}, {0, 1}, blades[i], {0, 0, -1});
        });
    m.double_sided = false;
    // The hub at 4.1, 0.1 in front of the stick, covers the point where the blades meet.
    m.sphere({0, 4.1f, -0.1f}, {0.07f, 0.07f, 0.07f}, 8, 4, m.material(rgb(0xFFFFFF)));
    return m;
}

MeshBuilder shadow() {
    MeshBuilder m(false);
    // A flat disc of radius 0.5 at y = 0, paired with the soft-edged shadow picture.
    m.lathe({{0.5f, 0.0f}, {0.0f, 0.0f}}, 24, m.material({0.0f, 0.0f, 0.05f, 0.55f}, "shadow.png"));
    return m;
}

MeshBuilder balloon() {
    MeshBuilder m;
    const int rubber = m.material(rgb(0xE8333A));
    const int string = m.material(rgb(0xF1F1F1));
    // The string leans from the ground to x = 0.05 at 1.9 and ends inside the knot, which spans
    // 1.86–1.97.
    rod(m, {0, 0, 0}, {0.05f, 1.9f, 0}, 0.015f, string, 4);
    m.lathe({{0.0f, 1.86f}, {0.09f, 1.86f}, {0.04f, 1.97f}}, 8, rubber);
    // A balloon: round at the top, narrowing toward the knot.
    std::vector<std::pair<float, float>> profile;
    // A half-circle profile from a = 0 (bottom) to π (top). narrowing rises from 0.7 at the bottom
    // to 1.0 at the top, so at a = π/2 the radius is 0.92 × 0.912 ≈ 0.84 at y = 2.97. The ends sit
    // at y = 1.95, just inside the knot, and at y = 3.99.
    for (int i = 0; i <= 16; ++i) {
        const float a = static_cast<float>(M_PI) * i / 16;
        const float narrowing = 0.7f + 0.3f * std::sqrt((1.0f - std::cos(a)) * 0.5f);
        profile.push_back({0.92f * std::sin(a) * narrowing, 2.97f - 1.02f * std::cos(a)});
    }
    m.lathe(profile, 20, rubber);
    // A shine on the upper left.
    m.sphere({-0.38f, 3.35f, -0.6f}, {0.16f, 0.22f, 0.1f}, 8, 4, m.material(rgb(0xFFB3B3)));
    return m;
}

MeshBuilder umbrella() {
    MeshBuilder m;
    const int handle = m.material(rgb(0x8B4A2B));
    const int shaft = m.material(rgb(0xD8D8D8));
    const int panels[2] = {m.material(rgb(0x3B7DD8)), m.material(rgb(0xFFD23F))};
    // A hooked handle at the bottom.
    Vec3 last{0, 0.35f, 0};
    // Starting from (0, 0.35), the first rod runs straight down to (0, 0.12). The next six trace a
    // half circle of radius 0.11 round (−0.11, 0.12), dipping to y ≈ 0.01 and ending at x = −0.22.
    for (int i = 0; i <= 6; ++i) {
        const float a = static_cast<float>(M_PI) * i / 6;
        const Vec3 next{-0.11f + 0.11f * std::cos(a), 0.12f - 0.11f * std::sin(a), 0};
        rod(m, last, next, 0.035f, handle, 6);
        last = next;
    }
    // Thin: held, the shaft passes right before the eye.
    rod(m, {0, 0.3f, 0}, {0, 2.02f, 0}, 0.012f, shaft, 6);
    m.double_sided = true;
    const std::vector<std::pair<float, float>> canopy = {
        {1.05f, 1.45f}, {0.95f, 1.6f}, {0.78f, 1.73f}, {0.55f, 1.83f}, {0.28f, 1.89f}, {0.0f, 1.91f}};
    // Eight 45° slices of the canopy, three segments each, alternating between the two colours by
    // i % 2.
    for (int i = 0; i < 8; ++i) m.lathe(canopy, 3, panels[i % 2], 45.0f * i, 45.0f * (i + 1));
    m.double_sided = false;
    // Eight ribs at 45° steps run from the shaft at 1.45 out to radius 1.0, just inside the canopy
    // rim at 1.05.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(M_PI) * i / 4;
        rod(m, {0, 1.45f, 0}, {1.0f * std::sin(a), 1.47f, 1.0f * std::cos(a)}, 0.012f, shaft, 4);
    }
    return m;
}

MeshBuilder rocket() {
    // Standing on its fins along +y, from just above its feet, so that the held
    // rocket (turned onto the view axis) starts beyond the near plane.
    MeshBuilder m;
    const int body = m.material(rgb(0xF4F4F4));
    const int red = m.material(rgb(0xE63946));
    const int metal = m.material(rgb(0x7D8597));
    const int glass = m.material(rgb(0x6EC6FF));
    // The nozzle starts at 0.15, not 0. The body, the nose and a raised band at 1.12–1.22 stack
    // upward to the tip at 2.9; the band has radius 0.36 against the body's 0.35.
    m.lathe({{0.0f, 0.15f}, {0.27f, 0.15f}, {0.2f, 0.45f}, {0.0f, 0.45f}}, 16, metal);
    m.lathe({{0.0f, 0.45f}, {0.3f, 0.45f}, {0.34f, 0.8f}, {0.35f, 1.3f}, {0.33f, 1.9f}}, 20, body);
    m.lathe({{0.33f, 1.9f}, {0.3f, 2.15f}, {0.23f, 2.45f}, {0.13f, 2.7f}, {0.0f, 2.9f}}, 20, red);
    m.lathe({{0.345f, 1.12f}, {0.36f, 1.12f}, {0.36f, 1.22f}, {0.345f, 1.22f}}, 20, red);
    // Three fins 120° apart, each reaching 0.62 out and down to 0.12, below the nozzle's start.
    for (int i = 0; i < 3; ++i)
        with_transform(m, rotation_y(120.0f * i), [&] {
            m.prism({{0.0f, 0.5f}, {0.0f, 1.15f}, {0.62f, 0.5f}, {0.62f, 0.12f}}, -0.03f, 0.06f, red, red);
        });
    // A window on the +z side, flattened to 0.06 deep.
    m.sphere({0, 1.55f, 0.3f}, {0.15f, 0.15f, 0.06f}, 12, 6, glass);
    return m;
}

MeshBuilder medal() {
    MeshBuilder m;
    // Built round a centre 1 unit up, then lowered so the rim touches the feet.
    m.transform = translation({0, -0.27f, 0});
    const int rim = m.material(rgb(0xD99A1E));
    const int face = m.material(rgb(0xFFD34D));
    const int star = m.material(rgb(0xFFF4B8));
    const int ribbon = m.material(rgb(0xE63946));
    // rotation_x(90) turns the cylinders' axis onto z so the disc stands upright facing ±z, then
    // the translation lifts it to the centre height.
    const Transform standing = rotation_x(90).then(translation({0, 1.0f, 0}));
    with_transform(m, standing, [&] {
        // The face, 0.56 in radius and 0.16 deep against the rim's 0.12, stands 0.02 proud of the
        // rim on each side.
        m.cylinder({0, -0.06f, 0}, 0.72f, 0.12f, 28, rim, rim);
        m.cylinder({0, -0.08f, 0}, 0.56f, 0.16f, 28, face, face);
    });
    std::vector<std::pair<float, float>> outline;
    // Ten points at 36° steps alternate between radius 0.42 and 0.17, starting straight up, so one
    // tip points to y = 1.42.
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(M_PI) * i / 5;
        const float r = i % 2 ? 0.17f : 0.42f;
        outline.push_back({r * std::sin(a), 1.0f + r * std::cos(a)});
    }
    m.prism(outline, -0.11f, 0.22f, star, star);
    // A ribbon loop on top.
    m.box({-0.14f, 1.66f, -0.04f}, {0.14f, 1.95f, 0.04f}, ribbon);
    return m;
}

MeshBuilder poison() {
    MeshBuilder m;
    const int glass = m.material(rgb(0x7B2FA8));
    const int label = m.material(rgb(0xFFFFFF), "poison.png");
    const int cork = m.material(rgb(0xA0673A));
    // First the base, then the labelled band from 0.1 to 0.78 at radius 0.38 that carries
    // poison.png, then the shoulder, neck and lip, closing at 1.38.
    m.lathe({{0.0f, 0.0f}, {0.34f, 0.0f}, {0.38f, 0.1f}}, 20, glass);
    m.lathe({{0.38f, 0.1f}, {0.38f, 0.78f}}, 20, label);
    m.lathe({{0.38f, 0.78f}, {0.3f, 0.95f}, {0.15f, 1.05f}, {0.12f, 1.3f}, {0.16f, 1.33f}, {0.16f, 1.38f}, {0.0f, 1.38f}}, 20,
            glass);
    // The cork rises from 1.3, inside the neck.
    m.cylinder({0, 1.3f, 0}, 0.1f, 0.3f, 10, cork, cork);
    return m;
}

// The chasing creature: a round body, big eyes, horns and little feet,
// facing +z (its heading).
MeshBuilder creature(int body_color, int belly_color, bool cyclops) {
    MeshBuilder m;
    const int body = m.material(rgb(body_color));
    const int belly = m.material(rgb(belly_color));
    const int white = m.material(rgb(0xFFFFFF));
    const int black = m.material(rgb(0x111111));
    const int horn = m.material(rgb(0xFFE066));
    // The feet use the body colour darkened to 70 %.
    const int foot = m.material(scaled(rgb(body_color), 0.7f));
    m.sphere({0, 0.78f, 0}, {0.5f, 0.62f, 0.46f}, 18, 10, body);
    m.sphere({0, 0.66f, 0.2f}, {0.34f, 0.38f, 0.28f}, 14, 8, belly);
    // cyclops swaps the two eyes for one large eye and a row of four horns down the back.
    if (cyclops) {
        m.sphere({0, 1.06f, 0.33f}, {0.2f, 0.2f, 0.16f}, 14, 8, white);
        m.sphere({0, 1.06f, 0.47f}, {0.09f, 0.09f, 0.05f}, 10, 6, black);
        for (int i = 0; i < 4; ++i) {
            // The spines sit at y = 1.3, 1.08, 0.86 and 0.64, each tipped back by 35° and set 0.02
            // further toward +z than the one above.
            const float y = 1.3f - i * 0.22f;
            with_transform(m, rotation_x(-35.0f).then(translation({0, y, -0.36f + i * 0.02f})), [&] {
                m.lathe({{0.0f, 0.0f}, {0.09f, 0.0f}, {0.0f, 0.25f}}, 8, horn);
            });
        }
    } else {
        // side takes −1 and then 1, mirroring each part across x.
        for (int side = -1; side <= 1; side += 2) {
            m.sphere({0.18f * side, 1.06f, 0.34f}, {0.14f, 0.15f, 0.12f}, 12, 8, white);
            m.sphere({0.18f * side, 1.06f, 0.45f}, {0.06f, 0.07f, 0.03f}, 8, 6, black);
        }
    }
    for (int side = -1; side <= 1; side += 2) {
        // The horns tilt 25° about z, mirrored by side.
        with_transform(m, rotation_z(-25.0f * side).then(translation({0.26f * side, 1.25f, 0})), [&] {
            m.lathe({{0.0f, 0.0f}, {0.09f, 0.0f}, {0.0f, 0.32f}}, 8, horn);
        });
        m.sphere({0.22f * side, 0.08f, 0.08f}, {0.16f, 0.09f, 0.22f}, 10, 6, foot);
        // Stubby arms on the sides at x = ±0.5.
        m.sphere({0.5f * side, 0.72f, 0.05f}, {0.09f, 0.2f, 0.09f}, 8, 6, body);
    }
    // A flat dark mouth on the front, with two small white teeth.
    m.sphere({0, 0.84f, 0.4f}, {0.16f, 0.05f, 0.05f}, 10, 4, black);
    m.box({-0.09f, 0.8f, 0.41f}, {-0.03f, 0.86f, 0.45f}, white);
    m.box({0.03f, 0.8f, 0.41f}, {0.09f, 0.86f, 0.45f}, white);
    return m;
}

// The ghost of the best run: a runner at the player's size (1.6 high, eyes at
// 1.5), in pale colours the game tints and draws see-through, striding toward
// +z with a dark visor that shows which way it faces.
MeshBuilder ghost() {
    MeshBuilder m;
    const int body = m.material(rgb(0xF4F8FF));
    const int limb = m.material(rgb(0xD6E6FF));
    const int visor = m.material(rgb(0x1D3557));
    // The head is centred at 1.47. The visor box on its +z face spans 1.44–1.53, around eye
    // height.
    m.sphere({0, 1.47f, 0}, {0.15f, 0.16f, 0.15f}, 16, 8, body);
    m.box({-0.12f, 1.44f, 0.06f}, {0.12f, 1.53f, 0.15f}, visor);
    m.lathe({{0.0f, 0.78f}, {0.15f, 0.78f}, {0.2f, 0.95f}, {0.22f, 1.18f}, {0.17f, 1.3f}, {0.06f, 1.33f}, {0.0f, 1.33f}},
            14, body);
    // One leg forward, one back; the arms swing the other way.
    rod(m, {-0.09f, 0.8f, 0}, {-0.1f, 0.45f, 0.14f}, 0.07f, limb);
    rod(m, {-0.1f, 0.45f, 0.14f}, {-0.1f, 0.05f, 0.06f}, 0.065f, limb);
    rod(m, {0.09f, 0.8f, 0}, {0.1f, 0.42f, -0.1f}, 0.07f, limb);
    rod(m, {0.1f, 0.42f, -0.1f}, {0.1f, 0.08f, -0.26f}, 0.065f, limb);
    rod(m, {-0.24f, 1.24f, 0}, {-0.27f, 0.98f, -0.12f}, 0.055f, limb);
    rod(m, {-0.27f, 0.98f, -0.12f}, {-0.25f, 0.8f, 0.0f}, 0.05f, limb);
    rod(m, {0.24f, 1.24f, 0}, {0.27f, 0.98f, 0.12f}, 0.055f, limb);
    rod(m, {0.27f, 0.98f, 0.12f}, {0.24f, 0.86f, 0.28f}, 0.05f, limb);
    return m;
}

// The rocket's aim: a sight in the view plane, drawn in one colour by the game.
MeshBuilder aim() {
    MeshBuilder m(false);
    m.double_sided = true;
    const int white = m.material(rgb(0xFFFFFF));
    // A ring from radius 0.9 to 1.0, made of 48 quads.
    const int segments = 48;
    for (int i = 0; i < segments; ++i) {
        // Angle 0 points along +y, since p uses sin for x and cos for y.
        const float a0 = 2 * static_cast<float>(M_PI) * i / segments, a1 = 2 * static_cast<float>(M_PI) * (i + 1) / segments;
        auto p = [](float r, float a) { return Vec3{r * std::sin(a), r * std::cos(a), 0}; };
        m.quad(p(0.9f, a0), p(0.9f, a1), p(1.0f, a1), p(1.0f, a0), {0, 0}, {1, 0}, {1, 1}, {0, 1}, white, {0, 0, -1});
    }
    // Four ticks from 0.65 to 1.45, crossing the ring, turned 90° apart.
    for (int i = 0; i < 4; ++i)
        with_transform(m, rotation_z(90.0f * i), [&] {
            m.quad({-0.04f, 1.45f, 0}, {0.04f, 1.45f, 0}, {0.04f, 0.65f, 0}, {-0.04f, 0.65f, 0}, {0, 0}, {1, 0}, {1, 1},
                   {0, 1}, white, {0, 0, -1});
        });
    // A square dot, 0.14 wide, at the centre.
    m.quad({-0.07f, 0.07f, 0}, {0.07f, 0.07f, 0}, {0.07f, -0.07f, 0}, {-0.07f, -0.07f, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
           white, {0, 0, -1});
    return m;
}

// The scope overlay in screen coordinates: the round view of radius 1, a dark
// surround out to ±4 (beyond any window's sides), a rim and fine cross hairs.
MeshBuilder scope() {
    MeshBuilder m(false);
    m.double_sided = true;
    const int dark = m.material(rgb(0x05070C));
    const int rim = m.material(rgb(0x26303F));
    const int hair = m.material(rgb(0x101010));
    // All parts share one depth just off z = 0.
    const float z = -0.001f;
    const int segments = 96;
    auto on_circle = [&](float r, int i) {
        const float a = 2 * static_cast<float>(M_PI) * i / segments;
        return Vec3{r * std::sin(a), r * std::cos(a), z};
    };
    auto on_square = [&](int i) {
        const float a = 2 * static_cast<float>(M_PI) * i / segments;
        const float s = std::sin(a), c = std::cos(a);
        // Scaling by 4 / max(|sin|, |cos|) pushes the direction out to the square of half-side 4.
        // Example: i = 12 gives a = 45°, sin = cos ≈ 0.707 and scale ≈ 5.66, which lands on the
        // corner (4, 4); i = 0 gives (0, 4). Because 96 is a multiple of 4, every corner is hit
        // exactly.
        const float scale = 4.0f / std::max(std::fabs(s), std::fabs(c));
        return Vec3{s * scale, c * scale, z};
    };
    for (int i = 0; i < segments; ++i) {
        // Each step joins two points on the unit circle to the matching square points, filling the
        // surround, and adds one piece of the rim ring from 0.955 to 1.0.
        m.quad(on_circle(1.0f, i), on_circle(1.0f, i + 1), on_square(i + 1), on_square(i), {0, 0}, {1, 0}, {1, 1}, {0, 1},
               dark, {0, 0, -1});
        m.quad(on_circle(0.955f, i), on_circle(0.955f, i + 1), on_circle(1.0f, i + 1), on_circle(1.0f, i), {0, 0}, {1, 0},
               {1, 1}, {0, 1}, rim, {0, 0, -1});
    }
    for (int i = 0; i < 4; ++i)
        with_transform(m, rotation_z(90.0f * i), [&] {
            // In each quarter there is a hair 0.008 wide from 0.04 to 0.96, which leaves the
            // centre open. A thicker part, 0.036 wide, covers its outer end from 0.55, and four
            // ticks 0.06 wide sit at 0.1 to 0.4.
            m.quad({-0.004f, 0.96f, z}, {0.004f, 0.96f, z}, {0.004f, 0.04f, z}, {-0.004f, 0.04f, z}, {0, 0}, {1, 0}, {1, 1},
                   {0, 1}, hair, {0, 0, -1});
            m.quad({-0.018f, 0.96f, z}, {0.018f, 0.96f, z}, {0.018f, 0.55f, z}, {-0.018f, 0.55f, z}, {0, 0}, {1, 0}, {1, 1},
                   {0, 1}, hair, {0, 0, -1});
            for (int k = 1; k <= 4; ++k) {
                const float y = 0.1f * k;
                m.quad({-0.03f, y + 0.003f, z}, {0.03f, y + 0.003f, z}, {0.03f, y - 0.003f, z}, {-0.03f, y - 0.003f, z},
                       {0, 0}, {1, 0}, {1, 1}, {0, 1}, hair, {0, 0, -1});
            }
        });
    return m;
}

}  // namespace

void make_item_models(const ModelFolder& out) {
    // The font is loaded once and used only for the goal sign.
    const Font font("/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf");
    // The picture names written here are the ones the models' materials refer to.
    out.picture("shadow.png", shadow_picture());
    out.picture("goal.png", goal_pad_picture());
    out.picture("goal-sign.png", goal_sign_picture(font));
    out.picture("poison.png", poison_picture());
    out.model("goal", goal());
    out.model("shadow", shadow());
    out.model("balloon", balloon());
    out.model("umbrella", umbrella());
    out.model("rocket", rocket());
    out.model("medal", medal());
    out.model("poison", poison());
    // Both enemies come from creature(): enemy has two eyes, and enemy-a is the cyclops variant
    // with its own colours.
    out.model("enemy", creature(0x7B4FBF, 0xC9B6F2, false));
    out.model("enemy-a", creature(0xE8553A, 0xFFC2A8, true));
    out.model("ghost", ghost());
    out.model("aim", aim());
    out.model("scope", scope());
}

}  // namespace media
