#include "engine/render/ui_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/log/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/text_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace md {
namespace {

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vec2 rounded(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }

// The element's rectangle in target pixels: its top-left corner, the unit steps along its
// width and down its height, and its size.
struct Frame {
    Vec2 origin, across, down;
    float width = 0, height = 0;
    bool upright = false;

    Vec2 at(float x, float y) const { return origin + across * x + down * y; }
};

Frame frameOf(const UiDrawItem& item, float scale) {
    const Vec2 bl = item.corners[0] * scale, br = item.corners[1] * scale, tl = item.corners[3] * scale;
    Frame f;
    f.width = length(br - bl);
    f.height = length(bl - tl);
    f.origin = tl;
    f.across = f.width > 0 ? (br - bl) * (1.0f / f.width) : Vec2{1, 0};
    f.down = f.height > 0 ? (bl - tl) * (1.0f / f.height) : Vec2{0, 1};
    f.upright = std::fabs(f.across.x - 1) < 1e-4f && std::fabs(f.down.y - 1) < 1e-4f;
    // Upright text starts on a whole pixel, so glyphs rasterised at their size land unblurred.
    if (f.upright) f.origin = rounded(f.origin);
    return f;
}

}  // namespace

Color lookTint(ButtonLook look) {
    switch (look) {
        case ButtonLook::Pressed: return {0.78f, 0.78f, 0.78f, 1};
        case ButtonLook::Disabled: return {0.78f, 0.78f, 0.78f, 0.5f};
        default: return Color::white();
    }
}

std::unique_ptr<UiPass> UiPass::create(const GlApi& gl, Log& log, std::string& problem) {
    auto program = ShaderProgram::build(gl, shaders::kUiVertex, shaders::kUiFragment, problem);
    if (!program) return nullptr;
    return std::unique_ptr<UiPass>(new UiPass(gl, log, std::move(program)));
}

UiPass::UiPass(const GlApi& gl, Log& log, std::unique_ptr<ShaderProgram> program)
    : gl_(gl),
      log_(log),
      program_(std::move(program)),
      stream_(gl, sizeof(Vertex),
              {{0, 2, offsetof(Vertex, x)},
               {1, 2, offsetof(Vertex, u)},
               {2, 4, offsetof(Vertex, r)},
               {3, 1, offsetof(Vertex, coverage)}}) {}

UiPass::~UiPass() { glyphs_.reset(); }

bool UiPass::fontReady() {
    if (glyphs_) return true;
    if (fontFailed_) return false;
    std::string problem;
    font_ = FontFace::load(defaultFontFile(), problem);
    if (!font_) {
        // Once: every text stays undrawn, the rest of the UI still draws.
        log_.warning("texts are not drawn: " + problem);
        fontFailed_ = true;
        return false;
    }
    glyphs_ = std::make_unique<GlyphAtlas>(gl_, *font_);
    return true;
}

void UiPass::addQuad(const Corner (&c)[4], GLuint texture, Fill fill, Color color) {
    quads_.push_back({{c[0], c[1], c[2], c[3]}, texture, fill, color});
}

namespace {

// A quad's corners as an axis-aligned rectangle, when they are one.
struct PixelBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    float area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
    bool operator==(const PixelBox& o) const {
        return std::fabs(x0 - o.x0) < 0.5f && std::fabs(y0 - o.y0) < 0.5f && std::fabs(x1 - o.x1) < 0.5f &&
               std::fabs(y1 - o.y1) < 0.5f;
    }
};

PixelBox boxAround(const std::array<UiQuadCorner, 4>& c) {
    PixelBox b{c[0].position.x, c[0].position.y, c[0].position.x, c[0].position.y};
    for (const UiQuadCorner& k : c) {
        b.x0 = std::min(b.x0, k.position.x);
        b.y0 = std::min(b.y0, k.position.y);
        b.x1 = std::max(b.x1, k.position.x);
        b.y1 = std::max(b.y1, k.position.y);
    }
    return b;
}

bool upright(const std::array<UiQuadCorner, 4>& c) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    return same(c[0].position.y, c[1].position.y) && same(c[2].position.y, c[3].position.y) &&
           same(c[0].position.x, c[3].position.x) && same(c[1].position.x, c[2].position.x);
}

