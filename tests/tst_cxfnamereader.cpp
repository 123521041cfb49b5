#include "inc/OutsideFileLimits.h"
#include "inc/XmlParser.h"
#include "picker/core/CxfNameReader.h"

#include "support/DebugLog.h"
#include "support/MeasuredRun.h"
#include "support/PickedFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>

using Quarel::CxfNameReader;
namespace OutsideFileLimits = Quarel::OutsideFileLimits;

namespace {

const QByteArray Core = QByteArrayLiteral("http://colorexchangeformat.com/CxF3-core");

// A CxF3 document whose root binds the core namespace to the prefix "cc".
QByteArray document(const QByteArray& objects)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cc:CxF xmlns:cc=\"" + Core
        + "\">\n<cc:Resources><cc:ObjectCollection>\n" + objects
        + "\n</cc:ObjectCollection></cc:Resources>\n</cc:CxF>\n";
}

QByteArray manyObjects(int count)
{
    QByteArray objects;
    objects.reserve(count * 32);
    for (int i = 1; i <= count; ++i)
        objects += "<cc:Object Name=\"n" + QByteArray::number(i) + "\"/>";
    return document(objects);
}

// An Object named "x" with further attributes up to `count`.
QByteArray tagWithAttributes(int count)
{
    QByteArray tag = "<cc:Object Name=\"x\"";
    for (int i = 1; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "=''";
    return tag + "/>";
}

QByteArray distinctElements(int count)
{
    QByteArray elements;
    for (int i = 0; i < count; ++i)
        elements += "<e" + QByteArray::number(i) + "/>";
    return elements;
}

// A document whose DTD holds `declarations`, with one Object named "n" holding `content`.
QByteArray withDtd(const QByteArray& declarations, const QByteArray& content, const QByteArray& name = "n")
{
    return "<!DOCTYPE cc:CxF [ " + declarations + " ]>\n<cc:CxF xmlns:cc=\"" + Core + "\"><cc:Object Name=\""
        + name + "\">" + content + "</cc:Object></cc:CxF>\n";
}

QByteArray entity(const QByteArray& name, const QByteArray& text)
{
    return "<!ENTITY " + name + " \"" + text + "\">";
}

// A document of about `size` bytes whose one Object holds plain comments: what a file of its size
// costs to read.
QByteArray ordinaryOfSize(qsizetype size)
{
    const QByteArray comment = "<cc:Comment>" + QByteArray(80, 'c') + "</cc:Comment>";
    const QByteArray empty = document("<cc:Object Name=\"n\"></cc:Object>");
    const qsizetype count = std::max<qsizetype>(0, size - empty.size()) / comment.size();
    return document("<cc:Object Name=\"n\">" + comment.repeated(count) + "</cc:Object>");
}

// `count` attributes of the element given default values in its DTD.
QByteArray attributeDefaults(const QByteArray& element, int count)
{
    QByteArray list = "<!ATTLIST " + element;
    for (int i = 1; i <= count; ++i)
        list += " d" + QByteArray::number(i) + " CDATA 'x'";
    return list + ">";
}

// `count` elements of an undeclared prefix, each one namespace error.
QByteArray undeclaredPrefixes(int count)
{
    return document("<cc:Object Name=\"n\"/>" + QByteArray("<u:a/>").repeated(count));
}

// An Object named "n" on a tag that binds the core namespace and `others` more prefixes.
QByteArray namespacesInScope(int others)
{
    QByteArray declarations;
    for (int i = 0; i < others; ++i)
        declarations += " xmlns:p" + QByteArray::number(i) + "=\"urn:p\"";
    return "<cc:CxF xmlns:cc=\"" + Core + "\"" + declarations + "><cc:Object Name=\"n\"/></cc:CxF>";
}

// Entities e1 ... e`length`, each referring to the one before; e1 holds "x".
QByteArray entityChain(int length)
{
    QByteArray declarations = entity("e1", "x");
    for (int i = 2; i <= length; ++i)
        declarations += entity("e" + QByteArray::number(i), "&e" + QByteArray::number(i - 1) + ";");
    return declarations;
}

// A DTD that reads `bytes` of parameter-entity text: "w" (spaces, then a declaration of "b" that
// copies "a"), "a" of 4,000,000 spaces in that copy and "b". Each is read once, and the text read
// passes the file's size. (libxml2 lets a copy grow to ten times what it has read of the text
// that holds it, hence the spaces before it.)
QByteArray parameterEntityText(qint64 bytes)
{
    const qint64 copied = 4000000;
    const QByteArray declaration = "<!ENTITY % b '%a;'>"; // as the parser stores it in w's text
    const QByteArray spaces(bytes - 2 * copied - declaration.size(), ' ');
    return "<!ENTITY % a \"" + QByteArray(copied, ' ') + "\"><!ENTITY % w \"" + spaces
        + "<!ENTITY &#37; b '&#37;a;'>\">%w;%b;";
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestCxfNameReader : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void everyFileIsReadAsUtf8_data();
    void everyFileIsReadAsUtf8();
    void capsAtTheirValues_data();
    void capsAtTheirValues();
    void entityFaultReasons_data();
    void entityFaultReasons();
    void errorsWritten_data();
    void errorsWritten();
    void nameCount();
    void sizeCap_data();
    void sizeCap();
    void attributeDefaultCap();
    void filesUnderTheCapsStayCheap_data();
    void filesUnderTheCapsStayCheap();
    void files_data();
    void files();
    void fileLeftAsItWas();
};

void TestCxfNameReader::names_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("prefix cc, document order")
        << document("<cc:Object Name=\"B-2\"/><cc:Object Name=\"a-1\"/>") << true
        << QStringList { "B-2", "a-1" };
    QTest::newRow("another prefix") << "<x:CxF xmlns:x=\"" + Core + "\"><x:Object Name=\"Red\"/></x:CxF>"
                                    << true << QStringList { "Red" };
    QTest::newRow("default namespace")
        << "<CxF xmlns=\"" + Core + "\"><Resources><Object Name=\"Red\"/></Resources></CxF>" << true
        << QStringList { "Red" };
    QTest::newRow("prefix rebound inside")
        << "<cc:CxF xmlns:cc=\"urn:other\"><cc:Object Name=\"no\"/><a xmlns:cc=\"" + Core
            + "\"><cc:Object Name=\"yes\"/></a></cc:CxF>"
        << true << QStringList { "yes" };
    QTest::newRow("wrong namespace, no namespace")
        << "<r xmlns:w=\"" + Core + "-extra\"><w:Object Name=\"wrong\"/><Object Name=\"bare\"/></r>" << true
        << QStringList();
    QTest::newRow("Name on other elements or in another namespace") << document(
        "<cc:Sample Name=\"sample\"/><cc:Object xmlns:o=\"urn:o\" o:Name=\"other\" ObjectType=\"x\"/>"
        "<cc:Object name=\"lower\"/>") << true << QStringList();
    QTest::newRow("nested objects at any depth")
        << document("<cc:Object Name=\"outer\"><a><b><cc:Object Name=\"inner\"><cc:Object Name=\"deepest\"/>"
                    "</cc:Object></b></a></cc:Object><cc:Object Name=\"after\"/>")
        << true << QStringList { "outer", "inner", "deepest", "after" };
    // The attribute's first text node: a reference to a declared entity ends it.
    QTest::newRow("entity references are not expanded, character references are")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE cc:CxF [ <!ENTITY mid \"MID\"> <!ENTITY nest \"[&mid;]\"> ]>\n"
           "<cc:CxF xmlns:cc=\""
            + Core
            + "\"><cc:Object Name=\"a&mid;b\"/><cc:Object Name=\"&mid;\"/><cc:Object Name=\"n&nest;n\"/>"
              "<cc:Object Name=\"R&amp;D &lt;1&gt; &#x47;r&#252;n\"/></cc:CxF>"
        << true << QStringList { "a", "n", "R&D <1> Grün" };
    QTest::newRow("objects in an entity's text are no part of the document")
        << "<!DOCTYPE r [ <!ENTITY obj \"<Object xmlns='" + Core
            + "' Name='inside'/>\"> ]>"
              "<r>&obj;&obj;<Object xmlns=\""
            + Core + "\" Name=\"outside\"/></r>"
        << true << QStringList { "outside" };
    // A name that refers 4,000 times to an entity of 10,000 characters is read without them.
    const QByteArray equals = QByteArray("=").repeated(OutsideFileLimits::XmlAttributesPerTag + 1);
    const QByteArray references = QByteArray("&big;").repeated(4000);
    const QByteArray amplifying = "<!DOCTYPE r [ <!ENTITY big \"" + QByteArray(10000, 'x')
        + "\"> ]><r xmlns:cc=\"" + Core + "\"><cc:Object Name=\"" + references + "\"/><cc:Object Name=\"start"
        + references + "\"/></r>";
    QTest::newRow("entity amplification") << amplifying << true << QStringList { "start" };
    QTest::newRow("non-ASCII") << document("<cc:Object Name=\"Grün\"/><cc:Object Name=\"日本の赤\"/>") << true
                               << QStringList { QStringLiteral("Grün"), QStringLiteral("日本の赤") };
    QTest::newRow("byte-order mark and CRLF line ends") << "\xEF\xBB\xBF"
            + document("<cc:Object\r\n Name=\"line\r\nbreak\"/>\r\n<cc:Object Name=\"x&#13;&#10;y\"/>")
                                                        << true << QStringList { "line break", "x\r\ny" };
    QTest::newRow("declared encoding ignored: read as UTF-8")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><cc:CxF xmlns:cc=\"" + Core
            + "\"><cc:Object Name=\"Grün\"/></cc:CxF>"
        << true << QStringList { QStringLiteral("Grün") };
    QTest::newRow("empty names and spaces kept")
        << document("<cc:Object Name=\"\"/><cc:Object Name=\"  padded  \"/><cc:Object Name=\" \"/>") << true
        << QStringList { "", "  padded  ", " " };
    QTest::newRow("no objects") << document("") << true << QStringList();
    QTest::newRow("malformed") << document("<cc:Object Name=\"open\">") << false << QStringList();
    // Not namespace-well-formed, but libxml2 recovers: the element is in no namespace.
    QTest::newRow("unbound prefix") << QByteArray("<cc:Object Name=\"x\"/>") << true << QStringList();
    QTest::newRow("zero bytes") << QByteArray() << false << QStringList();
    QTest::newRow("text, not XML") << QByteArray("Red, Green") << false << QStringList();
    // libxml2 compares every attribute of a tag with every other one, and its name dictionary slows
    // down with every distinct name past some ten thousand: neither is let grow without bound.
    QTest::newRow("tag of 256 attributes") << document(tagWithAttributes(256)) << true << QStringList { "x" };
    QTest::newRow("tag of 257 attributes") << document(tagWithAttributes(257)) << false << QStringList();
    QTest::newRow("equals signs outside tags do not count")
        << "<?xml version=\"1.0\"?><?pi " + equals + "?><!DOCTYPE r [ <!ENTITY e \"<a " + equals
            + ">\"> <!-- <b " + equals + " --> <?pi <c " + equals + "?> ]><!-- " + equals + " --><r xmlns=\""
            + Core + "\"><![CDATA[<d " + equals + ">]]><Object Name=\"" + equals + "\"/>" + equals + "</r>"
        << true << QStringList { QString::fromLatin1(equals) };
    QTest::newRow("20,000 distinct element names")
        << document(distinctElements(20000)) << false << QStringList();
    // The entities' replacement text is never read: the bomb costs what its text does.
    QTest::newRow("entity expansion bomb")
        << "<!DOCTYPE r [ <!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
           "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
           "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
           "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
           "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\"> ]><r xmlns:cc=\""
            + Core + "\"><cc:Object Name=\"&h;\"/><cc:Object Name=\"x&h;\"/></r>"
        << true << QStringList { "x" };
    QTest::newRow("an attribute defaulted by the DTD is no name") << withDtd(
        "<!ATTLIST cc:Object Name CDATA \"defaulted\" Other CDATA \"o\">",
        "<cc:Object/><cc:Object Name=\"given\"/>") << true << QStringList { "n", "given" };
    QTest::newRow("a reference in element text stands for nothing")
        << withDtd(entity("obj", "<Object xmlns='" + Core + "' Name='inside'/>") + entity("t", "text"),
               "<cc:Description>&t;&obj;</cc:Description><cc:Object Name=\"a&#38;b&t;c\"/>")
        << true << QStringList { "n", "a&b" };
    // An entity's text is judged as the tree builder judges it at the first reference.
    QTest::newRow("\"<\" in an entity of a Name")
        << withDtd(entity("e", "a<b"), QByteArray(), "x&e;") << false << QStringList();
    QTest::newRow("\"<\" in an entity of another attribute, through another entity")
        << withDtd(entity("less", "a&#60;b") + entity("e", "&less;"), "<cc:Comment Other=\"&e;\"/>") << false
        << QStringList();
    QTest::newRow("\"<\" in an entity of an attribute default")
        << withDtd(entity("e", "<") + "<!ATTLIST cc:Comment Other CDATA \"&e;\">", QByteArray()) << false
        << QStringList();
    QTest::newRow("\"<\" only as an escaped reference in an attribute's entity")
        << withDtd(entity("e", "a&#38;#60;b"), QByteArray(), "x&e;") << true << QStringList { "x" };
    QTest::newRow("unbalanced markup in element text")
        << withDtd(entity("e", "<a>"), "<cc:Comment>&e;</cc:Comment>") << false << QStringList();
    QTest::newRow("a closing tag in element text")
        << withDtd(entity("e", "</cc:Object>"), "&e;") << false << QStringList();
    QTest::newRow("unbalanced markup never referred to")
        << withDtd(entity("e", "<a>"), QByteArray()) << true << QStringList { "n" };
    QTest::newRow("an entity loop in element text")
        << withDtd(entity("a", "&b;") + entity("b", "x&a;"), "&a;") << false << QStringList();
    QTest::newRow("an entity loop in an attribute")
        << withDtd(entity("a", "&b;") + entity("b", "&a;"), QByteArray(), "x&a;") << false << QStringList();
    QTest::newRow("an entity loop never referred to")
        << withDtd(entity("a", "&b;") + entity("b", "&a;"), QByteArray()) << true << QStringList { "n" };
    QTest::newRow("an undeclared entity inside an entity in element text")
        << withDtd(entity("a", "&nowhere;"), "&a;") << false << QStringList();
    QTest::newRow("an undeclared entity inside an entity in an attribute")
        << withDtd(entity("a", "&nowhere;"), QByteArray(), "x&a;") << false << QStringList();
    // A DTD that refers to a parameter entity may declare anything there: the parser lets an
    // undeclared entity pass in an attribute value, not in element text.
    const QByteArray parameter = "<!ENTITY % p \"\"> %p; ";
    QTest::newRow("an undeclared entity inside an entity in an attribute, parameter entities referred to")
        << withDtd(parameter + entity("a", "&nowhere;"), QByteArray(), "x&a;") << true << QStringList { "x" };
    QTest::newRow("an undeclared entity inside an entity in element text, parameter entities referred to")
        << withDtd(parameter + entity("a", "&nowhere;"), "&a;") << false << QStringList();
    // The parser judges an entity's text at its first reference only, by where that stands.
    const QByteArray markup = entity("l", "<b/>") + entity("e", "&l;");
    QTest::newRow("markup through an entity, first in element text, then in an attribute")
        << withDtd(markup, "&e;<cc:Object Name=\"m&e;\"/>") << true << QStringList { "n", "m" };
    QTest::newRow("markup through an entity, first in an attribute, then in element text")
        << withDtd(markup, "<cc:Object Name=\"m&e;\"/>&e;") << false << QStringList();
    QTest::newRow("an undeclared entity inside an entity, first in an attribute, then in element text")
        << withDtd(parameter + entity("a", "&nowhere;"), "<cc:Comment Other=\"&a;\"/>&a;") << true
        << QStringList { "n" };
    QTest::newRow("an entity declared after the one that refers to it")
        << withDtd(entity("a", "&b;") + entity("b", "ok"), "&a;", "x&a;") << true << QStringList { "x" };
    // A parameter entity read inside another one's declarations is read at each reference there.
    QTest::newRow("a parameter entity referred to in the declarations of two others") << withDtd(
        "<!ENTITY % n \"Note\"><!ENTITY % d1 \"<!ATTLIST a &#37;n; CDATA #IMPLIED>\">"
        "<!ENTITY % d2 \"<!ATTLIST b &#37;n; CDATA #IMPLIED>\">%d1;%d2;",
        QByteArray(), "Red") << true << QStringList { "Red" };
    // An "&" (from "&#38;") in an entity's text must start a reference ending in ";".
    QTest::newRow("a lone \"&\" in the text of an entity in an attribute")
        << withDtd(entity("a", "x&#38;y"), QByteArray(), "R&a;") << false << QStringList();
    QTest::newRow("a lone \"&\" in the text of an entity in element text")
        << withDtd(entity("a", "x&#38;y"), "<t>&a;</t>") << false << QStringList();
    QTest::newRow("\"&#38;#60;\" in the text of an entity in element text")
        << withDtd(entity("a", "x&#38;#60;y"), "<t>&a;</t>") << true << QStringList { "n" };
    QTest::newRow("\"&#38;#x;\" in the text of an entity in an attribute")
        << withDtd(entity("a", "x&#38;#x;y"), QByteArray(), "R&a;") << false << QStringList();
    QTest::newRow("a general entity declared inside a parameter entity ends a name") << withDtd(
        "<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;", QByteArray(), "Red &e; X") << true << QStringList { "Red " };
    // The parser refuses references nested deeper than 17 (in an attribute value it may refuse
    // fewer, by a guard against expansion that weighs them against the length of the file).
    QTest::newRow("17 entities nested in element text")
        << withDtd(entityChain(17), "&e17;") << true << QStringList { "n" };
    QTest::newRow("18 entities nested in element text")
        << withDtd(entityChain(18), "&e18;") << false << QStringList();
    QTest::newRow("17 entities nested in an attribute")
        << withDtd(entityChain(17), QByteArray(), "x&e17;") << true << QStringList { "x" };
    QTest::newRow("18 entities nested in an attribute")
        << withDtd(entityChain(18), QByteArray(), "x&e18;") << false << QStringList();
}

void TestCxfNameReader::names()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(QStringList, expected);

    DebugLog log;
    const CxfNameReader::Result result = CxfNameReader::readBytes(bytes);
    QCOMPARE(result.accepted, accepted);
    QCOMPARE(result.names, expected);
    // A refusal says why, in the result and, for parse errors, in the debug output only.
    QCOMPARE(result.reason.isEmpty(), accepted);
}

