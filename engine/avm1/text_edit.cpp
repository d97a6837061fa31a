/*
 * Edits an array of code points through a selection held as an anchor and a caret. Every change
 * goes through replaceSelection, which filters the typed characters, cuts them to the room left
 * and records the change in lastChange for the caller; erasing without a selection first selects
 * one character. Both ends are clamped before each change, since callers set them freely.
 */
#include "avm1/text_edit.h"

#include <algorithm>

namespace avm1 {

bool CharRestriction::allows(char32_t c) const {
    bool accepting = true;
    // Starts as true only for a rule beginning with "^"; an empty rule allows nothing. With
    // "A-Z^Q", Q is allowed by the range and then refused after the switch, while B stays allowed.
    bool allowed = !rule_.empty() && rule_[0] == U'^';
    for (size_t i = 0; i < rule_.size(); ++i) {
        char32_t from = rule_[i];
        if (from == U'^') {
            accepting = !accepting;
            continue;
        }
        if (from == U'\\' && i + 1 < rule_.size()) from = rule_[++i];
        char32_t to = from;
        // A hyphen makes a range only with a character after it; at the end of the rule it stands
        // for itself.
        if (i + 2 < rule_.size() && rule_[i + 1] == U'-') {
            to = rule_[i + 2];
            i += 2;
            if (to == U'\\' && i + 1 < rule_.size()) to = rule_[++i];
        }
        // The last part of the rule that names c decides.
        if (c >= from && c <= to) allowed = accepting;
    }
    return allowed;
}

std::optional<char32_t> CharRestriction::admit(char32_t c) const {
    if (allows(c)) return c;
    char32_t other = c;
    if (c >= U'a' && c <= U'z') other = c - U'a' + U'A';
    if (c >= U'A' && c <= U'Z') other = c - U'A' + U'a';
    if (other != c && allows(other)) return other;
    return std::nullopt;
}

void TextEdit::clamp() {
    anchor = std::min(anchor, text.size());
    caret = std::min(caret, text.size());
}

void TextEdit::moveTo(size_t place, bool extend) {
    caret = std::min(place, text.size());
    if (!extend) anchor = caret;
}

bool TextEdit::replaceSelection(std::u32string_view typed, size_t maxChars,
                                const CharRestriction* restriction) {
    clamp();
    std::u32string kept;
    for (char32_t c : typed) {
        if (restriction) {
            const std::optional<char32_t> admitted = restriction->admit(c);
            if (!admitted) continue;
            c = *admitted;
        }
        kept.push_back(c);
    }
    const size_t from = begin(), to = end();
    const size_t after = text.size() - (to - from);
    // Cut after filtering, so refused characters use up no room. With 8 characters, 3 of them
    // selected, and a limit of 10, 5 stay and 5 may enter.
    if (maxChars > 0) kept.resize(std::min(kept.size(), maxChars > after ? maxChars - after : 0));
    // With a selection, nothing to insert still means a deletion.
    if (kept.empty() && from == to) return false;
    text.replace(from, to - from, kept);
    caret = anchor = from + kept.size();
    lastChange = {from, to - from, kept.size()};
    return true;
}

bool TextEdit::eraseBackward() {
    clamp();
    if (begin() == end()) {
        if (caret == 0) return false;
        anchor = caret - 1;
    }
    return replaceSelection({});
}

bool TextEdit::eraseForward() {
    clamp();
    if (begin() == end()) {
        if (caret >= text.size()) return false;
        anchor = caret + 1;
    }
    return replaceSelection({});
}

size_t TextEdit::paragraphStart(size_t place) const {
    // Lines end in a carriage return here: in "ab\rcd" place 4 goes back to 3, just after it.
    place = std::min(place, text.size());
    while (place > 0 && text[place - 1] != U'\r') --place;
    return place;
}

size_t TextEdit::paragraphEnd(size_t place) const {
    place = std::min(place, text.size());
    while (place < text.size() && text[place] != U'\r') ++place;
    return place;
}

}  // namespace avm1