PixelBox intersection(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// `over` blended over `under` (source alpha; alpha kept as 1 - the product of what shows through),
// as one colour: the same result, pixel for pixel up to rounding, in one pass instead of two.
Color stacked(const Color& under, const Color& over) {
    const float a = 1 - (1 - under.a) * (1 - over.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto channel = [&](float u, float o) { return (over.a * o + (1 - over.a) * under.a * u) / a; };
    return {channel(under.r, over.r), channel(under.g, over.g), channel(under.b, over.b), a};
}

// Below this many pixels folding saves less than it costs to look for.
constexpr float kLargestUnfolded = 128 * 128;

}  // namespace

namespace {

// A plain quad like `like` over the box, in `color`.
UiQuad boxed(const UiQuad& like, const PixelBox& b, Color color) {
    UiQuad q = like;
    const Vec2 uv = like.corners[0].uv;  // plain quads read one point of the atlas
    q.corners = {{{{b.x0, b.y1}, uv}, {{b.x1, b.y1}, uv}, {{b.x1, b.y0}, uv}, {{b.x0, b.y0}, uv}}};
    q.color = color;
    return q;
}

}  // namespace

void UiPass::foldStackedLayers() {
    // A large plain layer drawn again later over the same rectangle (a dimmed backdrop under a
    // fade, say) costs two blends for every pixel. Outside the box of what is drawn between the
    // two, the pair is one colour blended once; inside it both stay as they are.
    std::vector<char> used(quads_.size(), 0);
    std::vector<std::vector<Quad>> replaced(quads_.size());
    std::vector<char> isReplaced(quads_.size(), 0);
    for (size_t top = 0; top < quads_.size(); ++top) {
        const Quad& q = quads_[top];
        if (q.fill != UiFill::Solid || !upright(q.corners)) continue;
        const PixelBox box = boxAround(q.corners);
        if (box.area() < kLargestUnfolded) continue;
        PixelBox between;
        bool any = false, found = false;
        size_t under = top;
        while (under-- > 0) {
            const Quad& p = quads_[under];
            if (!used[under] && p.fill == UiFill::Solid && upright(p.corners) && boxAround(p.corners) == box) {
                found = true;
                break;
            }
            const PixelBox b = boxAround(p.corners);
            between = any ? PixelBox{std::min(between.x0, b.x0), std::min(between.y0, b.y0), std::max(between.x1, b.x1),
                                     std::max(between.y1, b.y1)}
                          : b;
            any = true;
        }
        if (!found) continue;
        const PixelBox inside = any ? intersection(between, box) : PixelBox{};
        if (inside == box) continue;  // what lies between covers it all: nothing to gain
        const Quad& p = quads_[under];
        std::vector<Quad>& lower = replaced[under];
        const Color both = stacked(p.color, q.color);
        if (!inside.empty()) lower.push_back(boxed(p, inside, p.color));
        // The parts of the rectangle around the inside box: above, below, left, right.
        const PixelBox around[4] = {{box.x0, box.y0, box.x1, inside.empty() ? box.y1 : inside.y0},
                                    {box.x0, inside.empty() ? box.y1 : inside.y1, box.x1, box.y1},
                                    {box.x0, inside.y0, inside.x0, inside.y1},
                                    {inside.x1, inside.y0, box.x1, inside.y1}};
        for (const PixelBox& part : around)
            if (!part.empty() && !(inside.empty() && &part != &around[0])) lower.push_back(boxed(p, part, both));
        if (!inside.empty()) replaced[top].push_back(boxed(q, inside, q.color));
        isReplaced[under] = isReplaced[top] = 1;
        used[under] = used[top] = 1;
    }
    std::vector<Quad> folded;
    folded.reserve(quads_.size() + 8);
    for (size_t i = 0; i < quads_.size(); ++i) {
        if (!isReplaced[i]) folded.push_back(quads_[i]);
        else folded.insert(folded.end(), replaced[i].begin(), replaced[i].end());
    }
    quads_.swap(folded);
}

void UiPass::emitQuads() {
    vertices_.clear();
    batches_.clear();
    for (const Quad& q : quads_) {
        if (batches_.empty() || batches_.back().texture != q.texture)
            batches_.push_back({q.texture, static_cast<GLint>(vertices_.size()), 0});
        // The shader's switch: 0 a picture, 1 glyph coverage, 2 plain colour (no texture read).
        const float cov = q.fill == Fill::Picture ? 0.0f : q.fill == Fill::Coverage ? 1.0f : 2.0f;
        const Color& color = q.color;
        // Two triangles: 0-1-2 and 0-2-3.
        for (int i : {0, 1, 2, 0, 2, 3}) {
            const UiQuadCorner& c = q.corners[static_cast<size_t>(i)];
            vertices_.push_back({c.position.x, c.position.y, c.uv.x, c.uv.y, color.r, color.g, color.b, color.a, cov});
        }
        batches_.back().count += 6;
    }
}

void UiPass::addImage(const UiDrawItem& item, float scale, GLuint texture, Color color) {
    // Pictures have (0, 0) at their bottom-left corner.
    const Corner corners[4] = {{item.corners[0] * scale, {0, 0}},
                               {item.corners[1] * scale, {1, 0}},
                               {item.corners[2] * scale, {1, 1}},
                               {item.corners[3] * scale, {0, 1}}};
    addQuad(corners, texture, Fill::Picture, color);
}

void UiPass::addPlainRect(const UiDrawItem& item, float scale, GLuint white, Color color) {
    if (!fontReady()) {
        addImage(item, scale, white, color);
        return;
    }
    // Bound to the atlas, so plain rectangles share the texts' draw calls; the shader reads no
    // texture for them (the atlas's solid patch would give the same colour, at a texture read
    // for every pixel of every panel).
    const Vec2 uv = glyphs_->solidUv();
    Corner corners[4];
    for (size_t i = 0; i < 4; ++i) corners[i] = {item.corners[i] * scale, uv};
    addQuad(corners, glyphs_->texture(), Fill::Solid, color);
}

bool UiPass::addText(const UiDrawItem& item, const Text& text, float scale, Color color) {
    if (text.text.empty() || !fontReady()) return true;
    const Frame f = frameOf(item, scale);
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * item.pixelScale * scale));
    if (pixelSize <= 0) return true;
    TextBlock block = layOutText(*font_, text.text, static_cast<float>(pixelSize), f.width, f.height, text.alignment);
    bool fitted = true;
    for (const PlacedGlyph& g : block.glyphs) {
        const GlyphSlot* slot = glyphs_->glyph(g.codepoint, pixelSize);
        if (!slot) {
            fitted = false;
            continue;
        }
        if (slot->blank()) continue;
        const float x0 = g.penX + slot->left, y0 = g.baseline + slot->top;
        const float x1 = x0 + slot->width, y1 = y0 + slot->height;
        const Corner corners[4] = {{f.at(x0, y1), {slot->u0, slot->v1}},
                                   {f.at(x1, y1), {slot->u1, slot->v1}},
                                   {f.at(x1, y0), {slot->u1, slot->v0}},
                                   {f.at(x0, y0), {slot->u0, slot->v0}}};
        addQuad(corners, glyphs_->texture(), Fill::Coverage, color);
    }
    return fitted;
}