void TestCxfNameReader::everyFileIsReadAsUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("expected");
    const auto declared = [](const QByteArray& encoding, const QByteArray& name) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<cc:CxF xmlns:cc=\"" + Core
            + "\"><cc:Object Name=\"" + name + "\"/></cc:CxF>\n";
    };
    const auto utf16 = [&](bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const char c : declared("UTF-16", "Red")) {
            bytes += bigEndian ? QByteArray(1, '\0') + c : QByteArray(1, c) + '\0';
        }
        return bytes;
    };
    QTest::newRow("Latin-1, a letter beyond ASCII")
        << declared("ISO-8859-1", "Gr\xFCn") << false << QStringList();
    QTest::newRow("Latin-1, ASCII only") << declared("ISO-8859-1", "Red") << true << QStringList { "Red" };
    QTest::newRow("UTF-16 little-endian") << utf16(false) << false << QStringList();
    QTest::newRow("UTF-16 big-endian") << utf16(true) << false << QStringList();
    QTest::newRow("declared UTF-7, read as UTF-8")
        << declared("UTF-7", "Gr\xC3\xBCn+AOk-") << true << QStringList { QStringLiteral("Gr\u00FCn+AOk-") };
    // libxml2 refuses an encoding it does not know, even when told to read UTF-8.
    QTest::newRow("declared encoding unknown to libxml2")
        << declared("x-no-such-encoding", "Red") << false << QStringList();
}

