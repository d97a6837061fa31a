#include "render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "render/focus_frame.h"
#include "render/glyph_pieces.h"
#include "render/morph_outline.h"
#include "render/outline_paths.h"
#include "render/paint_builder.h"
#include "render/sliced_outline.h"
#include "render/stage_transform.h"

namespace render {

namespace {

// Sprites and buttons may nest (or contain themselves, in a broken file):
// deeper nesting than this is not drawn.
constexpr int kMaxNesting = 32;

// A frame draws at most this many characters: a broken file whose sprites or
// buttons place each other could otherwise ask for billions.
constexpr size_t kMaxDrawsPerFrame = 1 << 16;

// Clip layers active at once, all nesting levels together. Each mask is a
// full-size coverage plane; objects under a clip layer beyond this many are
// not drawn.
constexpr size_t kMaxMasksInUse = 64;

// Morph shapes are cached per ratio; a tween visits a few dozen ratios, so
// a larger cache only means the file animates something unusual.
constexpr size_t kMaxCachedMorphs = 4096;

// Stroked lines kept between frames at most.
constexpr size_t kMaxKeptStrokes = 1024;

}  // namespace

SceneRenderer::SceneRenderer(const swf::Movie& movie, std::shared_ptr<text::FontSource> fonts)
    : movie_(movie), fonts_(std::move(fonts)) {}

SceneRenderer::~SceneRenderer() = default;

std::vector<raster::IntRect> SceneRenderer::render(const swf::TimelineInstance& root,
                                                   const swf::PixelTarget& target,
                                                   swf::StageFit fit, swf::Quality quality,
                                                   bool targetHoldsLastFrame) {
    if (target.width <= 0 || target.height <= 0 || !target.pixels) return {};
    raster::Canvas& canvas = canvasFor(target);
    canvas_ = &canvas;
    image_ = {target.pixels, target.width, target.height, target.stride, 0, 0};
    const bool low = quality == swf::Quality::Low;
    canvas.setAntiAlias(low ? raster::AntiAlias::None : raster::AntiAlias::Exact);
    // The Flash Player smooths bitmaps at high and best quality only, and
    // there only fills that ask for it (SWF 8's non-smoothed fill types
    // do not).
    smoothBitmaps_ = quality == swf::Quality::High || quality == swf::Quality::Best;
    masksInUse_ = 0;
    drawsLeft_ = kMaxDrawsPerFrame;
    buttonsOpen_.clear();

    Context ctx;
    ctx.toDevice = toAffine(stageToDevice(movie_.header.stage, target.width, target.height, fit));
    ctx.stageToDevice = ctx.toDevice;
    ctx.filterScale = {std::hypot(ctx.toDevice.a, ctx.toDevice.b) * swf::kTwipsPerPixel,
                       std::hypot(ctx.toDevice.c, ctx.toDevice.d) * swf::kTwipsPerPixel};
    if (!reuse_) {
        const swf::Rgba bg = movie_.background;
        canvas.clear({bg.r, bg.g, bg.b, 255});
        drawRoot(root, ctx);
        if (focusRect_) drawFocusFrame(canvas, focusFrameReach(*focusRect_, ctx.stageToDevice));
        canvas_ = nullptr;
        return {raster::IntRect{0, 0, target.width, target.height}};
    }
    layers_.beginFrame();
    // Draw again only where the frame differs from the cached last one,
    // over a copy of it unless target still holds it.
    const BackdropSetup setup{target.width, target.height, fit, quality, kMaxDrawsPerFrame};
    // The focus frame lies over everything: where it comes, goes or moves
    // the frame is drawn whole.
    std::optional<raster::IntRect> focusReach;
    if (focusRect_) focusReach = focusFrameReach(*focusRect_, ctx.stageToDevice);
    if (focusReach != focusDrawn_) backdrop_.forget();
    focusDrawn_ = focusReach;
    // Root objects are measured where the root draws its content.
    const Context content = scrolledContext(root, ctx);
    const std::vector<raster::IntRect> rootChanged =
        rootChanges(root, content, backdrop_.holds(setup));
    bool cached = backdrop_.holds(setup);
    const bool inPlace = cached && targetHoldsLastFrame && backdrop_.lastDrawnInto(target);
    // The last frame stayed only where it was drawn: elsewhere it is drawn whole.
    if (cached && !inPlace && !backdrop_.holdsPixels()) {
        backdrop_.forget();
        cached = false;
    }
    const swf::DisplayList& list = root.displayList();
    std::vector<const swf::DisplayObject*> objects;
    objects.reserve(list.size());
    for (const auto& [depth, object] : list) objects.push_back(&object);
    const std::vector<raster::IntRect> areas = backdrop_.changedAreas(
        backdropKeys(list, movie_), setup, [&](size_t i) { return extentOf(*objects[i], content); },
        rootChanged);
    if (cached && !inPlace) backdrop_.copyTo(target);
    if (!areas.empty()) {
        canvas.setDrawAreas(areas);
        const swf::Rgba bg = movie_.background;
        canvas.clear({bg.r, bg.g, bg.b, 255});
        areas_ = &areas;
        rootExtents_ = &backdrop_.extents();
        drawRoot(root, ctx);
        if (focusReach) drawFocusFrame(canvas, *focusReach);
        areas_ = nullptr;
        rootExtents_ = nullptr;
    }
    backdrop_.store(target, areas, targetHoldsLastFrame);
    canvas_ = nullptr;
    if (cached && !inPlace) return {raster::IntRect{0, 0, target.width, target.height}};
    return areas;
}

void SceneRenderer::drawOffscreen(const swf::TimelineInstance* sprite, const swf::Bitmap* bitmap,
                                  bool smoothing, const raster::Affine& toDevice,
                                  const swf::ColorTransform& cx, const swf::PixelTarget& target,
                                  const raster::IntRect& area) {
    if (target.width <= 0 || target.height <= 0 || !target.pixels || area.empty()) return;
    raster::Canvas canvas(target.pixels, target.width, target.height, target.stride);
    canvas.setAntiAlias(raster::AntiAlias::Exact);
    canvas.setDrawAreas({&area, 1});
    canvas_ = &canvas;
    image_ = {target.pixels, target.width, target.height, target.stride, 0, 0};
    smoothBitmaps_ = smoothing;
    masksInUse_ = 0;
    drawsLeft_ = kMaxDrawsPerFrame;
    buttonsOpen_.clear();
    Context ctx;
    ctx.toDevice = toDevice;
    ctx.stageToDevice = toDevice;
    ctx.cx = toRasterTransform(cx);
    ctx.filterScale = {std::hypot(toDevice.a, toDevice.b) * swf::kTwipsPerPixel,
                       std::hypot(toDevice.c, toDevice.d) * swf::kTwipsPerPixel};
    try {
        if (sprite)
            drawCharacter(0, 0, sprite, ctx);
        else if (bitmap)
            drawScriptBitmap(*bitmap, smoothing, swf::PixelSnapping::Never, ctx);
    } catch (const std::bad_alloc&) {
    }
    canvas_ = nullptr;
}

raster::Canvas& SceneRenderer::canvasFor(const swf::PixelTarget& target) {
    const bool same = targetCanvas_ && target.pixels == canvasTarget_.pixels &&
                      target.width == canvasTarget_.width &&
                      target.height == canvasTarget_.height &&
                      target.stride == canvasTarget_.stride;
    if (!same) {
        targetCanvas_ = std::make_unique<raster::Canvas>(target.pixels, target.width, target.height,
                                                         target.stride);
        canvasTarget_ = target;
    }
    const raster::IntRect whole{0, 0, target.width, target.height};
    targetCanvas_->setDrawAreas({&whole, 1});
    return *targetCanvas_;
}

void SceneRenderer::setReuse(bool reuse) {
    reuse_ = reuse;
    backdrop_ = {};
    layers_.clear();
}

ObjectExtent SceneRenderer::extentOf(const swf::DisplayObject& object, const Context& ctx) {
    if (!object.visible) return {};
    // Drawn as drawList draws it, but with no clip layer over it, and a clip
    // layer as the mask it adds to (fills only).
    Context child = childContext(ctx, object.matrix, object.colorTransform);
    child.buttonState = object.buttonState;
    child.field = object.field.get();
    child.bitmapObject = object.bitmap ? &object : nullptr;
    if (object.clipDepth != 0) child.maskOut = &unusedMask_;
    measuring_ = true;
    reach_ = {};
    const size_t drawsLeft = drawsLeft_;
    const Effects effects = effectsOf(object);
    // An open sprite notes what it draws, object by object.
    std::shared_ptr<DrawnObjects> drawn;
    if (object.sprite && object.clipDepth == 0 && !effects.any())
        drawn = std::make_shared<DrawnObjects>();
    drawnLog_ = drawn.get();
    drawPlaced(object.characterId, object.ratio, object.sprite.get(), effects, child);
    drawnLog_ = nullptr;
    ObjectExtent extent{reach_, drawsLeft - drawsLeft_, nullptr, std::move(drawn)};
    drawsLeft_ = drawsLeft;
    measuring_ = false;
    if (object.clipDepth != 0) extent.mask = clipCoverage(object, child, extent.reach);
    return extent;
}

std::shared_ptr<const std::vector<uint8_t>> SceneRenderer::clipCoverage(
    const swf::DisplayObject& object, Context ctx, const raster::IntRect& reach) {
    // Filled as drawList fills a clip layer's mask, within the reach that
    // its fills were measured to have.
    if (clipScratch_.width() != canvas_->width() || clipScratch_.height() != canvas_->height())
        clipScratch_ = raster::Mask(canvas_->width(), canvas_->height());
    const size_t width = size_t(reach.x1 - reach.x0);
    clipScratch_.clear();
    ctx.maskOut = &clipScratch_;
    ctx.clip = nullptr;
    const size_t drawsLeft = drawsLeft_;
    drawCharacter(object.characterId, object.ratio, object.sprite.get(), ctx);
    drawsLeft_ = drawsLeft;
    auto values = std::make_shared<std::vector<uint8_t>>(width * size_t(reach.y1 - reach.y0));
    for (int y = reach.y0; y < reach.y1; ++y)
        std::copy_n(clipScratch_.row(y) + reach.x0, width,
                    values->data() + size_t(y - reach.y0) * width);
    return values;
}

bool SceneRenderer::skipsRootObject(size_t index, const swf::DisplayObject& object) {
    // Clip layers are always built: they decide what shows of the objects
    // above them.
    if (!rootExtents_ || measuring_ || object.clipDepth != 0) return false;
    const ObjectExtent& extent = (*rootExtents_)[index];
    for (const raster::IntRect& area : *areas_)
        if (!raster::intersection(area, extent.reach).empty()) return false;
    drawsLeft_ -= std::min(drawsLeft_, extent.draws);
    return true;
}

SceneRenderer::DrawnNote::DrawnNote(SceneRenderer& renderer, swf::Depth depth,
                                    const swf::DisplayObject& object, int level, bool open)
    : renderer_(renderer) {
    DrawnObjects* log = renderer.measuring_ ? renderer.drawnLog_ : nullptr;
    if (!log) return;
    index_ = log->size();
    log->push_back({contentEntryOf(depth, object, level), {}, open});
    reachBefore_ = renderer.reach_;
    renderer.reach_ = {};
}

SceneRenderer::DrawnNote::~DrawnNote() {
    if (index_ == SIZE_MAX) return;
    (*renderer_.drawnLog_)[index_].reach = renderer_.reach_;
    renderer_.reach_ = raster::unite(reachBefore_, renderer_.reach_);
}

bool SceneRenderer::copyRootMask(size_t index, raster::Mask& mask) {
    // Only whole: a mask cut short by the frame's budget is not the one
    // measured.
    if (!rootExtents_ || measuring_) return false;
    const ObjectExtent& extent = (*rootExtents_)[index];
    if (!extent.mask || drawsLeft_ < extent.draws) return false;
    drawsLeft_ -= extent.draws;
    const raster::IntRect& r = extent.reach;
    const size_t width = size_t(r.x1 - r.x0);
    for (const raster::IntRect& area : canvas_->drawAreas()) {
        const raster::IntRect part = raster::intersection(area, r);
        for (int y = part.y0; y < part.y1; ++y)
            std::copy_n(extent.mask->data() + size_t(y - r.y0) * width + size_t(part.x0 - r.x0),
                        part.x1 - part.x0, mask.rowToWrite(y, part.x0, part.x1) + part.x0);
    }
    return true;
}

SceneRenderer::Context SceneRenderer::childContext(const Context& ctx, const swf::Matrix& m,
                                                   const swf::ColorTransform& cx) const {
    Context child = ctx;
    child.toDevice = raster::Affine::multiply(ctx.toDevice, toAffine(m));
    if (!cx.isIdentity())
        child.cx = raster::ColorTransform::multiply(ctx.cx, toRasterTransform(cx));
    child.nesting = ctx.nesting + 1;
    child.placement = &m;
    child.slicing = ctx.gridForChildren;
    child.gridForChildren = nullptr;
    return child;
}

void SceneRenderer::drawList(const swf::DisplayList& list, const Context& ctx, size_t first,
                             size_t last) {
    if (ctx.nesting > kMaxNesting) return;
    struct ActiveClip {
        swf::Depth lastDepth;
        raster::Mask* mask;  // null: the clip could not be built, nothing under it shows
    };
    std::vector<ActiveClip> clips;
    const size_t masksBefore = masksInUse_;
    size_t index = 0;
    for (const auto& [depth, object] : list) {
        // Objects before `first` hold no clip layers.
        if (index >= last) break;
        if (index++ < first) continue;
        std::erase_if(clips, [d = depth](const ActiveClip& c) { return d > c.lastDepth; });
        if (!object.visible) continue;
        if (!clips.empty() && !clips.back().mask) continue;
        // A clip that masks another by script shows only as that mask.
        if (object.sprite && object.sprite->maskedClip()) continue;
        if (object.field && object.field->maskedClip()) continue;
        if (ctx.nesting == 0 && skipsRootObject(index - 1, object)) continue;
        Context child = childContext(ctx, object.matrix, object.colorTransform);
        child.buttonState = object.buttonState;
        child.field = object.field.get();
        child.bitmapObject = object.bitmap ? &object : nullptr;
        // The newest clip already holds the intersection with the ones before.
        child.clip = clips.empty() ? ctx.clip : clips.back().mask;
        const Effects effects = effectsOf(object);
        // Masks and objects without a layer draw their sprites' objects
        // straight onto the canvas.
        const bool open = object.sprite && (ctx.maskOut || object.clipDepth != 0 || !effects.any());
        const DrawnNote note(*this, depth, object, ctx.nesting, open);
        if (object.clipDepth != 0) {
            // Clip layers inside a mask being built do not clip the mask.
            if (ctx.maskOut) continue;
            raster::Mask* mask = acquireMask();
            if (!mask) {
                clips.push_back({object.clipDepth, nullptr});
                continue;
            }
            if (ctx.nesting != 0 || !copyRootMask(index - 1, *mask)) {
                Context maskCtx = child;
                maskCtx.maskOut = mask;
                maskCtx.clip = nullptr;
                drawCharacter(object.characterId, object.ratio, object.sprite.get(), maskCtx);
            }
            if (child.clip) mask->intersect(*child.clip);
            clips.push_back({object.clipDepth, mask});
            continue;
        }
        const size_t masksBeforeObject = masksInUse_;
        // Measuring takes the whole clip, as the mask may move anywhere;
        // inside a mask being built only shapes count.
        if (object.sprite && object.sprite->maskedByScript() && !ctx.maskOut && !measuring_) {
            child.clip = scriptMask(*object.sprite, child);
            if (!child.clip) continue;
        }
        drawPlaced(object.characterId, object.ratio, object.sprite.get(), effects, child);
        masksInUse_ = masksBeforeObject;
    }
    masksInUse_ = masksBefore;
}

void SceneRenderer::drawCharacter(uint16_t id, uint16_t ratio, const swf::TimelineInstance* sprite,
                                  const Context& ctx) {
    if (ctx.nesting > kMaxNesting || drawsLeft_ == 0) return;
    --drawsLeft_;
    // A character too large to draw (its outline or layer cannot get the
    // memory) is left out alone; the rest of the frame still draws.
    try {
        // A sprite instance draws its own content, whatever made it (scripts
        // make clips of no character).
        if (sprite) {
            if (sprite->scrollRect || sprite->opaqueBackground)
                drawFramed(*sprite, ctx);
            else
                drawSpriteContent(*sprite, ctx);
            return;
        }
        if (ctx.bitmapObject) {
            drawScriptBitmap(ctx.bitmapObject->bitmap->image, ctx.bitmapObject->bitmapSmoothing,
                             ctx.bitmapObject->pixelSnapping, ctx);
            return;
        }
        if (ctx.field && !ctx.field->asDefined()) {
            drawText(fieldDrawing(*ctx.field), ctx);
            return;
        }
        const swf::Character* character = movie_.character(id);
        if (character) drawCharacterOf(id, *character, ratio, ctx);
    } catch (const std::bad_alloc&) {
    }
}

void SceneRenderer::drawSpriteContent(const swf::TimelineInstance& sprite, const Context& outer) {
    Context ctx = outer;
    ctx.forceSmoothing = outer.forceSmoothing || sprite.forceSmoothing;
    std::optional<swf::ScalingGridMap> grid;
    if (ctx.placement) grid = swf::scalingGridOf(movie_, sprite, *ctx.placement);
    if (sprite.drawing) {
        const ShapeOutline& outline = drawingOutline(*sprite.drawing);
        if (grid)
            drawSliced(outline, {}, *grid, ctx, sprite.drawing.get());
        else
            drawOutline(outline, ctx, sprite.drawing.get());
    }
    Context inner = ctx;
    inner.gridForChildren = grid ? &*grid : nullptr;
    drawList(sprite.displayList(), inner);
}

void SceneRenderer::drawSliced(const ShapeOutline& outline, const swf::Matrix& placement,
                               const swf::ScalingGridMap& grid, const Context& ctx,
                               const swf::Drawing* drawing) {
    // The grid's space lands through the clip's transform without the size
    // of its own scale: corners and strokes keep their size.
    const std::optional<raster::Affine> back = toAffine(placement).inverted();
    if (!back) return;
    Context sliced = ctx;
    sliced.toDevice =
        raster::Affine::multiply(raster::Affine::multiply(ctx.toDevice, *back),
                                 raster::Affine::scaling(1 / grid.scaleX(), 1 / grid.scaleY()));
    drawOutline(slicedOutline(outline, placement, grid), sliced, drawing, false);
}

void SceneRenderer::drawCharacterOf(uint16_t id, const swf::Character& c, uint16_t ratio,
                                    const Context& ctx) {
    const swf::Character* character = &c;
    const bool sliced = ctx.slicing && ctx.placement;
    if (auto* shape = std::get_if<swf::Shape>(character)) {
        if (sliced)
            drawSliced(shapeOutline(*shape), *ctx.placement, *ctx.slicing, ctx);
        else
            drawOutline(shapeOutline(*shape), ctx);
    } else if (auto* morph = std::get_if<swf::MorphShape>(character)) {
        if (sliced)
            drawSliced(morphOutline(*morph, ratio), *ctx.placement, *ctx.slicing, ctx);
        else
            drawOutline(morphOutline(*morph, ratio), ctx);
    } else if (std::holds_alternative<swf::Text>(*character) ||
               std::holds_alternative<swf::EditText>(*character)) {
        drawText(textDrawing(id, *character), ctx);
    } else if (auto* button = std::get_if<swf::Button>(character)) {
        // A button that shows itself (only a broken file does) is drawn once.
        if (std::find(buttonsOpen_.begin(), buttonsOpen_.end(), id) != buttonsOpen_.end()) return;
        buttonsOpen_.push_back(id);
        std::optional<swf::ScalingGridMap> grid;
        auto found = movie_.scalingGrids.find(id);
        if (ctx.placement && found != movie_.scalingGrids.end())
            if (auto content = swf::slicedContentBounds(movie_, *button, ctx.buttonState))
                grid = swf::ScalingGridMap::make(*content, found->second, *ctx.placement);
        Context inner = ctx;
        inner.gridForChildren = grid ? &*grid : nullptr;
        drawButton(*button, inner);
        buttonsOpen_.pop_back();
    }
}

void SceneRenderer::fillPath(const raster::Path& path, raster::FillRule rule,
                             const raster::Paint& paint, const Context& ctx) {
    if (path.empty()) return;
    if (measuring_) {
        reach_ = raster::unite(reach_, canvas_->reach(path));
        return;
    }
    if (ctx.maskOut)
        ctx.maskOut->fill(path, rule, canvas_->antiAlias());
    else
        canvas_->fill(path, rule, paint, ctx.clip);
}

void SceneRenderer::drawOutline(const ShapeOutline& outline, const Context& ctx,
                                const swf::Drawing* drawing, bool keepStrokes) {
    const raster::FillRule rule =
        outline.nonzero ? raster::FillRule::NonZero : raster::FillRule::EvenOdd;
    const BitmapLookup bitmaps = [this, drawing](uint16_t id) -> const swf::Bitmap* {
        if (drawing) return id < drawing->bitmaps.size() ? &drawing->bitmaps[id]->image : nullptr;
        const swf::Character* c = movie_.character(id);
        return c ? std::get_if<swf::Bitmap>(c) : nullptr;
    };
    const PaintOptions options{smoothBitmaps_, ctx.forceSmoothing};
    raster::Path& path = outlinePath_;
    for (const StyleGroup& group : outline.groups) {
        for (size_t i = 0; i < group.fills.size(); ++i) {
            if (group.fills[i].empty()) continue;
            auto paint =
                paintForFill(group.styles.fills[i], ctx.toDevice, ctx.cx, bitmaps, options);
            if (!paint && !ctx.maskOut) continue;
            path.clear();
            appendEdges(path, group.fills[i], ctx.toDevice);
            fillPath(path, rule, paint ? *paint : raster::Paint{}, ctx);
        }
        // Strokes do not take part in masks, as in the authoring tool.
        if (ctx.maskOut) continue;
        for (size_t i = 0; i < group.lines.size(); ++i) {
            if (group.lines[i].empty()) continue;
            const swf::LineStyle& style = group.styles.lines[i];
            std::optional<raster::Paint> paint;
            if (style.fill)
                paint = paintForFill(*style.fill, ctx.toDevice, ctx.cx, bitmaps, options);
            else
                paint = raster::Paint{toRaster(style.color), ctx.cx};
            if (!paint) continue;
            fillPath(strokedArea(group.lines[i], style, ctx.toDevice, keepStrokes),
                     raster::FillRule::NonZero, *paint, ctx);
        }
    }
}

const raster::Path& SceneRenderer::strokedArea(const std::vector<StrokeSubpath>& lines,
                                               const swf::LineStyle& style,
                                               const raster::Affine& toDevice, bool keep) {
    // Still objects are drawn again wherever something moves over them:
    // their strokes, round joins most of all, cost more to outline than to
    // fill.
    const auto strokeInto = [&](raster::Path& area) {
        strokeOutline_.clear();
        appendSubpaths(strokeOutline_, lines, toDevice);
        stroker_.stroke(strokeOutline_, strokeFor(style, toDevice), area);
    };
    if (!reuse_ || !keep) {
        strokeInto(unkeptStroke_);
        return unkeptStroke_;
    }
    auto found = strokes_.find(&lines);
    if (found == strokes_.end()) {
        // Morphs make new outlines as they go: the oldest strokes are not
        // worth keeping all.
        if (strokes_.size() >= kMaxKeptStrokes) strokes_.clear();
        found = strokes_.try_emplace(&lines).first;
    }
    Stroked& kept = found->second;
    const raster::Affine& m = kept.toDevice;
    if (!kept.made || m.a != toDevice.a || m.b != toDevice.b || m.c != toDevice.c ||
        m.d != toDevice.d || m.tx != toDevice.tx || m.ty != toDevice.ty) {
        strokeInto(kept.area);
        kept.toDevice = toDevice;
        kept.made = true;
    }
    return kept.area;
}

void SceneRenderer::drawGlyphs(const std::vector<PlacedGlyph>& glyphs, const Context& ctx) {
    // Runs of glyphs in one colour and of one kind fill together.
    size_t first = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const bool runEnds = i + 1 == glyphs.size() || !(glyphs[i + 1].color == glyphs[i].color) ||
                             !glyphs[i + 1].face != !glyphs[i].face;
        if (!runEnds) continue;
        drawGlyphRun(std::span(glyphs).subspan(first, i + 1 - first), ctx);
        first = i + 1;
    }
}

