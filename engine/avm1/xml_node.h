// XMLNode as scripts see it: an element or a text node in a tree, its
// family (firstChild, nextSibling, parentNode, childNodes, ...) answered by
// the node itself so that the tree stays the one truth. An XML document is
// an element node without a name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "avm1/object.h"

namespace avm1 {

class XmlNode final : public Object {
public:
    static constexpr uint8_t kElement = 1;
    static constexpr uint8_t kText = 3;

    XmlNode(Object* proto, uint8_t type) : Object(proto, ObjectKind::XmlNode), type(type) {}

    uint8_t type;
    Value name;   // an element's, or null
    Value value;  // a text node's, or null
    XmlNode* parent = nullptr;
    std::vector<XmlNode*> children;
    Object* attributes = nullptr;
    // childNodes as scripts read it, rewritten whenever children change.
    ArrayObject* childArray = nullptr;

    bool getSpecial(Vm& vm, String* key, Value& out) override;
    bool setSpecial(Vm& vm, String* key, const Value& value) override;
    void trace(Tracer& t) override;
};

XmlNode* asXmlNode(const Value& v);
// A node of the type with its name (element) or value (text).
XmlNode* newXmlNode(Vm& vm, Object* proto, uint8_t type, const Value& nameOrValue);
// Moves child (from wherever it was) to index `at` of parent's children;
// false, and nothing changed, when child is parent or one of its
// ancestors, which would make the tree a loop.
bool insertXmlChild(Vm& vm, XmlNode* parent, XmlNode* child, size_t at);
void detachXmlNode(Vm& vm, XmlNode* node);
void removeXmlChildren(Vm& vm, XmlNode* node);
// A copy with the same name, value and attributes; with its descendants
// copied too when deep. The copy has no parent.
XmlNode* cloneXmlNode(Vm& vm, XmlNode* node, bool deep);
// The node and its descendants as XML text.
std::string xmlText(Vm& vm, XmlNode* node);
// The namespace a prefix ("" for the default) stands for at node, by the
// xmlns attributes of node and its ancestors; empty when none says.
std::string xmlNamespaceFor(Vm& vm, XmlNode* node, const std::string& prefix);
// The prefix an ancestor's xmlns attribute gives uri; false when none does.
bool xmlPrefixFor(Vm& vm, XmlNode* node, const std::string& uri, std::string& prefix);

}  // namespace avm1