// The declaration's encoding is not followed (one libxml2 knows): every file is read as UTF-8.
void TestCxfNameReader::everyFileIsReadAsUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(QStringList, expected);
    DebugLog log;
    const CxfNameReader::Result result = CxfNameReader::readBytes(bytes);
    QCOMPARE(result.accepted, accepted);
    QCOMPARE(result.names, expected);
    if (!accepted)
        QCOMPARE(result.reason, QStringLiteral("not well-formed XML"));
}

// The caps the parse checks, each at its value: the last accepted and the first refused.
void TestCxfNameReader::capsAtTheirValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // empty: accepted

    // Every prefix of a tag (none included) is looked up through all declarations in scope.
    QTest::newRow("64 namespace declarations in scope") << namespacesInScope(63) << QString();
    QTest::newRow("65 namespace declarations in scope")
        << namespacesInScope(64) << "more than 64 namespace declarations in scope";
    QTest::newRow("1,000 errors") << undeclaredPrefixes(1000) << QString();
    QTest::newRow("1,001 errors") << undeclaredPrefixes(1001) << "more than 1000 errors";
    QTest::newRow("10,000,000 bytes of parameter-entity text")
        << withDtd(parameterEntityText(10000000), QByteArray()) << QString();
    QTest::newRow("10,000,001 bytes of parameter-entity text") << withDtd(
        parameterEntityText(10000001), QByteArray()) << "more than 10000000 bytes of parameter-entity text";
}