void SceneRenderer::drawGlyphRun(std::span<const PlacedGlyph> run, const Context& ctx) {
    glyphRun_.clear();
    glyphReaches_.clear();
    for (const PlacedGlyph& glyph : run) {
        const GlyphShape* shape = glyphShape(glyph);
        const raster::Affine m = raster::Affine::multiply(ctx.toDevice, toAffine(glyph.matrix));
        glyphRun_.push_back({shape, m});
        glyphReaches_.push_back(shape ? glyphReach(shape->box, m) : raster::IntRect{});
    }
    groupGlyphs(glyphReaches_, glyphPieces_);
    // Embedded glyphs are even-odd by the format; TrueType outlines wind one
    // way and may overlap themselves, which even-odd would punch holes into.
    const raster::FillRule rule =
        run.front().face ? raster::FillRule::NonZero : raster::FillRule::EvenOdd;
    const raster::Paint paint{toRaster(run.front().color), ctx.cx};
    // Pieces that no draw area reaches are not built (they would draw
    // nothing), unless their reach is what is asked for.
    const bool onCanvas = !measuring_ && !ctx.maskOut;
    raster::Path& path = glyphPath_;
    for (uint32_t piece = 0; piece < glyphPieces_.reaches.size(); ++piece) {
        const raster::IntRect& reach = glyphPieces_.reaches[piece];
        if (reach.empty()) continue;
        if (onCanvas && std::none_of(canvas_->drawAreas().begin(), canvas_->drawAreas().end(),
                                     [&](const raster::IntRect& area) {
                                         return !raster::intersection(area, reach).empty();
                                     }))
            continue;
        path.clear();
        for (size_t i = 0; i < glyphRun_.size(); ++i) {
            if (glyphPieces_.pieceOf[i] != piece) continue;
            const auto& [shape, m] = glyphRun_[i];
            if (run[i].face) {
                raster::Path placed = shape->path;
                placed.transform(m);
                path.append(placed);
            } else {
                for (const StyleGroup& group : shape->outline.groups)
                    for (const auto& edges : group.fills) appendEdges(path, edges, m);
            }
        }
        fillPath(path, rule, paint, ctx);
    }
}