bool UiPass::build(const std::vector<UiDrawItem>& items, float scale, const SpriteLookup& sprites, GLuint white) {
    quads_.clear();
    bool fitted = true;
    for (const UiDrawItem& item : items) {
        const Color tint = lookTint(item.look);
        const Color& c = item.graphic->color;
        const Color color{c.r * tint.r, c.g * tint.g, c.b * tint.b, item.opacity * tint.a};
        if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            fitted = addText(item, *text, scale, color) && fitted;
        } else {
            const auto* image = dynamic_cast<const Image*>(item.graphic);
            GLuint texture = image && !image->sprite.empty() ? sprites(image->sprite) : 0;
            if (texture) addImage(item, scale, texture, color);
            else addPlainRect(item, scale, white, color);
        }
    }
    foldStackedLayers();
    emitQuads();
    return fitted;
}

void UiPass::draw(const std::vector<UiDrawItem>& items, float scale, int width, int height, const SpriteLookup& sprites,
                  GLuint white, FrameStats& stats) {
    if (items.empty()) return;
    if (!build(items, scale, sprites, white) && glyphs_) {
        // The atlas was full of glyphs of earlier frames: start it afresh with this frame's.
        glyphs_->clear();
        build(items, scale, sprites, white);
    }
    if (vertices_.empty()) return;
    gl_.Viewport(0, 0, width, height);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_->use();
    gl_.Uniform2f(program_->uniform("uTargetSize"), static_cast<float>(width), static_cast<float>(height));
    gl_.Uniform1i(program_->uniform("uTexture"), 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    if (stream_.bindWith(vertices_)) ++stats.bufferUploads;
    for (const Batch& b : batches_) {
        gl_.BindTexture(GL_TEXTURE_2D, b.texture);
        gl_.DrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
        ++stats.uiDrawCalls;
        stats.triangles += b.count / 3;
    }
    gl_.BindVertexArray(0);
    gl_.Disable(GL_BLEND);
}

}  // namespace md
