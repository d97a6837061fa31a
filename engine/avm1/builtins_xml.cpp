// XMLNode and XML: trees built by script or read from XML text
// (new XML(text), parseXML). Nothing is ever loaded or sent: the movie
// reaches no network and no file, so load and sendAndLoad end as a load
// that failed, and send opens nothing.
#include <algorithm>

#include "avm1/builtins.h"
#include "avm1/xml_node.h"
#include "avm1/xml_parser.h"

namespace avm1 {

namespace {

// A node made by `new`: the object `new` made only lends its prototype,
// so that classes built on these keep theirs.
XmlNode* constructNode(Vm& vm, const Value& self, uint8_t type, const Value& nameOrValue) {
    Object* made = self.asObject();
    Object* proto = made ? made->proto() : vm.xmlNodeProto;
    return newXmlNode(vm, proto, type, nameOrValue);
}

// Called by `new`, or by the constructor of a class built on XMLNode
// (super(type, value)) on the node `new` made for it.
Value nodeConstruct(Vm& vm, const Value& self, Args args) {
    const uint8_t type =
        vm.toNumber(arg(args, 0)) == XmlNode::kText ? XmlNode::kText : XmlNode::kElement;
    if (vm.constructing) return constructNode(vm, self, type, vm.toString(arg(args, 1)));
    if (XmlNode* node = asXmlNode(self); node && node->children.empty()) {
        node->type = type;
        (type == XmlNode::kText ? node->value : node->name) = vm.toString(arg(args, 1));
    }
    return Value();
}

Value appendChild(Vm& vm, const Value& self, Args args) {
    XmlNode* parent = asXmlNode(self);
    XmlNode* child = asXmlNode(arg(args, 0));
    if (parent && child) insertXmlChild(vm, parent, child, parent->children.size());
    return Value();
}

Value insertBefore(Vm& vm, const Value& self, Args args) {
    XmlNode* parent = asXmlNode(self);
    XmlNode* child = asXmlNode(arg(args, 0));
    XmlNode* before = asXmlNode(arg(args, 1));
    if (!parent || !child || !before || before->parent != parent) return Value();
    const auto& family = parent->children;
    insertXmlChild(vm, parent, child,
                   size_t(std::find(family.begin(), family.end(), before) - family.begin()));
    return Value();
}

Value removeNode(Vm& vm, const Value& self, Args) {
    if (XmlNode* node = asXmlNode(self)) detachXmlNode(vm, node);
    return Value();
}

Value cloneNode(Vm& vm, const Value& self, Args args) {
    XmlNode* node = asXmlNode(self);
    return node ? Value(cloneXmlNode(vm, node, vm.toBoolean(arg(args, 0)))) : Value();
}

Value hasChildNodes(Vm&, const Value& self, Args) {
    XmlNode* node = asXmlNode(self);
    return Value::boolean(node && !node->children.empty());
}

// A document writes its declaration and DOCTYPE before its nodes.
Value nodeToString(Vm& vm, const Value& self, Args) {
    XmlNode* node = asXmlNode(self);
    if (!node) return vm.str("[object Object]");
    std::string out;
    if (node->type == XmlNode::kElement && node->name.isNullish()) {
        for (const char* member : {"xmlDecl", "docTypeDecl"}) {
            const Value v = vm.get(self, member);
            if (!v.isNullish()) out += vm.toStdString(v);
        }
    }
    return vm.str(out + xmlText(vm, node));
}

Value namespaceForPrefix(Vm& vm, const Value& self, Args args) {
    XmlNode* node = asXmlNode(self);
    if (!node) return Value();
    const std::string prefix = vm.toStdString(arg(args, 0));
    const std::string uri = xmlNamespaceFor(vm, node, prefix);
    return uri.empty() ? Value::null() : Value(vm.str(uri));
}

Value prefixForNamespace(Vm& vm, const Value& self, Args args) {
    XmlNode* node = asXmlNode(self);
    std::string prefix;
    if (!node || !xmlPrefixFor(vm, node, vm.toStdString(arg(args, 0)), prefix))
        return Value::null();
    return vm.str(prefix);
}

// Builds the nodes the parser reports under a document.
class TreeBuilder final : public XmlSink {
public:
    TreeBuilder(Vm& vm, XmlNode* document, bool ignoreWhite)
        : vm_(vm), document_(document), ignoreWhite_(ignoreWhite), open_{document} {}