void SceneRenderer::fillRect(const swf::Rect& rect, swf::Rgba color, const Context& ctx) {
    fillPath(rectPath(rect, ctx.toDevice), raster::FillRule::NonZero,
             raster::Paint{toRaster(color), ctx.cx}, ctx);
}

void SceneRenderer::drawText(const TextDrawing& drawing, const Context& ctx) {
    if (!ctx.maskOut) {
        // The frame is a pixel wide at the field's scale, the box inside it.
        const swf::Rect& b = drawing.bounds;
        const swf::Twips px = swf::kTwipsPerPixel;
        const swf::Rect inner{b.xMin + px, b.xMax - px, b.yMin + px, b.yMax - px};
        if (drawing.border && drawing.background) {
            fillRect(b, drawing.borderColor, ctx);
            fillRect(inner, drawing.backgroundColor, ctx);
        } else if (drawing.border) {
            fillRect({b.xMin, b.xMax, b.yMin, inner.yMin}, drawing.borderColor, ctx);
            fillRect({b.xMin, b.xMax, inner.yMax, b.yMax}, drawing.borderColor, ctx);
            fillRect({b.xMin, inner.xMin, inner.yMin, inner.yMax}, drawing.borderColor, ctx);
            fillRect({inner.xMax, b.xMax, inner.yMin, inner.yMax}, drawing.borderColor, ctx);
        } else if (drawing.background) {
            fillRect(b, drawing.backgroundColor, ctx);
        }
    }
    Context inside = ctx;
    const size_t masksBefore = masksInUse_;
    if (drawing.clipped && !ctx.maskOut) {
        // Text that reaches past the field is cut at its bounds.
        raster::Mask* mask = acquireMask();
        if (mask) {
            Context maskCtx = ctx;
            maskCtx.maskOut = mask;
            fillRect(drawing.bounds, {}, maskCtx);
            if (ctx.clip) mask->intersect(*ctx.clip);
            inside.clip = mask;
        }
    }
    if (!ctx.maskOut)
        for (const TextRect& box : drawing.highlights) fillRect(box.rect, box.color, inside);
    drawGlyphs(drawing.glyphs, inside);
    for (const TextRect& line : drawing.underlines) fillRect(line.rect, line.color, inside);
    if (drawing.caret && !ctx.maskOut) fillRect(drawing.caret->rect, drawing.caret->color, inside);
    masksInUse_ = masksBefore;
}

