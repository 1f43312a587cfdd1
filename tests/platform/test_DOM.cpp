// The document model: building and writing documents, reading them back, and the texts from
// outside that it refuses.
#include "ZOTDOM.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each test its own builder and empty document, with short helpers to make nodes, write a
// node as text and parse text into a second document. Element and Text create nodes that belong to
// the fixture's document but have no parent until a test appends them. Write and Read both go
// through the builder, so trees built by hand and trees that were parsed are checked with the same
// writer.
class DOM : public ::testing::Test {
protected:
  // A failed assertion here is fatal, and GoogleTest then skips the test body, so no test runs
  // with a null builder or document.
  void SetUp() override {
    ASSERT_EQ(CreateZOTIXMLDOMDocumentBuilder(builder), S_OK);
    ASSERT_EQ(builder->CreateDocument(document), S_OK);
  }
  ZOTIDOMElement_var Element(const char* tag) {
    ZOTIDOMElement_var element;
    // EXPECT rather than ASSERT, since the fatal form returns without a value and cannot be used
    // in a helper that returns one.
    EXPECT_EQ(document->CreateElement(tag, element), S_OK);
    return element;
  }
  ZOTIDOMNode_var Text(const char* text) {
    ZOTIDOMText_var node;
    EXPECT_EQ(document->CreateTextNode(text, node), S_OK);
    return ZOTIDOMNode_var(node);
  }
  std::string Write(const ZOTIDOMNode_var& node) {
    ZOTUnicodeString text;
    EXPECT_EQ(builder->WriteToString(node, text), S_OK);
    return text.ConvertToUTF8();
  }
  // The document read from text, or null.
  ZOTIDOMDocument_var Read(const std::string& text) {
    ZOTIXMLSAX2Factory_var factory;
    ZOTISAXInputSource_var source;
    CreateZOTIXMLSAX2Factory(factory, CLSID_XML4C_SAX);
    // The length is passed beside the pointer, so the bytes need no terminator. The text belongs
    // to the caller and stays alive until Parse has returned.
    factory->CreateInputSource(text.data(), text.size(), "none", source);
    ZOTIDOMDocument_var read;
    const HRESULT hr = builder->Parse(source, read);
    // Ties the two results together: a success without a document, or a failure that still hands
    // one out, fails the test.
    EXPECT_EQ(SUCCEEDED(hr), read.get() != nullptr);
    return read;
  }

  ZOTIXMLDOMDocumentBuilder_var builder;
  ZOTIDOMDocument_var document;
};

TEST_F(DOM, WritesWithoutDeclarationOrWhitespaceAndEmptyElementsInFull) {
  ZOTIDOMElement_var root = Element("DID");
  ASSERT_EQ(document->AppendChild(ZOTIDOMNode_var(root)), S_OK);
  ZOTIDOMElement_var name = Element("Name"), opt = Element("OPT"), bare = Element("Bare");
  ASSERT_EQ(name->AppendChild(Text("f")), S_OK);
  // An element with an empty text node and one with no child at all are both written with a start
  // and an end tag, never as a self-closed tag.
  ASSERT_EQ(opt->AppendChild(Text("")), S_OK);   // an empty text node
  for (const ZOTIDOMElement_var& e : {name, opt, bare}) ASSERT_EQ(root->AppendChild(ZOTIDOMNode_var(e)), S_OK);
  // Newline and tab are expected as character references, because an XML parser turns the literal
  // characters into spaces when it normalises an attribute value.
  ASSERT_EQ(root->SetAttribute("ADID", "<a b=\"c\">&\n\t"), S_OK);
  ASSERT_EQ(root->SetAttribute("Name", "é"), S_OK);
  const std::string expected =
      "<DID ADID=\"&lt;a b=&quot;c&quot;&gt;&amp;&#10;&#9;\" Name=\"é\"><Name>f</Name><OPT></OPT><Bare></Bare></DID>";
  EXPECT_EQ(Write(ZOTIDOMNode_var(root)), expected);
  EXPECT_EQ(Write(ZOTIDOMNode_var(document)), expected);   // the document: its root, nothing more
  EXPECT_EQ(Write(ZOTIDOMNode_var(opt)), "<OPT></OPT>");
  // A carriage return in text needs a reference as well: parsers read a literal one as a line
  // feed. The node has no parent, which does not prevent writing it.
  EXPECT_EQ(Write(Text("a<b&c>\r")), "a&lt;b&amp;c&gt;&#13;");
}

