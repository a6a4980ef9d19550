/*
 * Checks how ConfigXmlReader::read turns an XML text into linked ConfigTreeNode objects, and what
 * it reports when it cannot. The documents are put together with the ConfigXml helpers or written
 * out by hand. A read hands its first top-level node to a Chain, and the tests then walk
 * firstChild, nextSibling and properties from there. A read can fail and still hand over nodes, so
 * the Chain has to exist before the call and frees them in either case.
 */
#include "ConfigSystem/ConfigXmlReader.h"

#include <gtest/gtest.h>

#include <string>

#include "ConfigTestFiles.h"

namespace {

namespace X = ConfigXml;

// Owns the top-level chain that a read builds.
struct Chain {
  // Stays null when a read builds no node, and the destructor then does nothing.
  ConfigTreeNode* root = nullptr;
  ~Chain() {
    while (root) {
      // Fetched before the delete, because the link is stored in the node that is about to go.
      ConfigTreeNode* next = root->nextSibling;
      delete root;
      root = next;
    }
  }
};

// A missing property makes at() throw, which fails the test, but index is not checked against the
// number of floats.
float floatAt(const ConfigTreeNode* node, std::size_t property, int index) {
  return node->properties.at(property)->floats()[index];
}

TEST(ConfigXmlReader, ReadsNodesPropertiesAndComponents) {
  // A's properties come in two blocks with a child between them, and an element of type "comment"
  // carries a property of its own. The three expected properties are v3, m3 and t in document
  // order, so both blocks add to one list and the property "no" is left out.
  const std::string xml =
      X::document(X::node("A", X::properties(X::property("v3", "vector3", "v0=\"1\" v1=\"2.5\" v2=\"-3\"")) +
                                   "<ignored nodeType=\"comment\"><p name=\"no\" type=\"int\" value=\"1\"/></ignored>" +
                                   X::node("C1", "") +
                                   X::properties(X::property("m3", "matrix3X3", "v00=\"1\" v12=\"6\" v21=\"8\"") +
                                                 X::property("t", "string", "value=\"a b\"")) +
                                   X::node("C2", X::properties(X::property("x", "int", "value=\"4\"")))) +
                  X::node("B", ""));
  Chain chain;
  ASSERT_TRUE(ConfigXmlReader::read(xml, &chain.root));
  const ConfigTreeNode* a = chain.root;
  ASSERT_NE(nullptr, a);
  EXPECT_EQ("A", a->name);
  ASSERT_EQ(3u, a->properties.size());
  EXPECT_EQ(2.5f, floatAt(a, 0, 1));
  EXPECT_EQ(-3.0f, floatAt(a, 0, 2));
  // Row by row: v12 is element 1 * 3 + 2.
  EXPECT_EQ(1.0f, floatAt(a, 1, 0));
  EXPECT_EQ(6.0f, floatAt(a, 1, 5));
  // v21 is element 2 * 3 + 1 = 7, while v22, element 8, is not in the document and reads as 0.
  EXPECT_EQ(8.0f, floatAt(a, 1, 7));
  EXPECT_EQ(0.0f, floatAt(a, 1, 8));
  EXPECT_STREQ("a b", a->properties[2]->text());
  ASSERT_EQ(2, a->childCount);
  EXPECT_EQ("C1", a->firstChild->name);
  EXPECT_EQ("C2", a->firstChild->nextSibling->name);
  EXPECT_EQ(a, a->firstChild->nextSibling->parent);
  ASSERT_NE(nullptr, a->nextSibling);
  EXPECT_EQ("B", a->nextSibling->name);
}

TEST(ConfigXmlReader, AFailedChildIsKeptAndItsSiblingsRead) {
  // "integer" is not a known type, so Bad fails at its second property. It stays in the tree with
  // x, the one read before the failure, and the read as a whole still succeeds.
  const std::string xml = X::document(X::node(
      "A", X::node("Bad", X::properties(X::property("x", "int", "value=\"1\"") + X::property("y", "integer", ""))) +
               X::node("Good", X::properties(X::property("z", "int", "value=\"2\"")))));
  Chain chain;
  ASSERT_TRUE(ConfigXmlReader::read(xml, &chain.root));
  ASSERT_EQ(2, chain.root->childCount);
  EXPECT_EQ(1u, chain.root->firstChild->properties.size());
  EXPECT_EQ("Good", chain.root->firstChild->nextSibling->name);
}

TEST(ConfigXmlReader, RefusesBrokenDocuments) {
  const struct {
    const char* name;
    std::string xml;
    // True where the failing node itself is still handed over, so a caller has to free the chain
    // after a failed read too.
    bool keepsRoot;
  } cases[] = {
      {"not XML", "<config><node", false},
      {"empty", "", false},
      {"top-level node without nodeType", "<config><node name=\"A\"/></config>", true},
      {"unknown property type", X::document(X::node("A", X::properties(X::property("p", "double", "")))), true},
  };
  for (const auto& c : cases) {
    Chain chain;
    EXPECT_FALSE(ConfigXmlReader::read(c.xml, &chain.root)) << c.name;
    EXPECT_EQ(c.keepsRoot, chain.root != nullptr) << c.name;
  }
}

// A node that does not load says what is wrong with it, and where.
TEST(ConfigXmlReader, AFailedNodesReasonSaysWhatIsWrong) {
  // The long inputs show that a reason stays short: the text of 100000 characters is not quoted,
  // and a nodeType of 100 characters is cut to 40 and "...".
  const struct {
    const char* name;
    std::string xml;
    std::string reason;
  } cases[] = {
      {"a text element in the root", "<config>\n\n<text>" + std::string(100000, 't') + "</text>\n</config>",
       "<text> at line 3 is not a node: its nodeType is missing, not \"childNode\""},
      {"a node of another type", "<config><node name=\"A\" nodeType=\"" + std::string(100, 'x') + "\"/></config>",
       "<node name=\"A\"> at line 1 is not a node: its nodeType is \"" + std::string(40, 'x') + "...\""},
      {"a property of an unknown type", X::document(X::node("A", X::properties(X::property("p", "double", "")))),
       "the property <p name=\"p\"> at line 2 has the unknown type \"double\""},
      {"a property without a type", X::document(X::node("A", X::properties("<p name=\"q\"/>"))),
       "the property <p name=\"q\"> at line 2 has no type"},
      {"a truth of another word", X::document(X::node("A", X::properties(X::property("b", "bool", "value=\"TRUE\"")))),
       "the property <p name=\"b\"> at line 2 has the value \"TRUE\", not \"true\" or \"false\""},
  };
  for (const auto& c : cases) {
    Chain chain;
    std::string why;
    EXPECT_FALSE(ConfigXmlReader::read(c.xml, &chain.root, &why)) << c.name;
    // Searched for as a part of the message, so that other words may stand around it.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

// The reason names the line: TinyXML's own row, or for a document cut short
// (whose error TinyXML places nowhere) its last line that holds anything.
TEST(ConfigXmlReader, ABrokenDocumentsReasonNamesItsLine) {
  const struct {
    const char* name;
    std::string xml;
    const char* line;
  } cases[] = {
      {"a node left open, found at the end tag on line 4",
       "<config>\n  <node name=\"A\" nodeType=\"childNode\">\n    <p name=\"x\" type=\"int\" "
       "value=\"3\"/>\n</config>\n",
       "line 4: "},
      {"cut short inside a text", "<config>\n  <node name=\"A\" nodeType=\"childNode\"/>\n  <x>abc", "line 3: "},
      {"cut short inside a text, blank lines after", "<config>\n  <x>abc\n\n  \n", "line 2: "},
  };
  for (const auto& c : cases) {
    Chain chain;
    std::string why;
    EXPECT_FALSE(ConfigXmlReader::read(c.xml, &chain.root, &why)) << c.name;
    EXPECT_NE(why.find(std::string("a parse error at ") + c.line), std::string::npos) << c.name << ": " << why;
  }
}

TEST(ConfigXmlReader, NestingIsBounded) {
  // Wraps from the inside out: the 100 nodes are nested in one another, and the innermost has no
  // content.
  std::string inner;
  for (int i = 0; i < 100; ++i) inner = X::node("n", inner);
  Chain chain;
  ASSERT_TRUE(ConfigXmlReader::read(X::document(inner), &chain.root));
  int depth = 0;
  // Counts the steps down and not the nodes, so a tree of kMaxDepth levels gives kMaxDepth - 1.
  // Deeper nodes are dropped without failing the read.
  for (const ConfigTreeNode* node = chain.root; node->firstChild; node = node->firstChild) ++depth;
  EXPECT_EQ(ConfigXmlReader::kMaxDepth - 1, depth);
}

}  // namespace