void SceneRenderer::drawButton(const swf::Button& button, const Context& ctx) {
    std::vector<const swf::ButtonRecord*> records;
    for (const swf::ButtonRecord& record : button.records) {
        if (record.shownIn(ctx.buttonState)) records.push_back(&record);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](auto* x, auto* y) { return x->depth < y->depth; });
    for (const swf::ButtonRecord* record : records) {
        Context child = childContext(ctx, record->matrix, record->colorTransform);
        child.buttonState = swf::ButtonState::Up;
        child.field = nullptr;
        const swf::TimelineInstance* sprite = nullptr;
        if (const swf::Character* c = movie_.character(record->characterId))
            if (auto* s = std::get_if<swf::Sprite>(c)) {
                if (child.nesting > kMaxNesting) continue;
                sprite = buttonSprite(record->characterId, *s);
            }
        const Effects effects{swf::blendModeOf(record->blendMode), &record->filters, false, record};
        drawPlaced(record->characterId, 0, sprite, effects, child);
    }
}

const ShapeOutline& SceneRenderer::shapeOutline(const swf::Shape& shape) {
    auto found = shapes_.find(shape.id);
    if (found == shapes_.end()) found = shapes_.emplace(shape.id, outlineOfShape(shape)).first;
    return found->second;
}

