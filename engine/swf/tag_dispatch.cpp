/*
 * Splits a run of tags into bounded bodies and turns each body into a control tag in the current
 * frame, a character in the movie, or nothing. Control tags gather in a pending frame that
 * ShowFrame closes, while definitions go into the movie's table by id. A sprite is a definition
 * with its own run of tags, so reading one calls readTimeline again with the same ParseState.
 * Order matters: font info, button colour transforms and scaling grids act only on characters
 * already defined, and JPEG tables must come before the bitmaps that use them.
 */
#include "swf/tag_dispatch.h"

#include <string>

#include "swf/error.h"
#include "swf/parsers.h"
#include "swf/tag_code.h"

namespace swf {

namespace {

// Collects control tags into frames as ShowFrame tags close them.
class TimelineBuilder {
public:
    // Holds only a reference, so the timeline must outlive the builder.
    explicit TimelineBuilder(Timeline& timeline) : timeline_(timeline) {}

    void add(ControlTag tag) { pending_.tags.push_back(std::move(tag)); }
    void showFrame() {
        timeline_.frames.push_back(std::move(pending_));
        // Assigning a fresh Frame makes sure the next frame starts empty after the move.
        pending_ = {};
    }
    void label(std::string name) {
        // The frame still being gathered has the index of the frames closed so far: after two
        // ShowFrame tags, a label gets 2, the third frame counted from zero.
        timeline_.labels.emplace(std::move(name), timeline_.frameCount());
    }
    // Tags after the last ShowFrame still make a frame, so that a movie
    // missing its final ShowFrame shows what it places; a timeline always
    // has at least one frame.
    void finish() {
        // A label after the last ShowFrame can point at a frame that does not exist. With 3 frames
        // closed and a label at 3, one more frame is added, even if empty, so that the label's
        // index is valid.
        bool labelledPastEnd = false;
        for (auto& [name, frame] : timeline_.labels) {
            labelledPastEnd |= frame >= timeline_.frameCount();
        }
        if (!pending_.tags.empty() || labelledPastEnd || timeline_.frames.empty()) showFrame();
    }

private:
    Timeline& timeline_;
    Frame pending_;
};

template <typename T>
void define(Movie& movie, uint16_t id, T&& character) {
    // The first definition of an id wins, as in Flash Player.
    movie.characters.try_emplace(id, std::forward<T>(character));
}

// Completes a font that an earlier tag defined. If the id is unknown or belongs to another kind of
// character, the info is dropped, so info placed before its font has no effect.
void mergeFontInfo(Movie& movie, const FontInfo& info) {
    auto it = movie.characters.find(info.fontId);
    if (it == movie.characters.end()) return;
    auto* font = std::get_if<Font>(&it->second);
    if (!font) return;
    font->name = info.name;
    font->smallText = info.smallText;
    font->shiftJis = info.shiftJis;
    font->ansi = info.ansi;
    font->italic = info.italic;
    font->bold = info.bold;
    font->wideCodes = info.wideCodes;
    font->language = info.language;
    // Stops at the shorter list: with 3 glyphs and 2 codes, the third glyph keeps the code it had.
    for (size_t i = 0; i < font->glyphs.size() && i < info.codes.size(); ++i) {
        font->glyphs[i].code = info.codes[i];
    }
}

// A grid for a character that is not a sprite or button, or not yet
// defined, is passed over; the first grid for a character counts.
void readScalingGrid(Reader& r, Movie& movie) {
    const uint16_t id = r.u16();
    const Rect grid = r.rect();
    const Character* c = movie.character(id);
    if (c && (std::holds_alternative<Sprite>(*c) || std::holds_alternative<Button>(*c)))
        movie.scalingGrids.try_emplace(id, grid);
}

// Gives one colour transform to all records the button has now, replacing what they held; a button
// defined later is not touched.
void applyButtonCxform(Movie& movie, const ButtonCxform& cx) {
    auto it = movie.characters.find(cx.buttonId);
    if (it == movie.characters.end()) return;
    if (auto* button = std::get_if<Button>(&it->second)) {
        for (auto& record : button->records) record.colorTransform = cx.colorTransform;
    }
}

template <typename T>
void add(Movie& movie, T character) {
    uint16_t id = character.id;
    define(movie, id, std::move(character));
}

// Takes the part of the body not yet read, which is all of it when readTag calls this.
RawTag raw(Reader& r) {
    auto bytes = r.rest();
    return {r.tag(), {bytes.begin(), bytes.end()}};
}

// The sprite joins the movie only once its whole timeline has been read, so an error inside leaves
// no half-built character. The declared frame count is stored but does not limit the reading.
// Nesting ends at one level, since readTag ignores definitions inside a sprite.
void readSprite(Reader& r, ParseState& s) {
    Sprite sprite;
    sprite.id = r.u16();
    sprite.declaredFrameCount = r.u16();
    readTimeline(r, s, sprite.timeline, true);
    add(s.movie, std::move(sprite));
}

// Chooses the definitions whose errors readTag swallows. A code added here must also be in
// isDefinition, or it never gets that far.
bool isBitmap(TagCode code) {
    switch (code) {
        case TagCode::DefineBits:
        case TagCode::DefineBitsJpeg2:
        case TagCode::DefineBitsJpeg3:
        case TagCode::DefineBitsLossless:
        case TagCode::DefineBitsLossless2:
            return true;
        default:
            return false;
    }
}

// Definition tags: ignored inside sprites, where Flash Player ignores them too.
void readDefinition(Reader& r, TagCode code, ParseState& s) {
    Movie& m = s.movie;
    switch (code) {
        case TagCode::DefineShape:
            return add(m, readDefineShape(r, 1));
        case TagCode::DefineShape2:
            return add(m, readDefineShape(r, 2));
        case TagCode::DefineShape3:
            return add(m, readDefineShape(r, 3));
        case TagCode::DefineShape4:
            return add(m, readDefineShape(r, 4));
        case TagCode::DefineMorphShape:
            return add(m, readDefineMorphShape(r, 1));
        case TagCode::DefineMorphShape2:
            return add(m, readDefineMorphShape(r, 2));
        case TagCode::JpegTables:
            // The first non-empty tables win. A DefineBits tag that comes before them is read with
            // an empty table.
            if (s.jpegTables.empty()) {
                auto tables = r.rest();
                s.jpegTables.assign(tables.begin(), tables.end());
            }
            return;
        case TagCode::DefineBits:
            return add(m, readDefineBits(r, s.jpegTables));
        case TagCode::DefineBitsJpeg2:
            return add(m, readDefineBitsJpeg(r, 2));
        case TagCode::DefineBitsJpeg3:
            return add(m, readDefineBitsJpeg(r, 3));
        case TagCode::DefineBitsLossless:
            return add(m, readDefineBitsLossless(r, 1));
        case TagCode::DefineBitsLossless2:
            return add(m, readDefineBitsLossless(r, 2));
        case TagCode::DefineFont:
            return add(m, readDefineFont(r));
        case TagCode::DefineFont2:
            return add(m, readDefineFont2(r, 2));
        case TagCode::DefineFont3:
            return add(m, readDefineFont2(r, 3));
        case TagCode::DefineFontInfo:
            return mergeFontInfo(m, readDefineFontInfo(r, 1));
        case TagCode::DefineFontInfo2:
            return mergeFontInfo(m, readDefineFontInfo(r, 2));
        case TagCode::DefineText:
            return add(m, readDefineText(r, 1));
        case TagCode::DefineText2:
            return add(m, readDefineText(r, 2));
        case TagCode::DefineEditText:
            return add(m, readDefineEditText(r));
        case TagCode::DefineButton:
            return add(m, readDefineButton(r, 1));
        case TagCode::DefineButton2:
            return add(m, readDefineButton(r, 2));
        case TagCode::DefineButtonCxform:
            return applyButtonCxform(m, readDefineButtonCxform(r));
        case TagCode::DefineSprite:
            return readSprite(r, s);
        case TagCode::DefineScalingGrid:
            return readScalingGrid(r, m);
        default:
            return;
    }
}

// Must list the same codes as the switch in readDefinition: a code missing here is never read, and
// one listed only here does nothing.
bool isDefinition(TagCode code) {
    switch (code) {
        case TagCode::DefineShape:
        case TagCode::DefineShape2:
        case TagCode::DefineShape3:
        case TagCode::DefineShape4:
        case TagCode::DefineMorphShape:
        case TagCode::DefineMorphShape2:
        case TagCode::JpegTables:
        case TagCode::DefineBits:
        case TagCode::DefineBitsJpeg2:
        case TagCode::DefineBitsJpeg3:
        case TagCode::DefineBitsLossless:
        case TagCode::DefineBitsLossless2:
        case TagCode::DefineFont:
        case TagCode::DefineFont2:
        case TagCode::DefineFont3:
        case TagCode::DefineFontInfo:
        case TagCode::DefineFontInfo2:
        case TagCode::DefineText:
        case TagCode::DefineText2:
        case TagCode::DefineEditText:
        case TagCode::DefineButton:
        case TagCode::DefineButton2:
        case TagCode::DefineButtonCxform:
        case TagCode::DefineSprite:
        case TagCode::DefineScalingGrid:
            return true;
        default:
            return false;
    }
}

// Tags that later layers (sound) interpret: kept as bytes in the frame they
// belong to.
bool isKeptRaw(TagCode code) {
    switch (code) {
        case TagCode::DefineSound:
        case TagCode::StartSound:
        case TagCode::StartSound2:
        case TagCode::DefineButtonSound:
        case TagCode::SoundStreamHead:
        case TagCode::SoundStreamHead2:
        case TagCode::SoundStreamBlock:
        case TagCode::ExportAssets:
        case TagCode::ImportAssets:
        case TagCode::ImportAssets2:
        case TagCode::SymbolClass:
            return true;
        default:
            return false;
    }
}

// Tries control tags first, then tags kept as bytes, then definitions; other codes are passed
// over. A handler may leave bytes unread, because r covers just this one tag.
void readTag(Reader& r, TagCode code, ParseState& s, TimelineBuilder& frames, bool inSprite) {
    switch (code) {
        case TagCode::ShowFrame:
            return frames.showFrame();
        case TagCode::PlaceObject:
            return frames.add(readPlaceObject(r, 1));
        case TagCode::PlaceObject2:
            return frames.add(readPlaceObject(r, 2));
        case TagCode::PlaceObject3:
            return frames.add(readPlaceObject(r, 3));
        case TagCode::RemoveObject:
            return frames.add(readRemoveObject(r, 1));
        case TagCode::RemoveObject2:
            return frames.add(readRemoveObject(r, 2));
        case TagCode::FrameLabel:
            return frames.label(r.string());
        case TagCode::DoAction:
            return frames.add(readDoAction(r));
        case TagCode::DoInitAction:
            return frames.add(readInitAction(r));
        case TagCode::SetBackgroundColor:
            // The first colour set is the movie's background.
            if (!s.backgroundSet && !inSprite) {
                s.movie.background = r.rgb();
                s.backgroundSet = true;
            }
            return;
        default:
            break;
    }
    if (isKeptRaw(code)) {
        // A sound definition inside a sprite is dropped like other definitions, while the
        // remaining raw tags stay in the sprite's frame.
        if (inSprite && code == TagCode::DefineSound) return;
        frames.add(raw(r));
        return;
    }
    if (!isDefinition(code) || inSprite) return;
    if (!isBitmap(code)) {
        readDefinition(r, code, s);
        return;
    }
    // A bitmap that cannot be decoded, or is larger than a player can hold,
    // is left out alone: the Flash Player draws the rest of the movie, and
    // fills that use the bitmap draw nothing.
    try {
        // The character is added only after its parser returns, so a failed bitmap leaves its id
        // free for a later definition.
        readDefinition(r, code, s);
    } catch (const Error&) {
    }
}

}  // namespace

void readTimeline(Reader& r, ParseState& s, Timeline& timeline, bool inSprite) {
    TimelineBuilder frames(timeline);
    while (!r.atEnd()) {
        // Taken before the tag's header is read, so that errors give the offset where the tag
        // starts.
        size_t tagOffset = r.fileOffset();
        uint16_t codeAndLength = r.u16();
        // The upper 10 bits are the code and the lower 6 the length: 0x0243 is code 9 with 3
        // bytes.
        uint16_t code = codeAndLength >> 6;
        size_t length = codeAndLength & 0x3F;
        // 63 announces a 32-bit length, so a body of exactly 63 bytes needs the long form too.
        if (length == 0x3F) length = r.u32();
        if (length > r.remaining()) {
            throw Error("declares " + std::to_string(length) + " bytes but only " +
                            std::to_string(r.remaining()) + " remain",
                        code, tagOffset);
        }
        // Moves r past the whole body, so the next tag is found however much of this one its
        // handler reads.
        Reader tag = r.subReader(length, code);
        ++s.movie.tagCounts[code];
        if (code == static_cast<uint16_t>(TagCode::End)) break;
        try {
            readTag(tag, static_cast<TagCode>(code), s, frames, inSprite);
        } catch (const Error& e) {
            // An error from inside a sprite already names its inner tag. Passing it on unchanged
            // keeps that tag and offset instead of those of the enclosing DefineSprite.
            if (e.tagCode()) throw;
            throw Error(e.what(), code, tagOffset);
        }
    }
    frames.finish();
}

}  // namespace swf
