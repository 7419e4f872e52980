#include "engine/render/sdl_draws.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "engine/render/sdl_draw_list.h"
#include "engine/render/sdl_sprite_cache.h"
#include "engine/render/sdl_text_cache.h"
#include "engine/ui/ui.h"

namespace engine::sdl {

namespace {
// Text is set at the pixel size it shows; past this it is drawn larger instead.
constexpr float kMaxTextPixels = 512;
// A text too long for its box is set 10% smaller at a time, down to half its size.
constexpr float kTextFitStep = 0.9f;
constexpr float kTextFitSmallest = 0.5f;
// A sprite covering more than this many screens is drawn from the part of it that shows.
constexpr float kPartArea = 3;

// A sprite's tint over its picture: a flat picture is a fill of its colour.
Color tint_over(const SpritePicture& p, Color tint) {
    if (!p.flat) return tint;
    return {tint.r * p.colour[0], tint.g * p.colour[1], tint.b * p.colour[2], tint.a * p.colour[3]};
}
}  // namespace

// What a draw shows: a sprite's or text's texture, or none for a plain rectangle.
struct Draws::Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;
    // The texture holds only this rectangle of the picture (SpritePicture::trimmed).
    bool trimmed = false;
    SDL_Rect shown{};
    static Picture of(const SpritePicture& p) { return {p.texture, p.width, p.height, p.opaque, p.trimmed && p.texture, p.shown}; }
    static Picture of(const TextPicture& p) { return {p.texture, p.width, p.height, false}; }
};

namespace {
// A draw of a whole picture `width` × `height` (`b`, as it would be drawn) made a draw of the
// part `shown` its texture holds: the same pixels land in the same places. At its own size the
// part is drawn moved by whole pixels (mirrored, it sits mirrored in the picture): an unturned
// copy moves by them, and a turned one keeps the pixel SDL would place the whole at (the
// rectangle cut to whole pixels) and turns about the same point of the picture. At another
// size (a sprite breathing, a picture a pixel off its drawn size) the draw stays the whole's
// and says what its texture holds: the whole is stretched from it (sdl_blitter.h).
void cut_to_shown(Blit& b, int width, int height, SDL_Rect shown, bool at_own_size) {
    if (!at_own_size) {
        b.texture_w = width;
        b.texture_h = height;
        b.shown = shown;
        return;
    }
    const int ox = b.flip & SDL_FLIP_HORIZONTAL ? width - shown.x - shown.w : shown.x;
    const int oy = b.flip & SDL_FLIP_VERTICAL ? height - shown.y - shown.h : shown.y;
    b.texture_w = shown.w;
    b.texture_h = shown.h;
    const float x = b.degrees == 0 ? b.dst.x : static_cast<float>(static_cast<int>(b.dst.x));
    const float y = b.degrees == 0 ? b.dst.y : static_cast<float>(static_cast<int>(b.dst.y));
    b.dst = {x + static_cast<float>(ox), y + static_cast<float>(oy), static_cast<float>(shown.w), static_cast<float>(shown.h)};
    b.centre = {b.centre.x - static_cast<float>(ox), b.centre.y - static_cast<float>(oy)};
}
}  // namespace

void Draws::build(const DrawList& list, Vec2 screen) {
    screen_ = screen;
    blits_.clear();
    fits_.clear();
    vertices_.clear();
    indices_.clear();
    for (const DrawItem& item : list.items()) {
        switch (item.kind) {
            case DrawKind::Sprite: add_sprite(static_cast<SpriteRenderer&>(*item.component), item.space); break;
            case DrawKind::Image: add_image(static_cast<Image&>(*item.component), item.space); break;
            case DrawKind::Text: add_text(static_cast<Text&>(*item.component), item.space); break;
            case DrawKind::Particles: add_particles(static_cast<ParticleSystem&>(*item.component), item.space); break;
        }
    }
}

// Whether a picture `w` × `h` pixels whose pivot is at `at` can touch the screen (turned any
// way, no corner is further from the pivot than w + h).
bool Draws::on_screen(Vec2 at, float w, float h) const {
    float r = w + h;
    return w > 0.01f && h > 0.01f && at.x + r >= 0 && at.x - r <= screen_.x && at.y + r >= 0 && at.y - r <= screen_.y;
}