const ShapeOutline& SceneRenderer::morphOutline(const swf::MorphShape& morph, uint16_t ratio) {
    auto key = std::make_pair(morph.id, ratio);
    auto found = morphs_.find(key);
    if (found == morphs_.end()) {
        if (morphs_.size() >= kMaxCachedMorphs) {
            morphs_.clear();
            strokes_.clear();
        }
        found = morphs_.emplace(key, outlineOfMorph(morph, ratio)).first;
    }
    return found->second;
}

const ShapeOutline& SceneRenderer::drawingOutline(const swf::Drawing& drawing) {
    auto found = drawings_.find(drawing.serial);
    if (found == drawings_.end()) {
        if (drawings_.size() >= kMaxCachedMorphs) {
            drawings_.clear();
            strokes_.clear();
        }
        found = drawings_.emplace(drawing.serial, outlineOfShape(drawing.shape)).first;
    }
    return found->second;
}

const SceneRenderer::GlyphShape* SceneRenderer::glyphShape(const PlacedGlyph& glyph) {
    if (glyph.face) {
        auto key = std::make_pair(glyph.face, glyph.glyphIndex);
        auto found = deviceGlyphs_.find(key);
        if (found == deviceGlyphs_.end()) {
            GlyphShape shape;
            shape.path = glyph.face->outline(glyph.glyphIndex);
            shape.box = glyphBoxOf(shape.path);
            found = deviceGlyphs_.emplace(key, std::move(shape)).first;
        }
        return &found->second;
    }
    auto key = std::make_pair(glyph.fontId, glyph.glyphIndex);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return &found->second;
    const swf::Character* c = movie_.character(glyph.fontId);
    const swf::Font* font = c ? std::get_if<swf::Font>(c) : nullptr;
    if (!font || glyph.glyphIndex >= font->glyphs.size()) return nullptr;
    // A glyph's ink is fill style 1, whichever side of its edges it is on.
    swf::ShapeStyles ink;
    ink.fills.emplace_back();
    GlyphShape shape;
    shape.outline =
        buildOutline(ink, absoluteRecords(font->glyphs[glyph.glyphIndex].records), false);
    shape.box = glyphBoxOf(shape.outline);
    return &glyphs_.emplace(key, std::move(shape)).first->second;
}

