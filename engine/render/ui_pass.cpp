#include "engine/render/ui_pass.h"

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

void UiPass::addQuad(const Corner (&c)[4], GLuint texture, bool coverage, Color color) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, static_cast<GLint>(vertices_.size()), 0});
    const float cov = coverage ? 1.0f : 0.0f;
    // Two triangles: 0-1-2 and 0-2-3.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(
            {c[i].position.x, c[i].position.y, c[i].uv.x, c[i].uv.y, color.r, color.g, color.b, color.a, cov});
    batches_.back().count += 6;
}

void UiPass::addImage(const UiDrawItem& item, float scale, GLuint texture, Color color) {
    // Pictures have (0, 0) at their bottom-left corner.
    const Corner corners[4] = {{item.corners[0] * scale, {0, 0}},
                               {item.corners[1] * scale, {1, 0}},
                               {item.corners[2] * scale, {1, 1}},
                               {item.corners[3] * scale, {0, 1}}};
    addQuad(corners, texture, false, color);
}

void UiPass::addPlainRect(const UiDrawItem& item, float scale, GLuint white, Color color) {
    if (!fontReady()) {
        addImage(item, scale, white, color);
        return;
    }
    // From the atlas's solid patch, so plain rectangles share the texts' draw calls.
    const Vec2 uv = glyphs_->solidUv();
    Corner corners[4];
    for (size_t i = 0; i < 4; ++i) corners[i] = {item.corners[i] * scale, uv};
    addQuad(corners, glyphs_->texture(), true, color);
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
        addQuad(corners, glyphs_->texture(), true, color);
    }
    return fitted;
}

bool UiPass::build(const std::vector<UiDrawItem>& items, float scale, const SpriteLookup& sprites, GLuint white) {
    vertices_.clear();
    batches_.clear();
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
