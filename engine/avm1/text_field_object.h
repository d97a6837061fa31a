// A text field as scripts see it: its text with a format per character,
// the properties animations set, and the variable it may be bound to. The
// field's drawing state (swf::FieldInstance) is written from this model
// whenever a script changes it; the renderer lays it out and draws it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "avm1/object.h"
#include "avm1/style_sheet.h"
#include "swf/display_list.h"
#include "swf/text_field.h"

namespace avm1 {

class Stage;
struct TextEdit;

// One character's format, in the units TextFormat uses (pixels, points).
struct CharStyle {
    std::string font = "Times New Roman";
    double size = 12;
    uint32_t color = 0;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    swf::TextAlign align = swf::TextAlign::Left;
    double leftMargin = 0;
    double rightMargin = 0;
    double indent = 0;
    double blockIndent = 0;
    double leading = 0;
    bool bullet = false;
    std::vector<double> tabStops;
    double letterSpacing = 0;
    bool kerning = false;  // the embedded font's kerning pairs
    std::string url;       // the link it is part of, empty for none
    std::string target;    // the window that link opens in
    bool operator==(const CharStyle&) const = default;
};

// "left", "right", "center" or "justify".
const char* alignName(swf::TextAlign align);

// What the player's text engine tells scripts about a field.
struct FieldMeasure {
    swf::Rect bounds;      // grown or shrunk by autosize
    double textWidth = 0;  // twips, without the gutters
    double textHeight = 0;
    uint32_t maxScroll = 1;
    double ascent = 0;  // of the first line, twips
    double descent = 0;
    uint32_t bottomScroll = 1;  // the last line shown whole, from 1
};

class TextEngine {
public:
    virtual FieldMeasure measure(const swf::TextField& field) = 0;
    // The characters a field shows (paragraphs end at '\r') and the style
    // of each, for HTML text that scripts then format.
    virtual void styled(const swf::TextField& field, std::u32string& text,
                        std::vector<CharStyle>& styles) = 0;
    // The names of the fonts device text can be drawn with.
    virtual std::vector<std::string> fontNames() = 0;
    // Where the places between the field's characters are, as drawn.
    virtual swf::TextPlaces places(const swf::TextField& field) = 0;

protected:
    ~TextEngine() = default;
};

class TextFieldObject final : public Object {
public:
    TextFieldObject(Object* proto, Stage& stage, swf::FieldInstance* instance);

    // Null once the field left the display list.
    swf::FieldInstance* instance;
    Stage& stage;

    bool getSpecial(Vm& vm, String* key, Value& out) override;
    bool setSpecial(Vm& vm, String* key, const Value& value) override;

    // The text without markup, paragraphs ending at '\r'.
    std::string text();
    // Replaces the text (a script, or typing into the field): it takes the
    // format for new text, and a bound variable follows.
    void setText(Vm& vm, const std::string& text);
    // Characters [begin, end) replaced by text, which takes the format of
    // the first character replaced (of the one before it at the end).
    void replaceText(Vm& vm, size_t begin, size_t end, const std::string& text);
    // Bound to a variable: the path of a variable, from the field's parent.
    const std::string& variable() const { return variable_; }
    // Shows the bound variable's value, when it has one and it changed.
    void pullVariable(Vm& vm);

    // TextFormat's view: the style common to characters [begin, end) (each
    // member differing is left out), and changing those characters' styles.
    CharStyle commonStyle(size_t begin, size_t end, uint32_t& differing);
    void restyle(size_t begin, size_t end, const CharStyle& style, uint32_t given);
    size_t length();
    CharStyle newStyle;

    // Editing (text_field_editing.cpp): typing into input fields, selecting
    // in selectable ones, while the field has the focus.
    bool isInput() const { return input_; }
    bool isSelectable() const { return selectable_; }
    // From the field's space to the stage's, in twips.
    swf::Matrix globalMatrix();
    // The focus came or went: the selection and caret show while it is here.
    void focusChanged(bool focused);
    void selectAll();
    // A key went down while the field has the focus (character 0: none).
    void typed(uint32_t code, uint32_t character, bool shift);
    // The pointer pressed at (extend false) or dragged to a stage point.
    void pointerAt(double stageX, double stageY, bool extend);
    size_t selectionBegin() const { return std::min(anchor_, caret_); }
    size_t selectionEnd() const { return std::max(anchor_, caret_); }
    size_t caretIndex() const { return caret_; }
    void setSelection(size_t begin, size_t end);
    // replaceSel: the selection replaced as by typing, but without limits.
    void replaceSelection(Vm& vm, const std::string& text);
    // The caret blinks while the field has the focus: time in milliseconds.
    void blink(double ms);
    // The mouse wheel: lines to scroll (up when negative).
    void scrollLines(int lines);
    // Characters typing may enter (restrict); none set: any.
    std::optional<std::u32string> restriction;

private:
    // The text and formats of an edit that changed them.
    void takeText(const TextEdit& edit);
    // After typing changed the text: drawn, the variable told, onChanged.
    void edited();
    // The selection and caret into the field's drawing state.
    void showMarks();
    // Scrolls so that the caret's line and place are in view.
    void followCaret();
    void setHtmlText(Vm& vm, const std::string& html);
    std::string htmlText();
    // Reads HTML text into characters and styles, for formatting.
    void takeApartHtml();
    // Writes the model into the field's drawing state.
    void publish();
    void setVariable(Vm& vm, const std::string& path);
    void pushVariable(Vm& vm);
    swf::TextField& edit() { return instance->edit(); }
    const swf::TextField& field() const { return instance->field(); }

    bool htmlMode_ = false;
    std::optional<std::string> htmlSource_;  // as set, until formatted
    std::u32string text_;
    std::vector<CharStyle> styles_;  // one per character of text_
    std::string variable_;
    bool selectable_ = true;
    bool input_ = false;
    bool embedFonts_ = false;
    int32_t maxChars_ = 0;  // 0: no limit
    std::string autoSize_ = "none";
    StyleRules styleRules_;          // of the styleSheet set, drawn over HTML text
    size_t anchor_ = 0, caret_ = 0;  // the selection, from anchor_ to caret_
    bool focused_ = false;
    bool caretOn_ = false;  // in its blink
    double blinkFrom_ = 0;  // when the caret last showed anew
};

// TextFormat's member bits, for TextFieldObject::commonStyle and restyle.
namespace style_bit {
constexpr uint32_t kFont = 1, kSize = 2, kColor = 4, kBold = 8, kItalic = 16, kUnderline = 32,
                   kAlign = 64, kLeftMargin = 128, kRightMargin = 256, kIndent = 512,
                   kLeading = 1024, kLetterSpacing = 2048, kBlockIndent = 4096, kBullet = 8192,
                   kTabStops = 16384, kKerning = 32768, kUrl = 65536, kTarget = 131072;
// The members that belong to whole paragraphs.
constexpr uint32_t kParagraph =
    kAlign | kLeftMargin | kRightMargin | kIndent | kLeading | kBlockIndent | kBullet | kTabStops;
}  // namespace style_bit

}  // namespace avm1