const TextDrawing& SceneRenderer::textDrawing(uint16_t id, const swf::Character& character) {
    auto found = texts_.find(id);
    if (found != texts_.end()) return found->second;
    const FontLookup fonts = [this](uint16_t fontId) -> const swf::Font* {
        const swf::Character* c = movie_.character(fontId);
        return c ? std::get_if<swf::Font>(c) : nullptr;
    };
    TextDrawing drawing;
    if (auto* text = std::get_if<swf::Text>(&character)) {
        drawing.glyphs = layoutStaticText(*text, fonts, fonts_.get());
    } else if (auto* field = std::get_if<swf::EditText>(&character)) {
        const swf::Font* font = field->fontId ? fonts(*field->fontId) : nullptr;
        drawing = layoutTextField(swf::textFieldFrom(*field, font), fonts, fonts_.get());
    }
    return texts_.emplace(id, std::move(drawing)).first->second;
}

const TextDrawing& SceneRenderer::fieldDrawing(const swf::FieldInstance& field) {
    auto found = fieldTexts_.find(field.version());
    if (found != fieldTexts_.end()) return found->second;
    // Fields that scripts change every frame leave old versions behind.
    if (fieldTexts_.size() >= kMaxCachedMorphs) fieldTexts_.clear();
    const FontLookup fonts = [this](uint16_t fontId) -> const swf::Font* {
        const swf::Character* c = movie_.character(fontId);
        return c ? std::get_if<swf::Font>(c) : nullptr;
    };
    return fieldTexts_.emplace(field.version(), layoutTextField(field.field(), fonts, fonts_.get()))
        .first->second;
}