void TestCxfNameReader::capsAtTheirValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    DebugLog log;
    const CxfNameReader::Result result = CxfNameReader::readBytes(bytes);
    QCOMPARE(result.reason, reason);
    QCOMPARE(result.names, reason.isEmpty() ? QStringList { "n" } : QStringList());
}

// Why a file is refused for an entity's text: the entity named as the file declares it.
void TestCxfNameReader::entityFaultReasons_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QString malformed = QStringLiteral("an entity whose text is not well-formed (entity \"a\")");
    QTest::newRow("a lone \"&\" in an attribute")
        << withDtd(entity("a", "x&#38;y"), QByteArray(), "R&a;") << malformed;
    QTest::newRow("a lone \"&\" before a reference, in an attribute")
        << withDtd(entity("a", "x&#38;y &amp;zz;"), QByteArray(), "R&a;") << malformed;
    QTest::newRow("an \"&\" and a name without \";\", in element text")
        << withDtd(entity("a", "x&#38;y"), "&a;") << malformed;
    QTest::newRow("18 entities nested in an attribute") << withDtd(
        entityChain(18), QByteArray(), "x&e18;") << "entities nested more than 17 deep (entity \"e1\")";
    QTest::newRow("18 entities nested in element text")
        << withDtd(entityChain(18), "&e18;") << "entities nested more than 17 deep (entity \"e1\")";
}

