// Whole files: header, compression, the tag stream and its failure modes.
#include <gtest/gtest.h>

#include <random>

#include "swf/error.h"
#include "swf/file_header.h"
#include "swf/inflate.h"
#include "swf/summary.h"
#include "swf/tag_code.h"
#include "swf_bytes.h"

namespace swf::test {
namespace {

constexpr uint16_t kShowFrame = 1, kDefineShape = 2, kSetBackgroundColor = 9, kDoAction = 12,
                   kPlaceObject2 = 26, kDefineSprite = 39, kFrameLabel = 43, kEnd = 0;

// A one-fill rectangle-ish shape with the given id.
Bytes shape_tag(uint16_t id) {
    // The fill is type 0 with three colour bytes, since DefineShape colours have no alpha. The
    // records use one fill bit and no line bits, select fill1 = 1 and draw a single line of (3,0).
    // The body comes to 16 bytes, which the sizes in later tests rest on.
    return tag(kDefineShape, cat({u16(id),
                                  bits("00100'1000'0111'0000'0001"),
                                  {1, 0x00, 1, 2, 3},
                                  {0},
                                  bits("0001'0000'0'0'0'1'0'0'1'1'1'0011'1'00011'00000'0'00000")}));
}

Bytes place_tag(uint16_t depth, uint16_t id) {
    // The flags 0b110 announce a character id and a matrix, so both must follow the depth; the
    // matrix is the one-byte identity.
    return tag(kPlaceObject2, cat({u8(0b0000'0110), u16(depth), u16(id), bits("0'0'00000")}));
}

Bytes small_movie_tags() {
    // Frame 0 holds everything up to the first ShowFrame, and frame 1 holds the DoAction. The tags
    // take 49 bytes, which makes an uncompressed file of 70 with the 21-byte header.
    return cat({tag(kSetBackgroundColor, {0x10, 0x20, 0x30}), shape_tag(1), place_tag(1, 1),
                tag(kFrameLabel, str("start")), tag(kShowFrame, {}), tag(kDoAction, {0x07, 0x00}),
                tag(kShowFrame, {}), tag(kEnd, {})});
}

Movie parse(const Bytes& b) {
    return parseMovie(b);
}

TEST(Movie, ReadsTheHeaderAndTimeline) {
    Movie m = parse(swf_file(6, small_movie_tags(), 'F', 2));
    EXPECT_EQ(m.header.version, 6);
    EXPECT_FALSE(m.header.compressed);
    EXPECT_EQ(m.header.stage, (Rect{0, 11000, 0, 8000}));
    EXPECT_EQ(m.frameRate(), 12.0);
    EXPECT_EQ(m.header.frameCount, 2);
    EXPECT_EQ(m.background, (Rgba{0x10, 0x20, 0x30, 255}));
    ASSERT_EQ(m.timeline.frameCount(), 2u);
    // Just the placement counts as a control tag here; the background, the shape definition and
    // the label are kept elsewhere in the movie.
    EXPECT_EQ(m.timeline.frames[0].tags.size(), 1u);
    EXPECT_EQ(m.timeline.frames[1].tags, (std::vector<ControlTag>{DoAction{{0x07, 0x00}}}));
    // The file spells the label "start", so this lookup also shows that case is ignored.
    EXPECT_EQ(m.timeline.frameOfLabel("START"), 0u);
    ASSERT_NE(m.character(1), nullptr);
    EXPECT_TRUE(std::holds_alternative<Shape>(*m.character(1)));
    EXPECT_EQ(m.tagCounts.at(kShowFrame), 2u);
}

TEST(Movie, CompressedFilesReadTheSame) {
    Movie plain = parse(swf_file(6, small_movie_tags(), 'F'));
    Movie packed = parse(swf_file(6, small_movie_tags(), 'C'));
    EXPECT_TRUE(packed.header.compressed);
    // The length field gives the uncompressed size for both signatures, so packing must not change
    // it.
    EXPECT_EQ(packed.header.fileLength, plain.header.fileLength);
    EXPECT_EQ(packed.timeline, plain.timeline);
    EXPECT_EQ(packed.characters, plain.characters);
}

TEST(Movie, FileLevelErrors) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    Bytes zws = swf_file(13, {}, 'F');
    zws[0] = 'Z';
    // Each case is built to get past the checks before the one it names. In the cut header, 0x78
    // starts with 01111, promising 15-bit fields with three bits left. In the damaged body, 0x78
    // 0x9C is a valid zlib header, but 0xFF then opens a deflate block of the reserved type.
    const Case cases[] = {
        {"empty", {}, "shorter than its header"},
        {"not a movie", {'P', 'K', 3, 4, 0, 0, 0, 0, 0}, "signature"},
        {"LZMA", zws, "not supported"},
        {"header cut in the stage rectangle", {'F', 'W', 'S', 6, 20, 0, 0, 0, 0x78}, "truncated"},
        {"CWS shorter than its header", {'C', 'W', 'S', 6, 4, 0, 0, 0, 0x78}, "less than"},
        {"CWS with a damaged body",
         {'C', 'W', 'S', 6, 100, 0, 0, 0, 0x78, 0x9C, 0xFF, 0xFF},
         "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parse(c.bytes);
            // FAIL() would return from the test and skip the remaining cases; ADD_FAILURE()
            // records the failure and lets the loop go on.
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Movie, DeclaredLengthBoundsTheInflatedBody) {
    // The declared length stops right after the first ShowFrame: the rest of
    // the body, though compressed with it, is not read.
    Bytes tags = small_movie_tags();
    Bytes first_frame = cat({tag(kSetBackgroundColor, {0x10, 0x20, 0x30}), shape_tag(1),
                             place_tag(1, 1), tag(kFrameLabel, str("start")), tag(kShowFrame, {})});
    // The length must be that of the uncompressed file: 21 header bytes plus 41 bytes of tags
    // gives 62, which ends exactly after the first ShowFrame.
    uint32_t cut = static_cast<uint32_t>(swf_file(6, first_frame).size());
    Movie m = parse(swf_file(6, tags, 'C', 2, cut));
    // The header still declares two frames, so the count of one comes from the tags that were
    // read.
    EXPECT_EQ(m.timeline.frameCount(), 1u);

    // A huge declared length allocates nothing: the body is as long as it is.
    Movie huge = parse(swf_file(6, tags, 'C', 2, 0xFFFFFFFF));
    EXPECT_EQ(huge.timeline.frameCount(), 2u);
}

TEST(Movie, InflateStopsAtItsLimit) {
    Bytes hundred(100, 7);
    Bytes packed = zlib(hundred);
    // A limit equal to the output size is enough; one byte less is an error unless the last flag
    // is set, which returns the bytes up to the limit instead.
    EXPECT_EQ(inflate(packed, {100, false, false}, "data").size(), 100u);
    EXPECT_THROW(inflate(packed, {99, false, false}, "data"), Error);
    EXPECT_EQ(inflate(packed, {10, false, true}, "data").size(), 10u);
    Bytes cut(packed.begin(), packed.begin() + packed.size() / 2);
    EXPECT_THROW(inflate(cut, {1000, false, false}, "data"), Error);
    // The middle flag tolerates a stream that ends early. How many bytes come out of the half
    // stream is not checked.
    EXPECT_NO_THROW(inflate(cut, {1000, true, false}, "data"));
}

TEST(Movie, TagLengthsNeverBleedIntoTheNextTag) {
    // Too long: the extra bytes are skipped, the next tag is still found.
    Movie longer = parse(swf_file(6, cat({tag(kSetBackgroundColor, {1, 2, 3, 0xEE, 0xEE}),
                                          tag(kShowFrame, {}), tag(kEnd, {})})));
    EXPECT_EQ(longer.background, (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(longer.timeline.frameCount(), 1u);

    // Too short: the record may not read into the next tag.
    Bytes short_tag = cat({tag_with_length(kSetBackgroundColor, 2, {1, 2}), tag(kShowFrame, {})});
    // The header declares two bytes but a colour needs three. Reading on would take the first byte
    // of ShowFrame as blue.
    Bytes file = swf_file(6, short_tag);
    try {
        parse(file);
        FAIL() << "no error";
    } catch (const Error& e) {
        // The error must carry the tag being read, so that the message can name it.
        EXPECT_EQ(e.tagCode(), kSetBackgroundColor);
        EXPECT_NE(std::string(e.what()).find("SetBackgroundColor"), std::string::npos);
        // The colour starts at offset 23, after the 21-byte header and the tag header.
        EXPECT_NE(std::string(e.what()).find("offset 23"), std::string::npos) << e.what();
    }

    // Declared past the end of the file.
    Bytes past = swf_file(6, tag_with_length(kDefineShape, 1000, {1, 2, 3}));
    // A length of 1000 needs the long header, and three bytes of body follow it.
    EXPECT_THROW(parse(past), Error);

    // Long headers are read like short ones.
    Movie long_header = parse(swf_file(6, cat({tag(kSetBackgroundColor, {4, 5, 6}, true)})));
    // The length of 3 would fit a short header; forcing the long one checks that both forms lead
    // to the same body. The file also has no ShowFrame or End tag, and the background is still
    // read.
    EXPECT_EQ(long_header.background, (Rgba{4, 5, 6, 255}));
}

TEST(Movie, UnknownTagsAreSkippedAndCounted) {
    // The code 1000 fits the ten bits a tag header has for it. Its four bytes must be skipped by
    // their length for the background after it to be found.
    Movie m = parse(swf_file(6, cat({tag(1000, {1, 2, 3, 4}), tag(kSetBackgroundColor, {7, 8, 9}),
                                     tag(kShowFrame, {})})));
    EXPECT_EQ(m.background, (Rgba{7, 8, 9, 255}));
    EXPECT_EQ(m.tagCounts.at(1000), 1u);
    EXPECT_NE(summarize(m).find("Unknown (1000): 1"), std::string::npos);
}

TEST(Movie, SpriteFrameCountsComeFromTheirShowFrames) {
    struct Case {
        const char* name;
        uint16_t declared;
        Bytes inner;
        uint32_t frames;
    };
    // Each ShowFrame closes a frame, tags left over after the last one form another, and a sprite
    // has at least one frame even when empty. The last two cases also lack an End tag, so the
    // sprite ends with its own data.
    const Case cases[] = {
        {"declares 0, has two", 0, cat({tag(kShowFrame, {}), tag(kShowFrame, {}), tag(kEnd, {})}),
         2},
        {"declares 5, has two", 5, cat({tag(kShowFrame, {}), tag(kShowFrame, {}), tag(kEnd, {})}),
         2},
        {"no ShowFrame at all", 1, cat({place_tag(1, 1), tag(kEnd, {})}), 1},
        {"tags after the last ShowFrame", 1, cat({tag(kShowFrame, {}), place_tag(1, 1)}), 2},
        {"empty", 0, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Movie m = parse(swf_file(
            6, cat({shape_tag(1), tag(kDefineSprite, cat({u16(5), u16(c.declared), c.inner}))})));
        const auto* sprite = std::get_if<Sprite>(m.character(5));
        // This catches both a missing character 5 and one of another kind, as get_if gives null
        // for either.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->declaredFrameCount, c.declared);
        EXPECT_EQ(sprite->timeline.frameCount(), c.frames);
    }
}

TEST(Movie, DefinitionsInsideSpritesAreIgnored) {
    Movie m = parse(
        swf_file(6, tag(kDefineSprite, cat({u16(5), u16(1), shape_tag(9), tag(kShowFrame, {})}))));
    EXPECT_EQ(m.character(9), nullptr);
    EXPECT_NE(m.character(5), nullptr);
}

TEST(Movie, ErrorsInsideSpritesNameTheInnerTag) {
    // The flags byte promises a character id, but the declared length of 1 leaves no room even for
    // the depth. The code reported must be that of this tag, not of the sprite around it.
    Bytes inner = tag_with_length(kPlaceObject2, 1, {0b0000'0010});
    Bytes file = swf_file(6, tag(kDefineSprite, cat({u16(5), u16(1), inner})));
    try {
        parse(file);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.tagCode(), kPlaceObject2);
    }
}

TEST(Movie, TruncatedFilesGiveErrorsNeverCrashes) {
    // The file is uncompressed, so each cut lands directly in the header or the tags and not in a
    // zlib stream.
    Bytes file = swf_file(6, small_movie_tags());
    // Cuts inside the header or a tag must fail; cuts on tag boundaries may
    // parse (a missing End tag is common in the wild).
    for (size_t size = 0; size < file.size(); ++size) {
        Bytes cut(file.begin(), file.begin() + size);
        try {
            parse(cut);
        } catch (const Error&) {
        }
    }
    // The loop accepts either outcome, so this cut pins one that must fail: 21 header bytes, the
    // 5-byte background tag, then 6 of the shape tag's 18 bytes.
    Bytes mid_shape(file.begin(), file.begin() + 21 + 5 + 6);
    EXPECT_THROW(parse(mid_shape), Error);
}

TEST(Movie, GarbageGivesErrorsNeverCrashes) {
    // A fixed seed gives the same 500 files on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    Bytes valid = swf_file(6, small_movie_tags());
    for (int round = 0; round < 500; ++round) {
        Bytes garbage = valid;
        for (int flips = 0; flips < 4; ++flips) {
            // The first eight bytes, with signature, version and length, stay intact so that the
            // damage reaches the stage, the frame fields and the tags.
            garbage[8 + random() % (garbage.size() - 8)] = static_cast<uint8_t>(random());
        }
        try {
            Movie m = parse(garbage);
            // A damaged movie that still parses must also be fit to summarize.
            summarize(m);
        } catch (const Error&) {
        }
    }
}

TEST(Movie, SummaryNamesTagsAndCharacterKinds) {
    // The stage is stored in twips, 20 to the pixel, so 11000 x 8000 must print as 550 x 400.
    std::string text = summarize(parse(swf_file(6, small_movie_tags(), 'C', 2)));
    for (const char* part : {"SWF version 6", "CWS", "550 x 400 px", "12 fps, 2 frames", "#102030",
                             "ShowFrame (1): 2", "DoAction (12): 1", "shape: 1", "\"start\"@0"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " missing from\n" << text;
    }
}

}  // namespace
}  // namespace swf::test