const swf::TimelineInstance* SceneRenderer::buttonSprite(uint16_t id, const swf::Sprite& sprite) {
    auto found = buttonSprites_.find(id);
    if (found == buttonSprites_.end())
        found = buttonSprites_
                    .emplace(id, std::make_unique<swf::TimelineInstance>(movie_, sprite.timeline))
                    .first;
    return found->second.get();
}

raster::Mask* SceneRenderer::scriptMask(const swf::TimelineInstance& masked, const Context& ctx) {
    const swf::TimelineInstance* maskClip = masked.scriptMask();
    const swf::FieldInstance* maskField = masked.fieldMask();
    const swf::DisplayObject* owner = maskClip ? maskClip->owner() : maskField->owner();
    if (!owner) return nullptr;
    raster::Mask* mask = acquireMask();
    if (!mask) return nullptr;
    swf::Matrix toStage = owner->matrix;
    for (const swf::TimelineInstance* t = maskClip ? maskClip->parent() : &maskField->parent();
         t && t->owner(); t = t->parent())
        toStage = t->owner()->matrix * toStage;
    Context maskCtx = ctx;
    maskCtx.toDevice = raster::Affine::multiply(ctx.stageToDevice, toAffine(toStage));
    maskCtx.maskOut = mask;
    maskCtx.clip = nullptr;
    maskCtx.field = maskField;
    maskCtx.placement = &owner->matrix;
    maskCtx.slicing = nullptr;
    drawCharacter(owner->characterId, owner->ratio, maskClip, maskCtx);
    if (ctx.clip) mask->intersect(*ctx.clip);
    return mask;
}

raster::Mask* SceneRenderer::acquireMask() {
    if (masksInUse_ == kMaxMasksInUse) return nullptr;
    if (masksInUse_ == masks_.size())
        masks_.push_back(std::make_unique<raster::Mask>(canvas_->width(), canvas_->height()));
    raster::Mask* mask = masks_[masksInUse_].get();
    if (mask->width() != canvas_->width() || mask->height() != canvas_->height())
        *mask = raster::Mask(canvas_->width(), canvas_->height());
    ++masksInUse_;
    // Clearing costs what the mask's last clip wrote, not the whole frame.
    mask->clear();
    return mask;
}

}  // namespace render
