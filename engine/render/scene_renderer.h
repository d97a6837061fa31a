// Draws a display list: walks the objects from the bottom depth up through
// nested sprites and buttons, multiplying transforms and colour transforms on
// the way down, and turns clip layers into masks over the depths they cover.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "raster/canvas.h"
#include "raster/effects/blend_modes.h"
#include "raster/mask.h"
#include "raster/stroke.h"
#include "render/backdrop_cache.h"
#include "render/device_rect.h"
#include "render/filter_effects.h"
#include "render/glyph_pieces.h"
#include "render/layer_cache.h"
#include "render/movie_player.h"
#include "render/shape_outline.h"
#include "render/text_layout.h"
#include "swf/display_list.h"
#include "swf/movie.h"
#include "swf/scaling_grid.h"

namespace render {

class SceneRenderer {
public:
    // movie must outlive the renderer. Text in device fonts is drawn with
    // faces from `fonts`; without a source it is left out.
    explicit SceneRenderer(const swf::Movie& movie,
                           std::shared_ptr<text::FontSource> fonts = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Off: each frame is drawn whole from nothing, as if for the first time
    // (no last frame, no kept layers), to check what they give against.
    void setReuse(bool reuse);

    // Draws the root clip over the background colour into target: what
    // scripts drew into it and set on it, under its objects. When
    // targetHoldsLastFrame, target may be where the last frame was drawn, as
    // it was left, and the host keeps it for the next frame; then only what
    // changed is drawn. Returns the rectangles of target that changed.
    std::vector<raster::IntRect> render(const swf::TimelineInstance& root,
                                        const swf::PixelTarget& target, swf::StageFit fit,
                                        swf::Quality quality, bool targetHoldsLastFrame = false);
    // Draws a sprite instance's content (as at its own origin), or else a
    // bitmap, through toDevice over what target holds, only within area;
    // for scripts' bitmaps, on a renderer of their own.
    void drawOffscreen(const swf::TimelineInstance* sprite, const swf::Bitmap* bitmap,
                       bool smoothing, const raster::Affine& toDevice,
                       const swf::ColorTransform& cx, const swf::PixelTarget& target,
                       const raster::IntRect& area);

    // The focus frame to draw over the frames from now on, around a stage
    // rectangle (twips); none when not set.
    void setFocusRect(std::optional<swf::Rect> stageRect) { focusRect_ = stageRect; }

private:
    // Where one object draws: its transform to device pixels and colour
    // transform, the mask it is clipped by, or the mask it adds to when it is
    // part of a clip layer.
    struct Context {
        raster::Affine toDevice;
        // From the stage to the canvas drawn into (a layer's is shifted), for
        // masks set by script, which lie elsewhere in the tree.
        raster::Affine stageToDevice;
        // The text field being drawn, as scripts left it.
        const swf::FieldInstance* field = nullptr;
        // The placed object being drawn when it shows a script's bitmap.
        const swf::DisplayObject* bitmapObject = nullptr;
        raster::ColorTransform cx;
        const raster::Mask* clip = nullptr;
        raster::Mask* maskOut = nullptr;
        int nesting = 0;
        // Drawing into a layer of an object with a blend mode or filters:
        // alpha and erase objects have something of their own to act on.
        bool inLayer = false;
        FilterScale filterScale;  // device pixels per stage pixel
        // The state of the button being drawn.
        swf::ButtonState buttonState = swf::ButtonState::Up;
        // The object's own transform, as childContext last applied it.
        const swf::Matrix* placement = nullptr;
        // A clip's nine-slice grid, given by childContext to the objects
        // directly in it as `slicing`: their shapes are drawn through it.
        const swf::ScalingGridMap* gridForChildren = nullptr;
        const swf::ScalingGridMap* slicing = nullptr;
        // Inside a clip with forceSmoothing.
        bool forceSmoothing = false;
    };

    // What a placed object asks for beyond plain drawing (PlaceObject3 and
    // SWF 8 button records).
    struct Effects {
        swf::BlendMode blend = swf::BlendMode::Normal;
        const std::vector<swf::Filter>* filters = nullptr;
        bool cacheAsBitmap = false;
        // The placed object or button record: whose layer is kept.
        const void* owner = nullptr;
        bool any() const {
            return blend != swf::BlendMode::Normal || (filters && !filters->empty()) ||
                   cacheAsBitmap;
        }
    };
    static Effects effectsOf(const swf::DisplayObject& object) {
        return {swf::blendModeOf(object.blendMode), &object.filters, object.cacheAsBitmap, &object};
    }

    // Draws the objects of list from the first-th (counted from the bottom,
    // from 0) to before the last-th.
    void drawList(const swf::DisplayList& list, const Context& ctx, size_t first = 0,
                  size_t last = SIZE_MAX);
    Context childContext(const Context& ctx, const swf::Matrix& m,
                         const swf::ColorTransform& cx) const;
    void drawCharacter(uint16_t id, uint16_t ratio, const swf::TimelineInstance* sprite,
                       const Context& ctx);
    void drawCharacterOf(uint16_t id, const swf::Character& character, uint16_t ratio,
                         const Context& ctx);
    // Draws an object that may need a layer of its own (layer_drawing.cpp).
    void drawPlaced(uint16_t id, uint16_t ratio, const swf::TimelineInstance* sprite,
                    const Effects& effects, const Context& ctx);
    void drawLayered(uint16_t id, uint16_t ratio, const swf::TimelineInstance* sprite,
                     const Effects& effects, const Context& ctx);
    // Where a character draws under toDevice, filters of nested objects
    // included; conservative, from the bounds the file declares.
    DeviceRect deviceBounds(uint16_t id, uint16_t ratio, const swf::TimelineInstance* sprite,
                            const swf::FieldInstance* field, const raster::Affine& toDevice,
                            const FilterScale& scale, int nesting);
    // drawing: the drawing API's shape the outline is of, whose bitmap
    // fills name its bitmaps; null for the movie's shapes.
    // keepStrokes: its stroked lines are kept for the next frames (not for
    // outlines made for one draw).
    void drawOutline(const ShapeOutline& outline, const Context& ctx,
                     const swf::Drawing* drawing = nullptr, bool keepStrokes = true);
    // An outline placed in a clip through placement (ctx's transform has
    // it), drawn through the clip's grid.
    void drawSliced(const ShapeOutline& outline, const swf::Matrix& placement,
                    const swf::ScalingGridMap& grid, const Context& ctx,
                    const swf::Drawing* drawing = nullptr);
    // What a sprite instance shows: its drawing, then its list.
    void drawSpriteContent(const swf::TimelineInstance& sprite, const Context& ctx);
    // A clip with an opaque background or a scroll rectangle set by script
    // (script_display.cpp).
    void drawFramed(const swf::TimelineInstance& sprite, const Context& ctx);
    // Where a clip's content is drawn: shifted by its scroll rectangle.
    Context scrolledContext(const swf::TimelineInstance& sprite, const Context& ctx) const;
    // What an opaque background fills, in the clip's space: its scroll
    // rectangle, else its content's bounds; none with nothing to fill.
    std::optional<swf::Rect> backgroundRect(const swf::TimelineInstance& sprite, int nesting);
    // The root clip as drawList draws a sprite's content (script_display.cpp).
    void drawRoot(const swf::TimelineInstance& root, const Context& ctx);
    // What changed of the root's own look since the frame kept: forgets
    // that frame when its background or scroll rectangle did; returns where
    // its drawing was and is when only that changed. content is the
    // context its content is measured in.
    std::vector<raster::IntRect> rootChanges(const swf::TimelineInstance& root,
                                             const Context& content, bool frameKept);
    // A script's bitmap (attachBitmap), from its top left corner a pixel to
    // a pixel (script_display.cpp).
    void drawScriptBitmap(const swf::Bitmap& image, bool smoothing, swf::PixelSnapping snapping,
                          const Context& ctx);
    // The area a line style covers along lines under toDevice, kept while
    // the transform stays (unless reuse_ is off).
    const raster::Path& strokedArea(const std::vector<StrokeSubpath>& lines,
                                    const swf::LineStyle& style, const raster::Affine& toDevice,
                                    bool keep);
    void drawGlyphs(const std::vector<PlacedGlyph>& glyphs, const Context& ctx);
    // Glyphs of one colour and kind, filled a piece at a time (glyph_pieces.h).
    void drawGlyphRun(std::span<const PlacedGlyph> run, const Context& ctx);
    void drawText(const TextDrawing& drawing, const Context& ctx);
    void fillRect(const swf::Rect& rect, swf::Rgba color, const Context& ctx);
    void drawButton(const swf::Button& button, const Context& ctx);
    void fillPath(const raster::Path& path, raster::FillRule rule, const raster::Paint& paint,
                  const Context& ctx);
    // Where an object of the root list may draw, and how many draws it takes.
    ObjectExtent extentOf(const swf::DisplayObject& object, const Context& ctx);
    // Notes an object drawn while an open sprite of the root list is
    // measured, and what it reached, from construction to destruction.
    class DrawnNote {
    public:
        DrawnNote(SceneRenderer& renderer, swf::Depth depth, const swf::DisplayObject& object,
                  int level, bool open);
        ~DrawnNote();
        DrawnNote(const DrawnNote&) = delete;
        DrawnNote& operator=(const DrawnNote&) = delete;

    private:
        SceneRenderer& renderer_;
        size_t index_ = SIZE_MAX;
        raster::IntRect reachBefore_;
    };
    // The mask of a clip layer of the root list within its reach; ctx is
    // the one it is measured in.
    std::shared_ptr<const std::vector<uint8_t>> clipCoverage(const swf::DisplayObject& object,
                                                             Context ctx,
                                                             const raster::IntRect& reach);
    // Fills mask (cleared where the canvas draws) as the index-th object of
    // root, a clip layer, fills it, from the coverage measured for this
    // frame; false, leaving mask alone, when there is none to copy.
    bool copyRootMask(size_t index, raster::Mask& mask);
    // Whether the index-th object of root can be left out: it reaches no
    // draw area (its draws still count against the budget).
    bool skipsRootObject(size_t index, const swf::DisplayObject& object);

    const ShapeOutline& shapeOutline(const swf::Shape& shape);
    const ShapeOutline& morphOutline(const swf::MorphShape& morph, uint16_t ratio);
    const ShapeOutline& drawingOutline(const swf::Drawing& drawing);
    // A glyph's outline in its own units: an embedded font's edges, or a
    // device font's path. Null for a glyph the font does not have.
    struct GlyphShape {
        ShapeOutline outline;
        raster::Path path;
        GlyphBox box;
    };
    const GlyphShape* glyphShape(const PlacedGlyph& glyph);
    const TextDrawing& textDrawing(uint16_t id, const swf::Character& character);
    const TextDrawing& fieldDrawing(const swf::FieldInstance& field);
    const swf::TimelineInstance* buttonSprite(uint16_t id, const swf::Sprite& sprite);
    raster::Mask* acquireMask();
    // The mask of a clip masked by script: its mask clip's fills, or its
    // mask field's text and box, where they are on the stage, within ctx's
    // clip; null when none could be had.
    raster::Mask* scriptMask(const swf::TimelineInstance& masked, const Context& ctx);

    // The canvas for target, whole; kept from frame to frame while the
    // target stays, so that its rasterizer's scratch memory is not given
    // back to the system and asked for again each frame.
    raster::Canvas& canvasFor(const swf::PixelTarget& target);

    const swf::Movie& movie_;
    std::shared_ptr<text::FontSource> fonts_;
    std::unique_ptr<raster::Canvas> targetCanvas_;
    swf::PixelTarget canvasTarget_;
    raster::Canvas* canvas_ = nullptr;
    raster::PixelImage image_;  // the pixels canvas_ draws into
    bool smoothBitmaps_ = true;

    // Geometry converted once per character (and per ratio for morphs).
    std::unordered_map<uint16_t, ShapeOutline> shapes_;
    std::map<std::pair<uint16_t, uint16_t>, ShapeOutline> morphs_;
    std::unordered_map<uint64_t, ShapeOutline> drawings_;  // by Drawing::serial
    std::map<std::pair<uint16_t, uint32_t>, GlyphShape> glyphs_;
    std::map<std::pair<const text::FontFace*, uint32_t>, GlyphShape> deviceGlyphs_;
    // The run of glyphs being drawn, kept for its memory: each glyph's shape
    // and transform to the device, its reach, and the pieces they make.
    struct RunGlyph {
        const GlyphShape* shape;
        raster::Affine toDevice;
    };
    std::vector<RunGlyph> glyphRun_;
    // The paths of an outline's fills and of a run's glyphs, built one at a
    // time; kept, so that their memory is not asked for again every fill.
    raster::Path outlinePath_;
    raster::Path glyphPath_;
    std::vector<raster::IntRect> glyphReaches_;
    GlyphPieces glyphPieces_;
    std::unordered_map<uint16_t, TextDrawing> texts_;
    std::unordered_map<uint64_t, TextDrawing> fieldTexts_;  // by FieldInstance::version
    std::unordered_map<uint16_t, std::unique_ptr<swf::TimelineInstance>> buttonSprites_;
    // Stroked lines by the outline's lines they come from (dropped with
    // the outlines), for the transform they were made for.
    struct Stroked {
        raster::Affine toDevice;
        raster::Path area;
        bool made = false;
    };
    std::unordered_map<const std::vector<StrokeSubpath>*, Stroked> strokes_;
    raster::Path unkeptStroke_;  // the last stroke made while reuse_ is off
    // Buffers kept from stroke to stroke: the outline before stroking, and
    // the stroker's own.
    raster::Path strokeOutline_;
    raster::PathStroker stroker_;

    // Masks are reused from frame to frame; the first masksInUse_ are taken.
    std::vector<std::unique_ptr<raster::Mask>> masks_;
    size_t masksInUse_ = 0;

    // Limits on what one frame may ask for, reset by render().
    size_t drawsLeft_ = 0;
    std::vector<uint16_t> buttonsOpen_;  // buttons being drawn, outermost first

    // The last frame, to draw again only what changed, and the layers of
    // objects with effects; both unused when reuse_ is off.
    bool reuse_ = true;
    BackdropCache backdrop_;
    LayerCache layers_;
    raster::Surface recoloured_;  // a kept layer with its colour transform applied
    std::optional<swf::Rect> focusRect_;
    std::optional<raster::IntRect> focusDrawn_;  // the focus frame's reach in it
    // The root's own look in the frame kept, and where its drawing reached.
    struct RootLook {
        uint64_t drawingSerial = 0;
        uint64_t bitmapsVersion = 0;
        std::optional<swf::Rgba> background;
        std::optional<swf::Rect> backgroundRect;
        std::optional<swf::Rect> scrollRect;
        bool effects = false;  // filters, a blend mode or bitmap caching
        bool operator==(const RootLook&) const = default;
    };
    RootLook rootLook_;
    raster::IntRect rootDrawingReach_;
    // While measuring, fills only add their bounds to reach_ (masks too:
    // unusedMask_ stands for the mask of a clip layer being measured).
    bool measuring_ = false;
    raster::IntRect reach_;
    DrawnObjects* drawnLog_ = nullptr;  // where DrawnNote notes, while measuring
    raster::Mask unusedMask_;
    raster::Mask clipScratch_;  // where clipCoverage fills a clip layer's mask
    // What this frame draws again, and where the root objects reach.
    const std::vector<raster::IntRect>* areas_ = nullptr;
    const std::vector<ObjectExtent>* rootExtents_ = nullptr;
};

}  // namespace render
