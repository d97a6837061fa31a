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
    explicit TimelineBuilder(Timeline& timeline) : timeline_(timeline) {}

    void add(ControlTag tag) { pending_.tags.push_back(std::move(tag)); }
    void show_frame() {
        timeline_.frames.push_back(std::move(pending_));
        pending_ = {};
    }
    void label(std::string name) {
        timeline_.labels.emplace(std::move(name), timeline_.frame_count());
    }
    // Tags after the last ShowFrame still make a frame, so that a movie
    // missing its final ShowFrame shows what it places; a timeline always
    // has at least one frame.
    void finish() {
        bool labelled_past_end = false;
        for (auto& [name, frame] : timeline_.labels) {
            labelled_past_end |= frame >= timeline_.frame_count();
        }
        if (!pending_.tags.empty() || labelled_past_end || timeline_.frames.empty()) show_frame();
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

void merge_font_info(Movie& movie, const FontInfo& info) {
    auto it = movie.characters.find(info.font_id);
    if (it == movie.characters.end()) return;
    auto* font = std::get_if<Font>(&it->second);
    if (!font) return;
    font->name = info.name;
    font->small_text = info.small_text;
    font->shift_jis = info.shift_jis;
    font->ansi = info.ansi;
    font->italic = info.italic;
    font->bold = info.bold;
    font->wide_codes = info.wide_codes;
    font->language = info.language;
    for (size_t i = 0; i < font->glyphs.size() && i < info.codes.size(); ++i) {
        font->glyphs[i].code = info.codes[i];
    }
}

void apply_button_cxform(Movie& movie, const ButtonCxform& cx) {
    auto it = movie.characters.find(cx.button_id);
    if (it == movie.characters.end()) return;
    if (auto* button = std::get_if<Button>(&it->second)) {
        for (auto& record : button->records) record.color_transform = cx.color_transform;
    }
}

template <typename T>
void add(Movie& movie, T character) {
    uint16_t id = character.id;
    define(movie, id, std::move(character));
}

RawTag raw(Reader& r) {
    auto bytes = r.rest();
    return {r.tag(), {bytes.begin(), bytes.end()}};
}

void read_sprite(Reader& r, ParseState& s) {
    Sprite sprite;
    sprite.id = r.u16();
    sprite.declared_frame_count = r.u16();
    read_timeline(r, s, sprite.timeline, true);
    add(s.movie, std::move(sprite));
}

bool is_bitmap(TagCode code) {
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
void read_definition(Reader& r, TagCode code, ParseState& s) {
    Movie& m = s.movie;
    switch (code) {
        case TagCode::DefineShape:
            return add(m, read_define_shape(r, 1));
        case TagCode::DefineShape2:
            return add(m, read_define_shape(r, 2));
        case TagCode::DefineShape3:
            return add(m, read_define_shape(r, 3));
        case TagCode::DefineShape4:
            return add(m, read_define_shape(r, 4));
        case TagCode::DefineMorphShape:
            return add(m, read_define_morph_shape(r, 1));
        case TagCode::DefineMorphShape2:
            return add(m, read_define_morph_shape(r, 2));
        case TagCode::JpegTables:
            if (s.jpeg_tables.empty()) {
                auto tables = r.rest();
                s.jpeg_tables.assign(tables.begin(), tables.end());
            }
            return;
        case TagCode::DefineBits:
            return add(m, read_define_bits(r, s.jpeg_tables));
        case TagCode::DefineBitsJpeg2:
            return add(m, read_define_bits_jpeg(r, 2));
        case TagCode::DefineBitsJpeg3:
            return add(m, read_define_bits_jpeg(r, 3));
        case TagCode::DefineBitsLossless:
            return add(m, read_define_bits_lossless(r, 1));
        case TagCode::DefineBitsLossless2:
            return add(m, read_define_bits_lossless(r, 2));
        case TagCode::DefineFont:
            return add(m, read_define_font(r));
        case TagCode::DefineFont2:
            return add(m, read_define_font2(r, 2));
        case TagCode::DefineFont3:
            return add(m, read_define_font2(r, 3));
        case TagCode::DefineFontInfo:
            return merge_font_info(m, read_define_font_info(r, 1));
        case TagCode::DefineFontInfo2:
            return merge_font_info(m, read_define_font_info(r, 2));
        case TagCode::DefineText:
            return add(m, read_define_text(r, 1));
        case TagCode::DefineText2:
            return add(m, read_define_text(r, 2));
        case TagCode::DefineEditText:
            return add(m, read_define_edit_text(r));
        case TagCode::DefineButton:
            return add(m, read_define_button(r, 1));
        case TagCode::DefineButton2:
            return add(m, read_define_button(r, 2));
        case TagCode::DefineButtonCxform:
            return apply_button_cxform(m, read_define_button_cxform(r));
        case TagCode::DefineSprite:
            return read_sprite(r, s);
        default:
            return;
    }
}

bool is_definition(TagCode code) {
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
            return true;
        default:
            return false;
    }
}

// Tags that later layers (sound) interpret: kept as bytes in the frame they
// belong to.
bool is_kept_raw(TagCode code) {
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

void read_tag(Reader& r, TagCode code, ParseState& s, TimelineBuilder& frames, bool in_sprite) {
    switch (code) {
        case TagCode::ShowFrame:
            return frames.show_frame();
        case TagCode::PlaceObject:
            return frames.add(read_place_object(r, 1));
        case TagCode::PlaceObject2:
            return frames.add(read_place_object(r, 2));
        case TagCode::PlaceObject3:
            return frames.add(read_place_object(r, 3));
        case TagCode::RemoveObject:
            return frames.add(read_remove_object(r, 1));
        case TagCode::RemoveObject2:
            return frames.add(read_remove_object(r, 2));
        case TagCode::FrameLabel:
            return frames.label(r.string());
        case TagCode::DoAction:
            return frames.add(read_do_action(r));
        case TagCode::DoInitAction:
            return frames.add(read_init_action(r));
        case TagCode::SetBackgroundColor:
            // The first colour set is the movie's background.
            if (!s.background_set && !in_sprite) {
                s.movie.background = r.rgb();
                s.background_set = true;
            }
            return;
        default:
            break;
    }
    if (is_kept_raw(code)) {
        if (in_sprite && code == TagCode::DefineSound) return;
        frames.add(raw(r));
        return;
    }
    if (!is_definition(code) || in_sprite) return;
    if (!is_bitmap(code)) {
        read_definition(r, code, s);
        return;
    }
    // A bitmap that cannot be decoded, or is larger than a player can hold,
    // is left out alone: the Flash Player draws the rest of the movie, and
    // fills that use the bitmap draw nothing.
    try {
        read_definition(r, code, s);
    } catch (const Error&) {
    }
}

}  // namespace

void read_timeline(Reader& r, ParseState& s, Timeline& timeline, bool in_sprite) {
    TimelineBuilder frames(timeline);
    while (!r.at_end()) {
        size_t tag_offset = r.file_offset();
        uint16_t code_and_length = r.u16();
        uint16_t code = code_and_length >> 6;
        size_t length = code_and_length & 0x3F;
        if (length == 0x3F) length = r.u32();
        if (length > r.remaining()) {
            throw Error("declares " + std::to_string(length) + " bytes but only " +
                            std::to_string(r.remaining()) + " remain",
                        code, tag_offset);
        }
        Reader tag = r.sub_reader(length, code);
        ++s.movie.tag_counts[code];
        if (code == static_cast<uint16_t>(TagCode::End)) break;
        try {
            read_tag(tag, static_cast<TagCode>(code), s, frames, in_sprite);
        } catch (const Error& e) {
            if (e.tag_code()) throw;
            throw Error(e.what(), code, tag_offset);
        }
    }
    frames.finish();
}

}  // namespace swf