void TestCxfNameReader::entityFaultReasons()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    DebugLog log;
    const CxfNameReader::Result result = CxfNameReader::readBytes(bytes);
    QCOMPARE(result.reason, reason);
    QVERIFY(!result.accepted);
}

// A file of many faults writes its first five to the debug output, then how many more it held.
void TestCxfNameReader::errorsWritten_data()
{
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("last"); // the last debug line

    const QString fault = QStringLiteral("XML: Namespace prefix u on a is not defined at line 4");
    QTest::newRow("5 errors") << 5 << fault;
    QTest::newRow("6 errors") << 6 << "XML: 1 further errors not shown";
    QTest::newRow("1,000 errors") << 1000 << "XML: 995 further errors not shown";
}

void TestCxfNameReader::errorsWritten()
{
    QFETCH(int, errors);
    QFETCH(QString, last);

    DebugLog log;
    QVERIFY(CxfNameReader::readBytes(undeclaredPrefixes(errors)).accepted);
    const QStringList messages = log.messages();
    QCOMPARE(messages.size(), errors > 5 ? 6 : errors);
    QCOMPARE(messages.last(), last);
}

void TestCxfNameReader::nameCount()
{
    const CxfNameReader::Result atTheCap
        = CxfNameReader::readBytes(manyObjects(OutsideFileLimits::ExchangeNames));
    QVERIFY(atTheCap.accepted);
    QCOMPARE(atTheCap.names.size(), OutsideFileLimits::ExchangeNames);
    QCOMPARE(atTheCap.names.last(), QStringLiteral("n%1").arg(OutsideFileLimits::ExchangeNames));

    const CxfNameReader::Result over
        = CxfNameReader::readBytes(manyObjects(OutsideFileLimits::ExchangeNames + 1));
    QVERIFY(!over.accepted);
    QVERIFY(over.names.isEmpty());
    QVERIFY2(over.reason.contains(QLatin1String("100000")), qPrintable(over.reason));
}

