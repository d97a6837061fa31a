// XML and XMLNode as the Flash 8 reference describes them: text read into
// a tree (status codes for text that is not well formed), the tree read
// through each node's family, built and changed by script, and written
// back as text.
#include <gtest/gtest.h>

#include "swfwriter/script.h"
#include "vm_test_util.h"

namespace avm1::test {
namespace {

using namespace swfw;
using Lines = std::vector<std::string>;

Lines runScript(const Script& s) {
    const Outcome out = run(8, s);
    EXPECT_EQ(out.error, "");
    return out.trace;
}

// x = new XML(text), x.ignoreWhite as given, then x.status and each of the
// expressions (paths below x).
Lines parsed(const std::string& text, const std::vector<std::string>& paths,
             bool ignoreWhite = false) {
    Script s;
    s.set("x", make("XML")).set("x.ignoreWhite", ignoreWhite);
    s.run(call("x.parseXML", {text})).trace(swfw::ref("x.status"));
    for (const std::string& path : paths)
        s.trace(path.ends_with("()") ? swfw::call("x." + path.substr(0, path.size() - 2))
                                     : swfw::ref("x." + path));
    return runScript(s);
}

TEST(Xml, TextIsReadIntoATreeAndWrittenBack) {
    const std::string text = "<a x=\"1\" y='2'><b>hi &amp; bye</b><c/>tail</a>";
    EXPECT_EQ(parsed(text,
                     {
                         "firstChild.nodeName",
                         "firstChild.nodeType",
                         "firstChild.nodeValue",
                         "firstChild.attributes.x",
                         "firstChild.attributes.y",
                         "firstChild.childNodes.length",
                         "firstChild.firstChild.firstChild.nodeValue",
                         "firstChild.firstChild.firstChild.nodeType",
                         "firstChild.firstChild.firstChild.nodeName",
                         "firstChild.firstChild.nextSibling.nodeName",
                         "firstChild.lastChild.previousSibling.nodeName",
                         "firstChild.lastChild.nodeValue",
                         "firstChild.lastChild.nextSibling",
                         "firstChild.firstChild.parentNode.nodeName",
                         "firstChild.parentNode.nodeName",
                         "firstChild.childNodes.1.hasChildNodes()",
                         "toString()",
                     }),
              (Lines{"0", "a", "1", "null", "1", "2", "3", "hi & bye", "3", "null", "c", "c",
                     "tail", "null", "a", "null", "false",
                     "<a x=\"1\" y=\"2\"><b>hi &amp; bye</b><c />tail</a>"}));
}

TEST(Xml, DeclarationsCommentsCdataAndEntities) {
    EXPECT_EQ(parsed("<?xml version=\"1.0\"?><!DOCTYPE a><!-- gone --><a><![CDATA[<raw>]]></a>",
                     {"xmlDecl", "docTypeDecl", "childNodes.length",
                      "firstChild.firstChild.nodeValue", "toString()"}),
              (Lines{"0", "<?xml version=\"1.0\"?>", "<!DOCTYPE a>", "1", "<raw>",
                     "<?xml version=\"1.0\"?><!DOCTYPE a><a>&lt;raw&gt;</a>"}));
    EXPECT_EQ(parsed("<t v=\"&quot;&#65;\">&lt;&gt;&apos;&#x42;&#20013;&nope; & x</t>",
                     {"firstChild.attributes.v", "firstChild.firstChild.nodeValue", "toString()"}),
              (Lines{"0", "\"A", "<>'B\u4e2d&nope; & x",
                     "<t v=\"&quot;A\">&lt;&gt;&apos;B\u4e2d&amp;nope; &amp; x</t>"}));
}

TEST(Xml, IgnoreWhiteDropsOnlyBlankText) {
    const std::string text = "<a>\n  <b> x </b>\n</a>";
    const std::vector<std::string> paths = {"firstChild.childNodes.length",
                                            "firstChild.firstChild.nodeType",
                                            "firstChild.firstChild.firstChild.nodeValue"};
    EXPECT_EQ(parsed(text, {paths[0], paths[1]}), (Lines{"0", "3", "3"}));
    EXPECT_EQ(parsed(text, paths, true), (Lines{"0", "1", "1", " x "}));
}

TEST(Xml, StatusSaysWhatIsWrongAndKeepsWhatWasRead) {
    const struct {
        const char* text;
        const char* status;
    } cases[] = {
        {"<a><![CDATA[x</a>", "-2"},
        {"<?xml version", "-3"},
        {"<!DOCTYPE a", "-4"},
        {"<a><!-- x</a>", "-5"},
        {"<a b></a>", "-6"},
        {"<a b=1></a>", "-6"},
        {"<a", "-6"},
        {"< a/>", "-6"},
        {"<a b=\"1></a>", "-8"},
        {"<a><b></a>", "-9"},
        {"<a>", "-9"},
        {"</a>", "-10"},
        {"<a/></b>", "-10"},
        {"", "0"},
        {"just text", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(parsed(c.text, {}), Lines{c.status}) << c.text;
    // Elements read before the fault stay, closed.
    EXPECT_EQ(parsed("<a><b>x</b><c", {"firstChild.firstChild.nodeName", "toString()"}),
              (Lines{"-6", "b", "<a><b>x</b></a>"}));
    // Parsing again starts from nothing.
    Script s;
    s.set("x", make("XML", {"<a/><b/>"})).run(call("x.parseXML", {"<c/>"}));
    s.trace(swfw::ref("x.childNodes.length")).trace(call("x.toString"));
    EXPECT_EQ(runScript(s), (Lines{"1", "<c />"}));
}

TEST(Xml, ScriptsBuildAndRearrangeTrees) {
    Script s;
    s.set("doc", make("XML"));
    s.set("list", call("doc.createElement", {"list"}));
    s.run(call("doc.appendChild", {swfw::ref("list")}));
    for (const char* name : {"one", "three"}) {
        s.set(name, call("doc.createElement", {name}));
        s.run(call("list.appendChild", {swfw::ref(name)}));
    }
    s.set("two", make("XMLNode", {1, "two"}));
    s.run(call("list.insertBefore", {swfw::ref("two"), swfw::ref("three")}));
    s.run(call("two.appendChild", {call("doc.createTextNode", {"a < b"})}));
    s.set("two.attributes.k", "v");
    s.trace(call("doc.toString"));
    // A node moves from wherever it was; an ancestor cannot become a child.
    s.run(call("three.appendChild", {swfw::ref("one")}));
    s.run(call("two.appendChild", {swfw::ref("list")}));
    s.trace(call("doc.toString"));
    s.set("deep", call("list.cloneNode", {true})).set("shallow", call("list.cloneNode", {false}));
    s.run(call("two.removeNode"));
    s.trace(call("doc.toString")).trace(call("deep.toString")).trace(call("shallow.toString"));
    s.trace(swfw::ref("deep.parentNode")).trace(swfw::ref("two.parentNode"));
    s.trace(swfw::ref("list.childNodes.length"));
    s.set("text", make("XMLNode", {3, "t"}))
        .trace(swfw::ref("text.nodeValue"))
        .trace(swfw::ref("text.nodeName"));
    s.raw(Script().trace(swfw::ref("doc")).actions());
    EXPECT_EQ(runScript(s),
              (Lines{"<list><one /><two k=\"v\">a &lt; b</two><three /></list>",
                     "<list><two k=\"v\">a &lt; b</two><three><one /></three></list>",
                     "<list><three><one /></three></list>",
                     "<list><two k=\"v\">a &lt; b</two><three><one /></three></list>", "<list />",
                     "null", "null", "1", "t", "null", "<list><three><one /></three></list>"}));
}

TEST(Xml, ClassesFamilyAndNamespaces) {
    Script s;
    s.set("x", make("XML", {"<r xmlns=\"urn:d\" xmlns:s=\"urn:s\"><s:x/><y/></r>"}));
    // Parsed nodes are XMLNodes; the document is an XML, which is one too.
    for (const char* check : {"x", "x.firstChild"}) {
        for (const char* cls : {"XML", "XMLNode"}) {
            Actions a;
            swfw::ref(check).emit(a);
            swfw::ref(cls).emit(a);
            a.op(Op::InstanceOf).op(Op::Trace);
            s.raw(a);
        }
    }
    for (const char* path :
         {"x.firstChild.firstChild.prefix", "x.firstChild.firstChild.localName",
          "x.firstChild.firstChild.namespaceURI", "x.firstChild.lastChild.namespaceURI"})
        s.trace(swfw::ref(path));
    s.trace(call("x.firstChild.lastChild.getPrefixForNamespace", {"urn:s"}));
    s.trace(call("x.firstChild.lastChild.getNamespaceForPrefix", {"s"}));
    s.trace(call("x.firstChild.getNamespaceForPrefix", {"t"}));
    // The family is read-only: the tree changes through the methods.
    s.set("x.firstChild", "no").trace(swfw::ref("x.firstChild.nodeName"));
    s.set("x.firstChild.nodeName", "root").trace(call("x.toString"));
    EXPECT_EQ(runScript(s),
              (Lines{"true", "true", "false", "true", "s", "x", "urn:s", "urn:d", "s", "urn:s",
                     "null", "r", "<root xmlns=\"urn:d\" xmlns:s=\"urn:s\"><s:x /><y /></root>"}));
}

// class Doc extends XML { function Doc(text) { super(text) } }, and the
// same on XMLNode: their instances are nodes, given their tree or name by
// the constructor they call, with the subclass's own methods.
TEST(Xml, ClassesBuiltOnXmlMakeNodes) {
    auto subclass = [](const char* name, const char* base, std::vector<std::string> params) {
        Actions ctor;  // super(params...)
        for (auto p = params.rbegin(); p != params.rend(); ++p) ctor.push({*p}).op(Op::GetVariable);
        ctor.push({int32_t(params.size()), std::string("super")}).op(Op::GetVariable);
        ctor.push({Undefined{}}).op(Op::CallMethod).op(Op::Pop);
        Actions a;
        a.defineFunction(name, params, ctor);
        a.push({std::string(name)}).op(Op::GetVariable);
        a.push({std::string(base)}).op(Op::GetVariable).op(Op::Extends);
        return a;
    };
    Actions tag;  // Doc.prototype.tag = function () { return "doc:" + this.firstChild.nodeName }
    tag.push({std::string("doc:")});
    swfw::ref("this.firstChild.nodeName").emit(tag);
    tag.op(Op::Add2).op(Op::Return);
    Script s;
    s.raw(subclass("Doc", "XML", {"text"})).raw(subclass("Item", "XMLNode", {"type", "name"}));
    s.set("Doc.prototype.tag", function(tag));
    s.set("d", make("Doc", {"<a><b/></a>"})).trace(ref("d.status")).trace(call("d.toString"));
    s.trace(call("d.tag")).trace(ref("d.firstChild.firstChild.nodeName"));
    s.set("i", make("Item", {1, "c"})).run(call("d.firstChild.appendChild", {ref("i")}));
    s.trace(call("d.toString")).trace(ref("i.parentNode.nodeName"));
    s.set("e", make("Doc")).run(call("e.parseXML", {"<z/>"})).trace(call("e.toString"));
    EXPECT_EQ(runScript(s),
              (Lines{"0", "<a><b /></a>", "doc:a", "b", "<a><b /><c /></a>", "a", "<z />"}));
}

TEST(Xml, DeepNestingCostsNoStack) {
    // 2^17 nested elements, built by doubling (a pushed string is at most
    // 64 KB): reading, copying and writing them uses no recursion.
    Script s;
    s.set("open", "<a>").set("close", "</a>");
    for (int i = 0; i < 17; ++i)
        s.set("open", plus(swfw::ref("open"), swfw::ref("open")))
            .set("close", plus(swfw::ref("close"), swfw::ref("close")));
    s.set("x", make("XML", {plus(swfw::ref("open"), swfw::ref("close"))}));
    s.trace(swfw::ref("x.status"));
    s.set("copy", call("x.firstChild.cloneNode", {true}));
    s.trace(swfw::ref("copy.firstChild.firstChild.nodeName"));
    // The innermost element, empty, is written "<a />".
    s.set("text", call("copy.toString")).trace(swfw::ref("text.length"));
    s.set("text", call("x.toString")).trace(swfw::ref("text.length"));
    EXPECT_EQ(runScript(s), (Lines{"0", "a", "917502", "917502"}));
}

}  // namespace
}  // namespace avm1::test