// Adds a draw of `picture` (no texture: a plain rectangle) `w` × `h` pixels with its pivot
// (0..1 from the bottom-left) at pixel `at`, turned `degrees` counter-clockwise.
void Draws::add(const Picture& picture, Vec2 at, float w, float h, Vec2 pivot, float degrees, bool mirror_x, bool mirror_y,
                Color tint) {
    if (tint.a <= 0) return;
    float px = mirror_x ? 1 - pivot.x : pivot.x;
    float py = mirror_y ? 1 - pivot.y : pivot.y;
    Blit b;
    b.texture = picture.texture;
    b.texture_w = picture.width;
    b.texture_h = picture.height;
    b.opaque = picture.opaque;
    b.dst = {at.x - px * w, at.y - (1 - py) * h, w, h};
    b.centre = {px * w, (1 - py) * h};
    b.degrees = -degrees;
    b.flip = (mirror_x ? SDL_FLIP_HORIZONTAL : 0) | (mirror_y ? SDL_FLIP_VERTICAL : 0);
    b.tint = {to_byte(tint.r), to_byte(tint.g), to_byte(tint.b), to_byte(tint.a)};
    if (!b.texture && (b.degrees != 0 || b.flip)) {
        if (!white_) return;
        b.texture = white_;  // a turned rectangle: a stretched white pixel
        b.texture_w = b.texture_h = 1;
    }
    // A picture made at the size it is drawn lands on whole pixels, so it is copied, not
    // resampled.
    // Turned, it keeps that size too (about its pivot), so it is turned as it is rather than
    // first stretched by a fraction of a pixel.
    const bool own_size = b.texture && std::abs(w - b.texture_w) < 1 && std::abs(h - b.texture_h) < 1;
    if (own_size) {
        if (b.degrees == 0) {
            b.dst = {std::round(b.dst.x), std::round(b.dst.y), static_cast<float>(b.texture_w), static_cast<float>(b.texture_h)};
            b.centre = {std::round(b.centre.x), std::round(b.centre.y)};
        } else {
            float tw = static_cast<float>(b.texture_w), th = static_cast<float>(b.texture_h);
            b.centre = {px * tw, (1 - py) * th};
            b.dst = {at.x - b.centre.x, at.y - b.centre.y, tw, th};
        }
    }
    if (picture.trimmed) cut_to_shown(b, picture.width, picture.height, picture.shown, own_size);
    blits_.push_back(b);
}

void Draws::add_sprite(const SpriteRenderer& s, const Space& space) {
    const Sprite& sprite = *s.sprite_ref;
    const Transform& t = s.transform();
    Vec2 scale = t.world_scale();
    float w = std::abs(scale.x) * sprite.size.x * space.pixels_per_unit;
    float h = std::abs(scale.y) * sprite.size.y * space.pixels_per_unit;
    Vec2 at = space.to_pixel(t.world_position().xy());
    if (s.tint.a <= 0 || !on_screen(at, w, h)) return;
    // Unturned, its own rectangle tells (either way round its pivot, mirrored or not): a
    // mirrored copy beside a zoomed backdrop, wholly off the screen, asks for no picture.
    if (t.world_rotation() == 0) {
        const float rx = std::max(sprite.pivot.x, 1 - sprite.pivot.x) * w + 1, ry = std::max(sprite.pivot.y, 1 - sprite.pivot.y) * h + 1;
        if (at.x + rx < 0 || at.x - rx > screen_.x || at.y + ry < 0 || at.y - ry > screen_.y) return;
    }
    if (add_sprite_part(s, at, w, h, scale)) return;
    const SpritePicture* pic = sprites_.get(sprite, w, h, &s.game_object());
    if (!pic) return;
    add(Picture::of(*pic), at, w, h, sprite.pivot, t.world_rotation(), (scale.x < 0) != s.flip_x, scale.y < 0, tint_over(*pic, s.tint));
}