TEST_F(DOM, TextNodesStaySeparate) {
  ZOTIDOMElement_var root = Element("A");
  ZOTIDOMNode_var first = Text("x"), second = Text("");
  ASSERT_EQ(root->AppendChild(first), S_OK);
  ASSERT_EQ(root->AppendChild(second), S_OK);
  ASSERT_EQ(root->AppendChild(Text("y")), S_OK);
  // The empty node counts as a child too, although it adds nothing to the written text. Child
  // indexes start at 0, and one outside the list on either side gives a null handle.
  EXPECT_EQ(root->GetChildNodes()->GetLength(), 3);
  EXPECT_EQ(first->GetNodeValue(), "x");   // still its own node after its neighbours came
  EXPECT_EQ(root->GetChildNodes()->Item(2)->GetNodeValue(), "y");
  EXPECT_FALSE(root->GetChildNodes()->Item(3));
  EXPECT_FALSE(root->GetChildNodes()->Item(-1));
  EXPECT_EQ(Write(ZOTIDOMNode_var(root)), "<A>xy</A>");
}

TEST_F(DOM, AppendRefusesWhatWouldBreakTheTree) {
  ZOTIDOMElement_var a = Element("A"), b = Element("B");
  ZOTIDOMNode_var text = Text("t");
  ASSERT_EQ(a->AppendChild(ZOTIDOMNode_var(b)), S_OK);
  // b is already inside a, so this would close a cycle. E_INVALIDARG answers a child that cannot
  // be used: an ancestor, the node itself, null, a document or a node of another document. E_FAIL
  // answers a parent that cannot take the child: a text node, or a document given text or a second
  // root.
  EXPECT_EQ(b->AppendChild(ZOTIDOMNode_var(a)), E_INVALIDARG);   // an ancestor
  EXPECT_EQ(a->AppendChild(ZOTIDOMNode_var(a)), E_INVALIDARG);
  EXPECT_EQ(a->AppendChild(nullptr), E_INVALIDARG);
  EXPECT_EQ(text->AppendChild(ZOTIDOMNode_var(Element("C"))), E_FAIL);
  EXPECT_EQ(document->AppendChild(text), E_FAIL);
  EXPECT_EQ(a->AppendChild(ZOTIDOMNode_var(document)), E_INVALIDARG);
  ASSERT_EQ(document->AppendChild(ZOTIDOMNode_var(a)), S_OK);
  EXPECT_EQ(document->AppendChild(ZOTIDOMNode_var(Element("Second"))), E_FAIL);   // one root
  ZOTIDOMDocument_var other;
  ASSERT_EQ(builder->CreateDocument(other), S_OK);
  ZOTIDOMElement_var foreign;
  ASSERT_EQ(other->CreateElement("F", foreign), S_OK);
  EXPECT_EQ(a->AppendChild(ZOTIDOMNode_var(foreign)), E_INVALIDARG);
  ZOTIDOMElement_var bad;
  // XML names may not begin with a digit or contain a space; written out, such a name could not be
  // read back.
  EXPECT_EQ(document->CreateElement("1x", bad), E_INVALIDARG);
  EXPECT_EQ(a->SetAttribute("a b", "v"), E_INVALIDARG);
  // A child that moves leaves its first parent.
  ZOTIDOMElement_var c = Element("C");
  ASSERT_EQ(b->AppendChild(ZOTIDOMNode_var(c)), S_OK);
  ASSERT_EQ(a->AppendChild(ZOTIDOMNode_var(c)), S_OK);
  EXPECT_EQ(Write(ZOTIDOMNode_var(a)), "<A><B></B><C></C></A>");
}