    void openElement(std::string name, XmlAttributes attributes) override {
        XmlNode* node = add(XmlNode::kElement, vm_.str(std::move(name)));
        for (auto& [key, value] : attributes) vm_.set(node->attributes, key, vm_.str(value));
        open_.push_back(node);
    }
    void closeElement() override {
        if (open_.size() > 1) open_.pop_back();
    }
    void text(std::string value) override {
        const bool blank = std::all_of(value.begin(), value.end(), [](char c) {
            return c == ' ' || c == '\t' || c == '\r' || c == '\n';
        });
        if (!(ignoreWhite_ && blank)) add(XmlNode::kText, vm_.str(std::move(value)));
    }
    void declaration(std::string text) override { vm_.set(document_, "xmlDecl", vm_.str(text)); }
    void docType(std::string text) override { vm_.set(document_, "docTypeDecl", vm_.str(text)); }

private:
    // Appended directly: a node just made cannot be an ancestor, and
    // checking would cost the depth of the tree at every node.
    XmlNode* add(uint8_t type, const Value& nameOrValue) {
        XmlNode* node = newXmlNode(vm_, vm_.xmlNodeProto, type, nameOrValue);
        node->parent = open_.back();
        open_.back()->children.push_back(node);
        return node;
    }

    Vm& vm_;
    XmlNode* document_;
    bool ignoreWhite_;
    std::vector<XmlNode*> open_;
};

Value parseXmlMethod(Vm& vm, const Value& self, Args args) {
    XmlNode* document = asXmlNode(self);
    if (!document) return Value();
    removeXmlChildren(vm, document);
    const std::string text = vm.toStdString(arg(args, 0));
    TreeBuilder builder(vm, document, vm.toBoolean(vm.get(self, "ignoreWhite")));
    const int status = parseXml(text, builder);
    // The nodes went in behind childNodes' back: bring it up to date.
    if (document->childArray)
        document->childArray->elements.assign(document->children.begin(), document->children.end());
    vm.set(document, "status", double(status));
    return Value();
}

// Called by `new`, or by the constructor of a class built on XML
// (super(text)) on the node `new` made for it.
Value xmlConstruct(Vm& vm, const Value& self, Args args) {
    XmlNode* document = vm.constructing ? constructNode(vm, self, XmlNode::kElement, Value::null())
                                        : asXmlNode(self);
    if (!document) return Value();
    vm.set(document, "status", 0.0);
    if (!arg(args, 0).isNullish()) {
        const Value text = arg(args, 0);
        parseXmlMethod(vm, document, {&text, 1});
    }
    return vm.constructing ? Value(document) : Value();
}

Value createElement(Vm& vm, const Value&, Args args) {
    return newXmlNode(vm, vm.xmlNodeProto, XmlNode::kElement, vm.toString(arg(args, 0)));
}

Value createTextNode(Vm& vm, const Value&, Args args) {
    return newXmlNode(vm, vm.xmlNodeProto, XmlNode::kText, vm.toString(arg(args, 0)));
}

Value xmlOnData(Vm& vm, const Value& self, Args args) {
    return deliverLoad(vm, self, args, parseXmlMethod);
}

}  // namespace

void installXml(Vm& vm) {
    Object* node = vm.newObject();
    vm.xmlNodeProto = node;
    const std::pair<const char*, NativeFunction> nodeMethods[] = {
        {"appendChild", appendChild},
        {"insertBefore", insertBefore},
        {"removeNode", removeNode},
        {"cloneNode", cloneNode},
        {"hasChildNodes", hasChildNodes},
        {"toString", nodeToString},
        {"getNamespaceForPrefix", namespaceForPrefix},
        {"getPrefixForNamespace", prefixForNamespace},
    };
    for (const auto& [name, f] : nodeMethods) vm.defineMethod(node, name, f);
    vm.define(vm.global, "XMLNode", vm.newClass(nodeConstruct, nullptr, node));

    Object* xml = vm.heap.make<Object>(node);
    const std::pair<const char*, NativeFunction> xmlMethods[] = {
        {"createElement", createElement},
        {"createTextNode", createTextNode},
        {"parseXML", parseXmlMethod},
        {"onData", xmlOnData},
    };
    for (const auto& [name, f] : xmlMethods) vm.defineMethod(xml, name, f);
    defineLoadingMembers(vm, xml);
    vm.define(xml, "ignoreWhite", Value::boolean(false));
    vm.define(vm.global, "XML", vm.newClass(xmlConstruct, nullptr, xml));
}

}  // namespace avm1
