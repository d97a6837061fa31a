// The XML text that XML.parseXML and new XML(text) read, as the Flash
// Player reads it: elements, attributes, text (entities decoded), CDATA,
// the <?xml ...?> declaration and a DOCTYPE kept as written, comments
// dropped. No DTD, no namespaces checked. The parser keeps its own stack of
// open elements, so nesting depth costs no C++ stack.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace avm1 {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

// What the parser found, in document order.
class XmlSink {
public:
    virtual void openElement(std::string name, XmlAttributes attributes) = 0;
    virtual void closeElement() = 0;
    virtual void text(std::string value) = 0;
    virtual void declaration(std::string text) = 0;  // <?xml ...?>, whole
    virtual void docType(std::string text) = 0;      // <!DOCTYPE ...>, whole

protected:
    ~XmlSink() = default;
};

// XML.status's codes.
namespace xml_status {
constexpr int kOk = 0;
constexpr int kUnterminatedCdata = -2;
constexpr int kUnterminatedDeclaration = -3;
constexpr int kUnterminatedDocType = -4;
constexpr int kUnterminatedComment = -5;
constexpr int kMalformedElement = -6;
constexpr int kUnterminatedAttribute = -8;
constexpr int kUnclosedElement = -9;
constexpr int kUnopenedEndTag = -10;
}  // namespace xml_status

// Reads text into sink and answers a status code. What was read before an
// error stays with the sink; elements still open at the end are closed.
int parseXml(std::string_view text, XmlSink& sink);

// Text and attribute values as toString writes them back.
std::string escapeXml(std::string_view text);

}  // namespace avm1
