#include "avm1/xml_node.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "avm1/vm.h"
#include "avm1/xml_parser.h"

namespace avm1 {

namespace {

enum class Member {
    NodeType,
    NodeName,
    NodeValue,
    FirstChild,
    LastChild,
    NextSibling,
    PreviousSibling,
    ParentNode,
    ChildNodes,
    Attributes,
    LocalName,
    Prefix,
    NamespaceUri,
};

const std::pair<std::string_view, Member> kMembers[] = {
    {"nodetype", Member::NodeType},
    {"nodename", Member::NodeName},
    {"nodevalue", Member::NodeValue},
    {"firstchild", Member::FirstChild},
    {"lastchild", Member::LastChild},
    {"nextsibling", Member::NextSibling},
    {"previoussibling", Member::PreviousSibling},
    {"parentnode", Member::ParentNode},
    {"childnodes", Member::ChildNodes},
    {"attributes", Member::Attributes},
    {"localname", Member::LocalName},
    {"prefix", Member::Prefix},
    {"namespaceuri", Member::NamespaceUri},
};

bool memberNamed(Vm& vm, String* key, Member& member) {
    const std::string& name = vm.heap.folded(key)->text();
    for (const auto& [text, m] : kMembers)
        if (name == text) {
            member = m;
            return true;
        }
    return false;
}

Value nodeOrNull(XmlNode* node) {
    return node ? Value(node) : Value::null();
}

// The sibling `step` places from node, or null.
XmlNode* sibling(XmlNode* node, int step) {
    if (!node->parent) return nullptr;
    const std::vector<XmlNode*>& family = node->parent->children;
    const auto it = std::find(family.begin(), family.end(), node);
    const ptrdiff_t i = (it - family.begin()) + step;
    return i >= 0 && i < ptrdiff_t(family.size()) ? family[size_t(i)] : nullptr;
}

std::string nameText(Vm& vm, XmlNode* node) {
    return node->name.isString() ? vm.toStdString(node->name) : std::string();
}

// "svg:rect" is the prefix "svg" and the local name "rect".
std::pair<std::string, std::string> splitName(const std::string& name) {
    const size_t colon = name.find(':');
    if (colon == std::string::npos) return {"", name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

void syncChildArray(Vm& vm, XmlNode* node) {
    if (!node->childArray) return;
    node->childArray->elements.assign(node->children.begin(), node->children.end());
    (void)vm;
}

void writeOpenTag(Vm& vm, XmlNode* node, std::string& out) {
    out += '<';
    out += nameText(vm, node);
    if (node->attributes)
        for (const Property& p : node->attributes->properties()) {
            if (p.flags & prop_flag::kDontEnum) continue;
            out += ' ';
            out += p.name->text();
            out += "=\"";
            out += escapeXml(vm.toStdString(p.value));
            out += '"';
        }
    out += node->children.empty() ? " />" : ">";
}

}  // namespace

XmlNode* asXmlNode(const Value& v) {
    Object* o = v.asObject();
    return o && o->kind() == ObjectKind::XmlNode ? static_cast<XmlNode*>(o) : nullptr;
}

XmlNode* newXmlNode(Vm& vm, Object* proto, uint8_t type, const Value& nameOrValue) {
    XmlNode* node = vm.heap.make<XmlNode>(proto, type);
    node->name = Value::null();
    node->value = Value::null();
    (type == XmlNode::kText ? node->value : node->name) = nameOrValue;
    node->attributes = vm.newObject();
    return node;
}

bool insertXmlChild(Vm& vm, XmlNode* parent, XmlNode* child, size_t at) {
    for (XmlNode* up = parent; up; up = up->parent)
        if (up == child) return false;
    if (child->parent == parent) {
        // Taking the child out first moves the places after it down by one.
        const auto& family = parent->children;
        const size_t was = size_t(std::find(family.begin(), family.end(), child) - family.begin());
        if (was < at) --at;
    }
    detachXmlNode(vm, child);
    at = std::min(at, parent->children.size());
    parent->children.insert(parent->children.begin() + ptrdiff_t(at), child);
    child->parent = parent;
    syncChildArray(vm, parent);
    return true;
}

void detachXmlNode(Vm& vm, XmlNode* node) {
    XmlNode* parent = node->parent;
    if (!parent) return;
    std::erase(parent->children, node);
    node->parent = nullptr;
    syncChildArray(vm, parent);
}

void removeXmlChildren(Vm& vm, XmlNode* node) {
    for (XmlNode* child : node->children) child->parent = nullptr;
    node->children.clear();
    syncChildArray(vm, node);
}

XmlNode* cloneXmlNode(Vm& vm, XmlNode* node, bool deep) {
    auto copyOne = [&vm](XmlNode* from) {
        XmlNode* copy = newXmlNode(vm, from->proto(), from->type, Value());
        copy->name = from->name;
        copy->value = from->value;
        for (const Property& p : from->attributes->properties())
            if (!(p.flags & prop_flag::kDontEnum)) copy->attributes->put(p.key, p.name, p.value);
        return copy;
    };
    XmlNode* root = copyOne(node);
    // Pairs of (original, copy) whose children are still to copy: a work
    // list rather than recursion, so that deep trees cost no C++ stack.
    std::vector<std::pair<XmlNode*, XmlNode*>> pending;
    if (deep) pending.emplace_back(node, root);
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        for (XmlNode* child : from->children) {
            XmlNode* copy = copyOne(child);
            copy->parent = to;
            to->children.push_back(copy);
            pending.emplace_back(child, copy);
        }
    }
    return root;
}

std::string xmlText(Vm& vm, XmlNode* node) {
    std::string out;
    // Each entry is a node and how many of its children are written.
    std::vector<std::pair<XmlNode*, size_t>> open;
    open.emplace_back(node, 0);
    while (!open.empty()) {
        auto& [current, done] = open.back();
        const bool named = current->type == XmlNode::kElement && current->name.isString();
        if (done == 0) {
            if (current->type == XmlNode::kText) {
                if (!current->value.isNullish()) out += escapeXml(vm.toStdString(current->value));
                open.pop_back();
                continue;
            }
            if (named) writeOpenTag(vm, current, out);
        }
        if (done < current->children.size()) {
            XmlNode* next = current->children[done++];
            open.emplace_back(next, 0);
            continue;
        }
        if (named && !current->children.empty()) out += "</" + nameText(vm, current) + ">";
        open.pop_back();
    }
    return out;
}

std::string xmlNamespaceFor(Vm& vm, XmlNode* node, const std::string& prefix) {
    const std::string attribute = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    for (XmlNode* at = node; at; at = at->parent) {
        const Value uri = vm.get(at->attributes, attribute);
        if (!uri.isUndefined()) return vm.toStdString(uri);
    }
    return {};
}

bool xmlPrefixFor(Vm& vm, XmlNode* node, const std::string& uri, std::string& prefix) {
    for (XmlNode* at = node; at; at = at->parent)
        for (const Property& p : at->attributes->properties()) {
            const std::string& name = p.name->text();
            if (!name.starts_with("xmlns") || vm.toStdString(p.value) != uri) continue;
            if (name == "xmlns" || name[5] == ':') {
                prefix = name.size() > 6 ? name.substr(6) : std::string();
                return true;
            }
        }
    return false;
}

bool XmlNode::getSpecial(Vm& vm, String* key, Value& out) {
    Member member;
    if (!memberNamed(vm, key, member)) return false;
    const bool element = type == kElement;
    // Only the namespace members need the name split; traversals read the
    // family members many times.
    const auto namePart = [&](bool wantPrefix) {
        auto [prefix, local] = splitName(nameText(vm, this));
        return wantPrefix ? prefix : local;
    };
    switch (member) {
        case Member::NodeType:
            out = double(type);
            break;
        case Member::NodeName:
            out = name;
            break;
        case Member::NodeValue:
            out = value;
            break;
        case Member::FirstChild:
            out = nodeOrNull(children.empty() ? nullptr : children.front());
            break;
        case Member::LastChild:
            out = nodeOrNull(children.empty() ? nullptr : children.back());
            break;
        case Member::NextSibling:
            out = nodeOrNull(sibling(this, 1));
            break;
        case Member::PreviousSibling:
            out = nodeOrNull(sibling(this, -1));
            break;
        case Member::ParentNode:
            out = nodeOrNull(parent);
            break;
        case Member::ChildNodes:
            if (!childArray) {
                childArray = vm.newArray();
                syncChildArray(vm, this);
            }
            out = childArray;
            break;
        case Member::Attributes:
            out = attributes;
            break;
        case Member::LocalName:
            out = element ? Value(vm.str(namePart(false))) : Value::null();
            break;
        case Member::Prefix:
            out = element ? Value(vm.str(namePart(true))) : Value::null();
            break;
        case Member::NamespaceUri:
            out =
                element ? Value(vm.str(xmlNamespaceFor(vm, this, namePart(true)))) : Value::null();
            break;
    }
    return true;
}

// nodeName, nodeValue and attributes take assignments; the family members
// are read-only, as the tree changes only through the methods.
bool XmlNode::setSpecial(Vm& vm, String* key, const Value& v) {
    Member member;
    if (!memberNamed(vm, key, member)) return false;
    if (member == Member::NodeName) name = v;
    if (member == Member::NodeValue) value = v;
    if (member == Member::Attributes && v.isObject()) attributes = v.asObject();
    return true;
}

void XmlNode::trace(Tracer& t) {
    Object::trace(t);
    t.mark(name);
    t.mark(value);
    t.mark(parent);
    for (XmlNode* child : children) t.mark(child);
    t.mark(attributes);
    t.mark(childArray);
}

}  // namespace avm1