// libxml2 reads no text longer than 10,000,000 bytes (without the option that also drops its guard
// against entity expansion): the cap keeps every file within that, and a larger file is refused for
// its size, not as malformed. The sizes are the README's, not derived from the constant.
void TestCxfNameReader::sizeCap_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("10,000,000 bytes") << qsizetype(10000000) << true;
    QTest::newRow("10,000,001 bytes") << qsizetype(10000001) << false;
}

void TestCxfNameReader::sizeCap()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, accepted);

    QByteArray bytes = document("<cc:Object Name=\"Red\"/><t></t>");
    bytes.insert(bytes.indexOf("</t>"), QByteArray(size - bytes.size(), 'x'));
    QCOMPARE(bytes.size(), size);
    const CxfNameReader::Result read = CxfNameReader::readBytes(bytes);
    QCOMPARE(read.accepted, accepted);
    QCOMPARE(read.names, accepted ? QStringList { "Red" } : QStringList());
    QCOMPARE(read.reason, accepted ? QString() : QStringLiteral("larger than 10000000 bytes"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exchange.cxf"));
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(CxfNameReader::read(path).accepted, accepted);
}

void TestCxfNameReader::attributeDefaultCap()
{
    const QByteArray objects = "<cc:Object/><cc:Object Name=\"Red\"/>";
    const CxfNameReader::Result atTheCap
        = CxfNameReader::readBytes(withDtd(attributeDefaults("cc:Object", 8), objects));
    QVERIFY2(atTheCap.accepted, qPrintable(atTheCap.reason));
    QCOMPARE(atTheCap.names, (QStringList { "n", "Red" }));

    const CxfNameReader::Result over
        = CxfNameReader::readBytes(withDtd(attributeDefaults("cc:Object", 9), objects));
    QVERIFY(!over.accepted);
    QVERIFY(over.names.isEmpty());
    QCOMPARE(over.reason, QStringLiteral("more than 8 attribute defaults"));
}

// Files under the caps that libxml2 would spend far more on than their size, read by cxf3-names in
// a process of its own: each gives its names or its refusal, at a cost near that of an ordinary
// file of its size. Quietly the dearest rows cost 0.3-0.6 s of processor time, 2-3 times an
// ordinary file, and up to 1.5 s on a busy machine; without the caps the same rows took 40-90 s
// and grew by gigabytes. The bound: ten times the ordinary file plus a second, and 150 MB above a
// file of one name; a run past 10 s of processor time is ended.
const MeasuredRun::Bound CheapBound { 10, 1.0, 150 };

void TestCxfNameReader::filesUnderTheCapsStayCheap_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("reason"); // empty: accepted

    const QByteArray million(1000000, 'x');
    const QStringList n { "n" };
    QTest::newRow("30,000 references to a 1,000,000-character entity in element text")
        << withDtd(entity("big", million),
               "<cc:Description>" + QByteArray("&big;").repeated(30000) + "</cc:Description>")
        << n << QString();
    QTest::newRow("an entity of 250,000 elements, referenced 30,000 times") << withDtd(
        entity("tags", QByteArray("<a/>").repeated(250000)),
        "<a>" + QByteArray("&tags;").repeated(30000) + "</a>") << n << QString();
    QTest::newRow("nested entities in element text")
        << withDtd(entity("e1", QByteArray(1000, 'x')) + entity("e2", QByteArray("&e1;").repeated(1000)),
               "<cc:Comment>" + QByteArray("&e2;").repeated(30000) + "</cc:Comment>")
        << n << QString();
    // libxml2 expands each entity once in attribute values, but each one anew: 1,000 of 4 MB.
    QByteArray declarations = entity("m", QByteArray(400000, 'x'));
    QByteArray references;
    for (int i = 0; i < 1000; ++i) {
        declarations += entity("e" + QByteArray::number(i), QByteArray("&m;").repeated(10));
        references += "&e" + QByteArray::number(i) + ";";
    }
    QTest::newRow("1,000 nested entities in an attribute other than Name")
        << withDtd(declarations, "<cc:Object Name=\"m\" Other=\"" + references + "\"/>")
        << QStringList { "n", "m" } << QString();
    QTest::newRow("a Name of 1,500,000 references to a one-letter entity")
        << withDtd(entity("a", "a"), QByteArray(), "x" + QByteArray("&a;").repeated(1500000))
        << QStringList { "x" } << QString();
    // Only general entities are predefined: a parameter entity named "amp" is parsed like any other.
    for (const QByteArray& name : { QByteArray("p"), QByteArray("amp"), QByteArray("apos") })
        QTest::addRow("30,000 references to a parameter entity %s of 1,000,000 spaces", name.constData())
            << withDtd("<!ENTITY % " + name + " \"" + QByteArray(1000000, ' ') + "\">"
                       + ("%" + name + ";").repeated(30000),
                   QByteArray())
            << n << QString();
    // Read at the first reference only, a comment between each two; libxml2 refuses the second one
    // of two with only blanks between (it reads both, and its parse of the second ends where that of
    // the first did).
    QTest::newRow("30,000 references to a parameter entity declaring a 1,000,000-character entity")
        << withDtd(
               "<!ENTITY % p \"<!ENTITY x '" + million + "'>\">" + QByteArray("%p;<!---->").repeated(30000),
               QByteArray())
        << n << QString();
    QTest::newRow("the same without the comments") << withDtd(
        "<!ENTITY % p \"<!ENTITY x '" + million + "'>\">" + QByteArray("%p;").repeated(30000), QByteArray())
                                                   << QStringList() << "not well-formed XML";
    // "@PIPE@" stands for a named pipe without a writer: opening it would wait for one.
    QTest::newRow("external entities and subset on a named pipe, never opened")
        << "<!DOCTYPE cc:CxF SYSTEM \"file://@PIPE@\" [ <!ENTITY ext SYSTEM \"file://@PIPE@\"> "
           "<!ENTITY % pe SYSTEM \"file://@PIPE@\"> %pe; ]>\n<cc:CxF xmlns:cc=\""
            + Core + "\"><cc:Object Name=\"n\"><cc:Description>&ext;</cc:Description></cc:Object></cc:CxF>\n"
        << n << QString();
    // libxml2 looks up each prefix of a tag through every namespace declaration in scope.
    QByteArray prefixes;
    for (int i = 0; i < 256; ++i)
        prefixes += " xmlns:p" + QByteArray::number(i) + "='urn:p'";
    const QByteArray nested = ("<g" + prefixes + ">").repeated(250);
    const QByteArray closed = QByteArray("</g>").repeated(250);
    const QByteArray small = QByteArray("<a/>").repeated(2000000);
    QTest::newRow("250 nested tags of 256 namespace declarations, then 2,000,000 small elements") << document(
        nested + small + closed) << QStringList() << "more than 64 namespace declarations in scope";
    QTest::newRow("the same in an entity's text, referred to in element text")
        << withDtd(entity("ns", nested + small + closed), "&ns;") << QStringList()
        << "more than 64 namespace declarations in scope";
    QByteArray sixtyThree;
    for (int i = 0; i < 63; ++i)
        sixtyThree += " xmlns:p" + QByteArray::number(i) + "=\"urn:p" + QByteArray::number(i) + "\"";
    QTest::newRow("64 namespaces in scope, then 1,300,000 elements of the first prefix")
        << "<cc:CxF xmlns:cc=\"" + Core + "\"" + sixtyThree + "><cc:Object Name=\"n\"/>"
            + QByteArray("<p0:a/>").repeated(1300000) + "</cc:CxF>"
        << n << QString();
    // Each fault is reported: a file of them writes a few lines and is stopped.
    QTest::newRow("1,650,000 elements of an undeclared prefix")
        << undeclaredPrefixes(1650000) << QStringList() << "more than 1000 errors";
    // Errors are counted as they come, not only at tags: a flood in one element's text is stopped.
    const QByteArray undeclaredReferences = QByteArray("&x;").repeated(3300000);
    QTest::newRow("3,300,000 references to an undeclared entity in element text") << document(
        "<cc:Object Name=\"n\"/>" + undeclaredReferences) << QStringList() << "more than 1000 errors";
    QTest::newRow("the same where the DTD refers to a parameter entity") << withDtd(
        "<!ENTITY % p \"\"> %p;", undeclaredReferences) << QStringList() << "more than 1000 errors";
    QTest::newRow("undeclared references in an entity's text, referred to in element text")
        << withDtd("<!ENTITY % p \"\"> %p;" + entity("e", undeclaredReferences), "&e;") << QStringList()
        << "more than 1000 errors";
    // Entities are judged once each, however often they are referred to.
    QByteArray chain = entity("c1", QByteArray(100000, 'c'));
    for (int i = 2; i <= 8; ++i)
        chain += entity(
            "c" + QByteArray::number(i), QByteArray(100000, 'c') + "&c" + QByteArray::number(i - 1) + ";");
    QTest::newRow("8 nested entities of 100,000 characters in 650,000 attribute values")
        << withDtd(chain, QByteArray("<a o=\"&c8;\"/>").repeated(650000)) << n << QString();
    QTest::newRow("1,000 attribute defaults for 100,000 tags") << withDtd(attributeDefaults("a", 1000),
        QByteArray("<a/>").repeated(100000)) << QStringList() << "more than 8 attribute defaults";
}