TEST_F(DOM, NodesKeepTheirDocumentAlive) {
  ZOTIDOMElement_var kept = Element("Kept");
  ASSERT_EQ(kept->AppendChild(Text("x")), S_OK);
  // This element has no parent, and no handle to it is left after the statement.
  Element("Dropped")->AppendChild(Text("freed with the document"));
  // Drops the fixture's own handle. From here only kept holds on to the tree, and its text child
  // must still be readable.
  document = nullptr;
  EXPECT_EQ(Write(ZOTIDOMNode_var(kept)), "<Kept>x</Kept>");
  EXPECT_EQ(kept->GetFirstChild()->GetNodeType(), ZOTIDOMNode::TEXT_NODE);
}

TEST_F(DOM, ReadingKeepsEveryTextNode) {
  ZOTIDOMDocument_var read = Read("<A x=\"1 &amp; &lt;2&gt;\">\n  <B>t&amp;u&#65;</B><C/>\n</A>");
  ASSERT_TRUE(read);
  ZOTIDOMElement_var root = read->GetDocumentElement();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetTagName(), "A");
  EXPECT_EQ(root->GetAttribute("x"), "1 & <2>");
  EXPECT_TRUE(root->HasAttribute("x"));
  EXPECT_FALSE(root->HasAttribute("y"));
  // A missing attribute reads as an empty text, the same as an empty one; only HasAttribute tells
  // them apart.
  EXPECT_EQ(root->GetAttribute("y"), "");
  ZOTIDOMNodeList_var children = root->GetChildNodes();
  // The line break with its indentation before B and the line break after C are text nodes of
  // their own.
  ASSERT_EQ(children->GetLength(), 4);   // blank, B, C, blank
  EXPECT_EQ(children->Item(0)->GetNodeType(), ZOTIDOMNode::TEXT_NODE);
  EXPECT_EQ(children->Item(0)->GetNodeValue(), "\n  ");
  // The two references split the characters, and a SAX parser may report such text in several
  // pieces. The first child must still hold all of it.
  EXPECT_EQ(children->Item(1)->GetFirstChild()->GetNodeValue(), "t&uA");
  EXPECT_FALSE(children->Item(2)->HasChildNodes());
  EXPECT_EQ(children->Item(2)->GetNodeName(), "C");
  // What was read can be written again as it was given.
  EXPECT_EQ(Write(ZOTIDOMNode_var(children->Item(1))), "<B>t&amp;uA</B>");
}

TEST_F(DOM, RefusesWhatIsNotAPlainDocument) {
  // Covers input that is not well formed (nothing, an open element, crossed tags, no element, two
  // roots, an undeclared entity, a byte that UTF-8 does not allow) and document type declarations,
  // which are refused whether their entities are internal, external or absent.
  const char* refused[] = {
      "",
      "<A>",
      "<A></B>",
      "text",
      "<A/><B/>",
      "<!DOCTYPE A [<!ENTITY e \"x\">]><A>&e;</A>",
      "<!DOCTYPE A SYSTEM \"file:///etc/passwd\"><A/>",
      "<!DOCTYPE A [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><A>&e;</A>",
      "<A>&undeclared;</A>",
      "<A>\xff</A>",
  };
  for (const char* text : refused) EXPECT_FALSE(Read(text)) << text;
  ZOTIDOMDocument_var none;
  EXPECT_EQ(builder->Parse(nullptr, none), E_INVALIDARG);
  ZOTUnicodeString out;
  EXPECT_EQ(builder->WriteToString(nullptr, out), E_INVALIDARG);
}

}  // namespace