// A sprite zoomed far past the screen (a backdrop in a close shot), unturned: drawn from a
// picture of the part that shows, not the whole. False to draw it whole.
bool Draws::add_sprite_part(const SpriteRenderer& s, Vec2 at, float w, float h, Vec2 scale) {
    const Sprite& sprite = *s.sprite_ref;
    if (!parts_ || w * h <= kPartArea * screen_.x * screen_.y || s.transform().world_rotation() != 0 || scale.x < 0 || scale.y < 0 ||
        s.flip_x)
        return false;
    // Which part of the picture is on the screen, in drawn pixels from its top-left corner.
    float left = at.x - sprite.pivot.x * w, top = at.y - (1 - sprite.pivot.y) * h;
    int x0 = std::max(0, static_cast<int>(std::floor(-left))), y0 = std::max(0, static_cast<int>(std::floor(-top)));
    int x1 = std::min(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(screen_.x - left)));
    int y1 = std::min(static_cast<int>(std::ceil(h)), static_cast<int>(std::ceil(screen_.y - top)));
    if (x1 <= x0 || y1 <= y0) return true;  // nothing of it shows
    SDL_Rect part{};
    int whole_w = 0, whole_h = 0;  // the same as the drawn size, give or take a fraction
    const SpritePicture* pic = sprites_.get_part(sprite, w, h, {x0, y0, x1 - x0, y1 - y0}, part, whole_w, whole_h, &s.game_object());
    if (!pic) return false;
    if (pic->pending) return true;  // being made: this build of the frame is done again
    // Placed as the whole picture would be, pixel for pixel.
    left = std::round(left);
    top = std::round(top);
    Color tint = tint_over(*pic, s.tint);
    if (tint.a <= 0) return true;
    Blit b;
    b.texture = pic->texture;
    b.texture_w = pic->width;
    b.texture_h = pic->height;
    b.opaque = pic->opaque;
    b.dst = {left + static_cast<float>(part.x), top + static_cast<float>(part.y), static_cast<float>(part.w), static_cast<float>(part.h)};
    b.tint = {to_byte(tint.r), to_byte(tint.g), to_byte(tint.b), to_byte(tint.a)};
    // A whole picture standing in for a part may be a cut one (background sizes only).
    if (pic->trimmed && pic->texture) cut_to_shown(b, pic->width, pic->height, pic->shown, false);
    blits_.push_back(b);
    return true;
}

void Draws::add_image(const Image& image, const Space& space) {
    const Transform& t = image.transform();
    const Sprite* sprite = image.sprite_ref.get();
    Vec2 size = image.size;
    if (sprite && size.x == 0 && size.y == 0) size = sprite->size * 100;
    if (sprite && image.preserve_aspect && sprite->size.x > 0 && sprite->size.y > 0 && size.x > 0 && size.y > 0) {
        float aspect = sprite->size.x / sprite->size.y;
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
    }
    Vec2 scale = t.world_scale();
    float w = std::abs(scale.x) * size.x * space.pixels_per_unit;
    float h = std::abs(scale.y) * size.y * space.pixels_per_unit;
    Vec2 at = space.to_pixel(t.world_position().xy());
    if (image.tint.a <= 0 || !on_screen(at, w, h)) return;
    const SpritePicture* pic = sprite ? sprites_.get(*sprite, w, h, &image.game_object()) : nullptr;
    if (sprite && !pic) return;
    add(pic ? Picture::of(*pic) : Picture{}, at, w, h, {0.5f, 0.5f}, t.world_rotation(), scale.x < 0, scale.y < 0,
        pic ? tint_over(*pic, image.tint) : image.tint);
}

void Draws::add_text(const Text& text, const Space& space) {
    if (text.tint.a <= 0) return;
    const Transform& t = text.transform();
    Vec2 scale = t.world_scale();
    float sx = std::abs(scale.x), sy = std::abs(scale.y);
    float exact = text.font_size * sy * space.pixels_per_unit;
    if (exact < 2 || sx <= 0) return;
    // Set at the size it shows, so it stays crisp; very large text is set smaller and stretched.
    float set_size = std::min(std::round(exact), kMaxTextPixels);
    float shrink = set_size / exact;
    float box_w = text.box.x * sx * space.pixels_per_unit;
    float box_h = text.box.y * sy * space.pixels_per_unit;
    int wrap = box_w > 0 ? static_cast<int>(box_w * shrink) : 0;
    TextAlign align = text.align == "left" ? TextAlign::Left : text.align == "right" ? TextAlign::Right : TextAlign::Center;
    Vec2 at = space.to_pixel(t.world_position().xy());
    if (!on_screen(at, std::max(box_w, 1.0f) * 2, std::max(box_h, exact) * 2)) return;
    const bool bold = text.font_size >= 60;
    const TextPicture* pic = texts_.get(text.value(), static_cast<int>(set_size), wrap, align, bold);
    // A text longer than its box is set smaller until its lines fit the box's height (one
    // line at least), never clipped and never spilling over what frames it.
    auto lines_that_fit = [&](const TextPicture& p) {
        return std::max(1, static_cast<int>(box_h * shrink / std::max(1, p.line_height)));
    };
    for (int size = static_cast<int>(set_size); pic && box_w > 0 && box_h > 0 && pic->lines > lines_that_fit(*pic);) {
        size = static_cast<int>(size * kTextFitStep);
        if (size < set_size * kTextFitSmallest) break;
        if (const TextPicture* smaller = texts_.get(text.value(), size, wrap, align, bold)) pic = smaller;
    }
    if (!pic) return;
    fits_.push_back({&text, box_w, box_h, pic->width / shrink * (sx / sy), pic->height / shrink, pic->lines,
                     lines_that_fit(*pic)});
    float w = pic->width / shrink * (sx / sy), h = pic->height / shrink;
    // Lines are placed across the box by the alignment and centred down it; the box turns
    // with the object, so the offset turns too.
    float dx = align == TextAlign::Left ? (w - box_w) / 2 : align == TextAlign::Right ? (box_w - w) / 2 : 0;
    if (box_w <= 0) dx = 0;
    if (scale.x < 0) dx = -dx;
    float radians = t.world_rotation() * 3.14159265f / 180;
    Vec2 centre{at.x + dx * std::cos(radians), at.y - dx * std::sin(radians)};
    add(Picture::of(*pic), centre, w, h, {0.5f, 0.5f}, t.world_rotation(), scale.x < 0, scale.y < 0, text.tint);
}

