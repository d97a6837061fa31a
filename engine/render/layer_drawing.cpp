// Objects with a blend mode, filters or bitmap caching: each is drawn into
// a layer of its own, the filters run over that layer, and the layer is
// composited onto what lies below it with the object's blend mode, as the
// Flash Player does.
#include <algorithm>
#include <cmath>
#include <new>
#include <variant>

#include "raster/effects/image_filters.h"
#include "render/paint_builder.h"
#include "render/scene_renderer.h"

namespace render {

namespace {

// The Flash Player cannot make a layer wider or taller than 8191 pixels,
// or of more than 16,777,215 pixels in all; an object that would need a
// larger one is drawn without its filters and blend mode.
constexpr int kMaxLayerSide = 8191;
constexpr int64_t kMaxLayerPixels = 16777215;

// Antialiasing and hairlines may reach a pixel past declared bounds.
constexpr double kBoundsSlack = 2;

constexpr int kMaxBoundsNesting = 32;

// What a layer shows is compared this many levels deep; drawing stops
// sooner.
constexpr int kMaxLayerNesting = 40;

}  // namespace

void SceneRenderer::drawPlaced(uint16_t id, uint16_t ratio, const swf::TimelineInstance* sprite,
                               const Effects& effects, const Context& ctx) {
    // Clip layers take the shapes of what they hold, not their looks.
    if (!effects.any() || ctx.maskOut) {
        drawCharacter(id, ratio, sprite, ctx);
        return;
    }
    // Alpha and erase act on the layer they are drawn into; with no layer
    // of an enclosing object to act on, the Flash Player draws nothing.
    if ((effects.blend == swf::BlendMode::Alpha || effects.blend == swf::BlendMode::Erase) &&
        !ctx.inLayer)
        return;
    // A layer the memory for which runs out is left out alone.
    try {
        drawLayered(id, ratio, sprite, effects, ctx);
    } catch (const std::bad_alloc&) {
    }
}

void SceneRenderer::drawLayered(uint16_t id, uint16_t ratio, const swf::TimelineInstance* sprite,
                                const Effects& effects, const Context& ctx) {
    // Layers sit on whole pixels, as the Flash Player's cached bitmaps do.
    Context inner = ctx;
    inner.toDevice.tx = std::round(ctx.toDevice.tx);
    inner.toDevice.ty = std::round(ctx.toDevice.ty);
    const std::vector<swf::Filter> none;
    const std::vector<swf::Filter>& filters = effects.filters ? *effects.filters : none;
    const FilterReach reach = filtersReach(filters, ctx.filterScale);

    // The layer holds the object and what its filters spread into, as far
    // as any of it can reach the pixels drawn into.
    DeviceRect area = deviceBounds(id, ratio, sprite, ctx.field, inner.toDevice, ctx.filterScale, 0)
                          .grown(kBoundsSlack + reach.x, kBoundsSlack + reach.y);
    const DeviceRect visible =
        DeviceRect{0, 0, double(image_.width), double(image_.height)}.grown(reach.x, reach.y);
    if (area.empty()) return;
    const double x0 = std::max(std::floor(area.x0), visible.x0);
    const double y0 = std::max(std::floor(area.y0), visible.y0);
    const double x1 = std::min(std::ceil(area.x1), visible.x1);
    const double y1 = std::min(std::ceil(area.y1), visible.y1);
    if (!(x1 > x0 && y1 > y0)) return;
    const double w = x1 - x0, h = y1 - y0;
    if (w > kMaxLayerSide || h > kMaxLayerSide || w * h > double(kMaxLayerPixels)) {
        drawCharacter(id, ratio, sprite, ctx);
        return;
    }
    // The pixels compositing the layer may change.
    const raster::IntRect layerReach =
        raster::intersection(raster::IntRect{int(x0), int(y0), int(x1), int(y1)},
                             raster::IntRect{0, 0, image_.width, image_.height});
    const auto drawAreas = canvas_->drawAreas();
    const bool shows = std::any_of(
        drawAreas.begin(), drawAreas.end(),
        [&](const raster::IntRect& a) { return !raster::intersection(a, layerReach).empty(); });
    inner.inLayer = true;
    if (measuring_ || !shows) {
        // What the layer holds still counts against the frame's budget, as
        // drawing it would, so that the rest of the frame draws the same.
        const bool measuring = measuring_;
        const raster::IntRect reachSoFar = reach_;
        measuring_ = true;
        drawCharacter(id, ratio, sprite, inner);
        measuring_ = measuring;
        reach_ = measuring ? raster::unite(reachSoFar, layerReach) : reachSoFar;
        return;
    }

    // A layer kept from an earlier frame, made for the same content and
    // transform but another whole-pixel translation, is moved: drawing it
    // here would give the same pixels. The cache key holds the layer's
    // rectangle from the rounded translation, so a layer cut at the image's
    // edge is kept only while it is cut the same way.
    LayerKey key;
    raster::Surface* kept = nullptr;
    size_t keptDraws = 0;
    const bool keepable = reuse_ && effects.owner &&
                          appendLayerContent(id, ratio, ctx.buttonState, sprite, ctx.field,
                                             kMaxLayerNesting, key.content);
    if (keepable) {
        key.a = inner.toDevice.a;
        key.b = inner.toDevice.b;
        key.c = inner.toDevice.c;
        key.d = inner.toDevice.d;
        key.left = x0 - inner.toDevice.tx;
        key.top = y0 - inner.toDevice.ty;
        key.width = int(w);
        key.height = int(h);
        key.filterScaleX = ctx.filterScale.x;
        key.filterScaleY = ctx.filterScale.y;
        key.filters = filters;
        key.antiAlias = canvas_->antiAlias();
        key.smoothBitmaps = smoothBitmaps_;
        key.forceSmoothing = ctx.forceSmoothing;
        key.nesting = ctx.nesting;
        key.masksInUse = masksInUse_;
        key.buttonsOpen = buttonsOpen_;
        kept = layers_.find(effects.owner, key, drawsLeft_, &keptDraws);
    }
    raster::Surface drawn;
    raster::Surface* layer = kept;
    if (kept) {
        drawsLeft_ -= keptDraws;
        kept->x = int(x0);
        kept->y = int(y0);
    } else {
        const size_t drawsBefore = drawsLeft_;
        drawn.reset(int(x0), int(y0), int(w), int(h));
        raster::Canvas canvas(drawn.bytes(), drawn.width, drawn.height, drawn.width * 4);
        canvas.setAntiAlias(canvas_->antiAlias());
        raster::Canvas* outerCanvas = canvas_;
        const raster::PixelImage outerImage = image_;
        canvas_ = &canvas;
        image_ = {drawn.bytes(), drawn.width, drawn.height, drawn.width * 4, 0, 0};
        inner.toDevice =
            raster::Affine::multiply(raster::Affine::translation(-x0, -y0), inner.toDevice);
        inner.stageToDevice =
            raster::Affine::multiply(raster::Affine::translation(-x0, -y0), inner.stageToDevice);
        // The colour transform and the clip apply to the finished layer.
        inner.cx = {};
        inner.clip = nullptr;
        drawCharacter(id, ratio, sprite, inner);
        canvas_ = outerCanvas;
        image_ = outerImage;
        applyFilters(drawn, filters, ctx.filterScale);
        layer = &drawn;
        // A layer cut short by the frame's limit is not kept.
        if (keepable && drawsLeft_ > 0) {
            if (raster::Surface* stored =
                    layers_.store(effects.owner, std::move(key), drawn, drawsBefore - drawsLeft_))
                layer = stored;
        }
    }
    if (!ctx.cx.isIdentity()) {
        // The kept layer stays as its filters left it.
        if (layer != &drawn) {
            recoloured_ = *layer;
            layer = &recoloured_;
        }
        raster::applyColorTransform(*layer, ctx.cx);
    }
    // Each draw area once: the pixels outside them already hold the layer.
    for (const raster::IntRect& drawArea : canvas_->drawAreas())
        raster::compositeSurface(*layer, image_, rasterBlendMode(effects.blend), ctx.clip,
                                 drawArea);
}

DeviceRect SceneRenderer::deviceBounds(uint16_t id, uint16_t ratio,
                                       const swf::TimelineInstance* sprite,
                                       const swf::FieldInstance* field,
                                       const raster::Affine& toDevice, const FilterScale& scale,
                                       int nesting) {
    // Each visit counts as a draw, so that a broken file whose buttons show
    // each other cannot make this walk explode.
    if (nesting > kMaxBoundsNesting || drawsLeft_ == 0) return {};
    --drawsLeft_;
    // A text field draws within its box, as scripts left it.
    if (field) return deviceRectOf(field->field().bounds, toDevice);
    auto placed = [&](uint16_t childId, uint16_t childRatio,
                      const swf::TimelineInstance* childSprite,
                      const swf::FieldInstance* childField, const swf::Matrix& m,
                      const std::vector<swf::Filter>& filters) {
        DeviceRect r =
            deviceBounds(childId, childRatio, childSprite, childField,
                         raster::Affine::multiply(toDevice, toAffine(m)), scale, nesting + 1);
        const FilterReach reach = filtersReach(filters, scale);
        return r.grown(reach.x + 1, reach.y + 1);
    };
    DeviceRect out;
    // A sprite instance shows its own content, whatever made it (scripts
    // make clips of no character), the drawing API's shape under it.
    if (sprite) {
        // A scroll rectangle shows that much and no more.
        if (sprite->scrollRect) {
            const swf::Rect& r = *sprite->scrollRect;
            return deviceRectOf({0, r.width(), 0, r.height()}, toDevice);
        }
        if (sprite->drawing)
            if (auto r = outlineBounds(drawingOutline(*sprite->drawing)))
                out = deviceRectOf(*r, toDevice);
        for (const auto& [depth, object] : sprite->displayList()) {
            if (!object.visible) continue;
            if (object.bitmap) {
                const swf::Bitmap& image = object.bitmap->image;
                const swf::Rect r{0, image.width * 20, 0, image.height * 20};
                out.unite(
                    deviceRectOf(r, raster::Affine::multiply(toDevice, toAffine(object.matrix))));
                continue;
            }
            out.unite(placed(object.characterId, object.ratio, object.sprite.get(),
                             object.field.get(), object.matrix, object.filters));
        }
        return out;
    }
    const swf::Character* character = movie_.character(id);
    if (!character) return {};
    if (auto* shape = std::get_if<swf::Shape>(character))
        return deviceRectOf(shape->bounds, toDevice);
    if (auto* morph = std::get_if<swf::MorphShape>(character)) {
        (void)ratio;
        DeviceRect r = deviceRectOf(morph->startBounds, toDevice);
        r.unite(deviceRectOf(morph->endBounds, toDevice));
        return r;
    }
    if (auto* text = std::get_if<swf::Text>(character)) return deviceRectOf(text->bounds, toDevice);
    if (auto* editText = std::get_if<swf::EditText>(character))
        return deviceRectOf(editText->bounds, toDevice);
    if (auto* button = std::get_if<swf::Button>(character)) {
        for (const swf::ButtonRecord& record : button->records) {
            // Any state the pointer may put the button in.
            if (!record.stateUp && !record.stateOver && !record.stateDown) continue;
            const swf::TimelineInstance* childSprite = nullptr;
            if (const swf::Character* c = movie_.character(record.characterId))
                if (auto* s = std::get_if<swf::Sprite>(c))
                    childSprite = buttonSprite(record.characterId, *s);
            out.unite(
                placed(record.characterId, 0, childSprite, nullptr, record.matrix, record.filters));
        }
    }
    return out;
}

}  // namespace render