void TestCxfNameReader::filesUnderTheCapsStayCheap()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QString, reason);
    QVERIFY(bytes.size() <= 10000000);
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    QVERIFY(makePickedFile(PickedFile::Pipe, pipe));
    bytes.replace("@PIPE@", QFile::encodeName(pipe));
    const QString small = folder.filePath(QStringLiteral("small.cxf"));
    const QString ordinary = folder.filePath(QStringLiteral("ordinary.cxf"));
    const QString path = folder.filePath(QStringLiteral("hostile.cxf"));
    QVERIFY(writeFile(small, document("<cc:Object Name=\"n\"/>")));
    QVERIFY(writeFile(ordinary, ordinaryOfSize(bytes.size())));
    QVERIFY(writeFile(path, bytes));

    const auto measure
        = [](const QString& file) { return MeasuredRun::of(QStringLiteral(CXF3_NAMES_PATH), { file }); };
    const CostComparison comparison = CostComparison::of(measure, small, ordinary, path, CheapBound);
    qInfo("%s", qPrintable(comparison.costs));
    QVERIFY2(comparison.excess.isEmpty(), qPrintable(comparison.excess));
    const MeasuredRun& run = comparison.hostile;
    // At most five errors, the count of the others and the reason.
    QVERIFY2(
        run.err.count('\n') <= 7, qPrintable(QStringLiteral("%1 lines on stderr").arg(run.err.count('\n'))));
    if (reason.isEmpty()) {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts), names);
    } else {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(
            run.err.endsWith(QStringLiteral("%1: %2\n").arg(path, reason).toUtf8()), run.err.constData());
    }
}