void Draws::add_particles(const ParticleSystem& ps, const Space& space) {
    Vec2 origin = ps.transform().world_position().xy();
    float side = ps.size * space.pixels_per_unit;
    if (side <= 0.01f) return;
    SDL_Texture* texture = white_;
    float aspect = 1;
    Color own{1, 1, 1, 1};  // the particle picture's colour, for a flat one drawn as a white square
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // what of the quad the texture covers
    if (const Sprite* sprite = ps.particle.get()) {
        if (sprite->size.y > 0) aspect = sprite->size.x / sprite->size.y;
        const SpritePicture* pic = sprites_.get(*sprite, side * aspect, side, &ps.game_object(), true);
        if (!pic) return;
        if (pic->texture) texture = pic->texture;
        own = tint_over(*pic, own);
        // Made cut for another draw of the same file: each quad covers only what the texture holds.
        if (pic->texture && pic->trimmed && pic->width > 0 && pic->height > 0) {
            u0 = static_cast<float>(pic->shown.x) / static_cast<float>(pic->width);
            v0 = static_cast<float>(pic->shown.y) / static_cast<float>(pic->height);
            u1 = static_cast<float>(pic->shown.x + pic->shown.w) / static_cast<float>(pic->width);
            v1 = static_cast<float>(pic->shown.y + pic->shown.h) / static_cast<float>(pic->height);
        }
    }
    float hw = side * aspect / 2, hh = side / 2;
    Blit b;
    b.texture = texture;
    b.particles = true;
    b.first_vertex = static_cast<int>(vertices_.size());
    b.first_index = static_cast<int>(indices_.size());
    for (const auto& p : ps.particles()) {
        float k = ps.lifetime > 0 ? std::clamp(p.age / ps.lifetime, 0.0f, 1.0f) : 1.0f;
        Color c{own.r * lerp(ps.start_color.r, ps.end_color.r, k), own.g * lerp(ps.start_color.g, ps.end_color.g, k),
                own.b * lerp(ps.start_color.b, ps.end_color.b, k), own.a * lerp(ps.start_color.a, ps.end_color.a, k)};
        if (c.a <= 0) continue;
        Vec2 at = space.to_pixel(origin + p.position);
        if (!on_screen(at, hw * 2, hh * 2)) continue;
        SDL_Color col{to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
        int base = static_cast<int>(vertices_.size()) - b.first_vertex;
        const float x0 = u0 > 0 ? at.x - hw + 2 * hw * u0 : at.x - hw, x1 = u1 < 1 ? at.x - hw + 2 * hw * u1 : at.x + hw;
        const float y0 = v0 > 0 ? at.y - hh + 2 * hh * v0 : at.y - hh, y1 = v1 < 1 ? at.y - hh + 2 * hh * v1 : at.y + hh;
        vertices_.push_back({{x0, y0}, col, {0, 0}});
        vertices_.push_back({{x1, y0}, col, {1, 0}});
        vertices_.push_back({{x1, y1}, col, {1, 1}});
        vertices_.push_back({{x0, y1}, col, {0, 1}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    b.vertices = static_cast<int>(vertices_.size()) - b.first_vertex;
    b.indices = static_cast<int>(indices_.size()) - b.first_index;
    if (b.vertices > 0) blits_.push_back(b);
}

}  // namespace engine::sdl
