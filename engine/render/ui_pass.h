#pragma once
// Draws the UI on top of the cameras' picture: the UI system's draw list, bottom first, as
// textured quads. Images show their picture (a content picture, a built-in one, or a camera's
// render texture) tinted by their colour, or a plain rectangle of the colour when they name none;
// texts are laid out in their rectangles and drawn from the glyph atlas. The opacity of each
// element (colour alpha x drawn multiplier x canvas groups) is its alpha, and a button's look
// tints the graphic on its object: pressed darker, non-interactable darker and half see-through.
// Consecutive quads that read the same texture go out in one draw call; plain rectangles read
// a solid patch of the glyph atlas, so texts and plain panels batch together.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/graphics.h"
#include "engine/render/font_face.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/shader_program.h"
#include "engine/render/stream_buffer.h"
#include "engine/ui/ui_layout.h"

namespace md {

class Log;
class Text;

// The GL texture of a sprite name, or 0 for none (the quad is then plain colour).
using SpriteLookup = std::function<GLuint(const std::string&)>;

// How a button's look tints its graphic: multiplies the colour.
Color lookTint(ButtonLook look);

// One corner of a UI quad: where it is on the target, and where it reads its texture.
struct UiQuadCorner {
    Vec2 position;
    Vec2 uv;
};
// What a UI quad's pixels are: its picture, glyph coverage from the atlas, or its colour alone.
enum class UiFill { Picture, Coverage, Solid };
struct UiQuad {
    std::array<UiQuadCorner, 4> corners;
    GLuint texture;
    UiFill fill;
    Color color;
};

class UiPass {
public:
    static std::unique_ptr<UiPass> create(const GlApi& gl, Log& log, std::string& problem);
    ~UiPass();

    // Into the bound target of `width` x `height` pixels; one screen pixel of the list is
    // `scale` target pixels (a screenshot at twice the size draws the UI twice as large).
    void draw(const std::vector<UiDrawItem>& items, float scale, int width, int height, const SpriteLookup& sprites,
              GLuint white, FrameStats& stats);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, coverage;
    };
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    using Corner = UiQuadCorner;
    using Fill = UiFill;
    using Quad = UiQuad;

    UiPass(const GlApi& gl, Log& log, std::unique_ptr<ShaderProgram> program);
    // False when the glyph atlas ran out of room while building (some glyphs are missing).
    bool build(const std::vector<UiDrawItem>& items, float scale, const SpriteLookup& sprites, GLuint white);
    void addImage(const UiDrawItem& item, float scale, GLuint texture, Color color);
    void addPlainRect(const UiDrawItem& item, float scale, GLuint white, Color color);
    bool addText(const UiDrawItem& item, const Text& text, float scale, Color color);
    void addQuad(const Corner (&corners)[4], GLuint texture, Fill fill, Color color);
    bool fontReady();
    void foldStackedLayers();
    void emitQuads();

    const GlApi& gl_;
    Log& log_;
    std::unique_ptr<ShaderProgram> program_;
    VertexStream stream_;
    std::unique_ptr<FontFace> font_;
    std::unique_ptr<GlyphAtlas> glyphs_;
    bool fontFailed_ = false;
    std::vector<Quad> quads_;  // this frame's, bottom first
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace md