void TestCxfNameReader::files_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("exchange file") << "file" << true;
    QTest::newRow("missing file") << "missing" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("named pipe: refused without blocking") << "pipe" << false;
    QTest::newRow("larger than the cap") << "huge" << false;
}

void TestCxfNameReader::files()
{
    QFETCH(QString, kind);
    QFETCH(bool, accepted);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exchange.cxf"));
    if (kind == QLatin1String("file") || kind == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(document("<cc:Object Name=\"Red\"/>"));
        if (kind == QLatin1String("huge"))
            QVERIFY(file.resize(10000001)); // sparse: no disk used
        file.close();
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("exchange.cxf")));
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    const CxfNameReader::Result result = CxfNameReader::read(path);
    QCOMPARE(result.accepted, accepted);
    QCOMPARE(result.names, accepted ? QStringList { "Red" } : QStringList());
    QCOMPARE(result.reason.isEmpty(), accepted);
    QCOMPARE(QFile::exists(path), kind != QLatin1String("missing")); // a read never creates the file
}

void TestCxfNameReader::fileLeftAsItWas()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exchange.cxf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(document("<cc:Object Name=\"Red\"/>\r\n"));
    file.close();
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    const QByteArray before = digest(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    QCOMPARE(CxfNameReader::read(path).names, QStringList { "Red" });
    QCOMPARE(digest(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
}

QTEST_GUILESS_MAIN(TestCxfNameReader)
#include "tst_cxfnamereader.moc"
