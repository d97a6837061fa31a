// Cascading style sheets as TextField.StyleSheet reads them, and HTML text
// with a sheet's styles written out as the player's own tags: a style for a
// tag name ("p", "li", "span", a name of the movie's own) or a class
// (".title") formats what that tag encloses.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace avm1 {

// A style's properties by their script names (font-size is fontSize), each
// value as the sheet wrote it ("12px", "#FF0000", "bold").
using CssStyle = std::vector<std::pair<std::string, std::string>>;
// Styles by selector, lower case ("p", ".title").
using StyleRules = std::map<std::string, CssStyle>;

// Adds the rules of `css` to `rules` (a selector met again adds to its
// style); false, and nothing added, when the text is not a style sheet.
bool parseCss(std::string_view css, StyleRules& rules);

// "font-size" as scripts name it: "fontSize".
std::string scriptPropertyName(std::string_view cssName);

// html with each styled tag's content wrapped in the tags that say the same:
// FONT (fontFamily, fontSize, color, letterSpacing), B, I, U, and a
// TEXTFORMAT for paragraph properties (textAlign, marginLeft, marginRight,
// textIndent, leading). Content of a style with display: none is left out.
std::string styledHtml(const std::string& html, const StyleRules& rules);

class Vm;
class Value;
// The rules of a TextField.StyleSheet object; none for anything else.
StyleRules styleRulesOf(Vm& vm, const Value& sheet);

}  // namespace avm1
