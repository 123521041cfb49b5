#include "palette/core/PaletteFileWriter.h"

#include "database/Collection.h"
#include "database/DBManager.h"
#include "inc/OutsideFileLimits.h"
#include "inc/XmlPointer.h"
#include "palette/core/InPlaceFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSharedPointer>
#include <QTextStream>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Quarel {

namespace {
const QByteArray ByteOrderMark("\xEF\xBB\xBF");
const char* const Utf8 = "UTF-8";
const QString CodeSeparator = QStringLiteral(" : ");

const xmlChar* xml(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

// Thin layer over the text writer: every call takes the UTF-8 bytes to write. Writing into a
// document, libxml2 returns success from these calls even where it has dropped the rest of the
// document (a text of more than 10,000,000 bytes), so the built tree is checked afterwards
// (holdsPalette) in place of the calls' results.
class XmlWriter
{
public:
    explicit XmlWriter(xmlTextWriterPtr writer)
        : m_writer(writer)
    { }
    void start(const char* name) { xmlTextWriterStartElement(m_writer, xml(name)); }
    void end() { xmlTextWriterEndElement(m_writer); }
    void attribute(const char* name, const QByteArray& value)
    {
        xmlTextWriterWriteAttribute(m_writer, xml(name), xml(value));
    }
    void text(const QByteArray& value) { xmlTextWriterWriteString(m_writer, xml(value)); }

private:
    xmlTextWriterPtr m_writer;
};

// The values of one "chip" element and its "entry", as they are to be written.
struct ChipValues
{
    QByteArray row;
    QByteArray col;
    QByteArray collection;
    QByteArray pageIndex;
    QByteArray rowIndex;
    QByteArray code;
};

QVector<ChipValues> chipValues(const QVector<PaletteFileWriter::SavedCell>& cells)
{
    QVector<ChipValues> chips;
    chips.reserve(cells.size());
    for (const PaletteFileWriter::SavedCell& saved : cells) {
        chips.append({ QByteArray::number(saved.cell.y()), QByteArray::number(saved.cell.x()),
            saved.item.collection.toString().toUtf8(), QByteArray::number(saved.card.pageIndex),
            QByteArray::number(saved.chip.rowIndex), paletteFileText(saved.chip.code).toUtf8() });
    }
    return chips;
}

void writePalette(XmlWriter& out, const QVector<ChipValues>& chips, const QByteArray& description)
{
    out.start("velk-palette");
    out.attribute("version", "3.0");
    out.attribute("system", "multi-collection");
    out.text("\n\t");
    out.start("description");
    if (!description.isEmpty())
        out.text(description);
    out.end();
    out.text("\n\t");
    out.start("chips");
    for (const ChipValues& chip : chips) {
        out.text("\n\t\t");
        out.start("chip");
        out.attribute("row", chip.row);
        out.attribute("col", chip.col);
        out.text("\n\t\t\t");
        out.start("entry");
        out.attribute("uuid-of-collection", chip.collection);
        out.attribute("page-index", chip.pageIndex);
        out.attribute("row-index", chip.rowIndex);
        out.attribute("color-code", chip.code);
        out.end();
        out.text("\n\t\t");
        out.end();
    }
    out.text("\n\t");
    out.end();
    out.text("\n");
    out.end();
}

bool isNamed(xmlNodePtr node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, xml(name)) == 0;
}

// The child elements of the node, in document order.
QVector<xmlNodePtr> childElements(xmlNodePtr node)
{
    QVector<xmlNodePtr> elements;
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            elements << child;
    }
    return elements;
}

bool hasAttribute(xmlNodePtr node, const char* name, const QByteArray& value)
{
    XmlPointer<xmlChar> found(xmlGetProp(node, xml(name)));
    return found && value == reinterpret_cast<const char*>(found.get());
}

bool hasContent(xmlNodePtr node, const QByteArray& text)
{
    XmlPointer<xmlChar> content(xmlNodeGetContent(node));
    return content && text == reinterpret_cast<const char*>(content.get());
}

// Whether the document libxml2 built holds the description and every chip that was written.
bool holdsPalette(xmlDocPtr document, const QVector<ChipValues>& chips, const QByteArray& description)
{
    const xmlNodePtr root = xmlDocGetRootElement(document);
    if (!isNamed(root, "velk-palette") || !hasAttribute(root, "version", "3.0")
        || !hasAttribute(root, "system", "multi-collection"))
        return false;
    const QVector<xmlNodePtr> parts = childElements(root);
    if (parts.size() != 2 || !isNamed(parts.at(0), "description") || !hasContent(parts.at(0), description)
        || !isNamed(parts.at(1), "chips"))
        return false;
    const QVector<xmlNodePtr> chipElements = childElements(parts.at(1));
    if (chipElements.size() != chips.size())
        return false;
    for (qsizetype i = 0; i < chips.size(); ++i) {
        const ChipValues& chip = chips.at(i);
        const xmlNodePtr element = chipElements.at(i);
        const QVector<xmlNodePtr> entries = childElements(element);
        if (!isNamed(element, "chip") || !hasAttribute(element, "row", chip.row)
            || !hasAttribute(element, "col", chip.col) || entries.size() != 1)
            return false;
        const xmlNodePtr entry = entries.first();
        if (!isNamed(entry, "entry") || !hasAttribute(entry, "uuid-of-collection", chip.collection)
            || !hasAttribute(entry, "page-index", chip.pageIndex)
            || !hasAttribute(entry, "row-index", chip.rowIndex)
            || !hasAttribute(entry, "color-code", chip.code))
            return false;
    }
    return true;
}

// The text of a palette file larger than Load reads, for `what`; empty when it fits.
QString tooLong(const QString& what, const QByteArray& text)
{
    if (text.size() <= OutsideFileLimits::PaletteFileBytes)
        return QString();
    return QStringLiteral("%1 takes %2 bytes, more than the %3 a palette file may")
        .arg(what)
        .arg(text.size())
        .arg(OutsideFileLimits::PaletteFileBytes);
}

// The document as UTF-8 text; a null string when libxml2 reports an error.
QString serialised(xmlDocPtr document)
{
    XmlPointer<xmlBuffer> buffer(xmlBufferCreate());
    if (!buffer)
        return QString();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), Utf8, 0);
    if (!save)
        return QString();
    const bool saved = xmlSaveDoc(save, document) >= 0;
    if (xmlSaveClose(save) < 0 || !saved)
        return QString();
    return QString::fromUtf8(
        reinterpret_cast<const char*>(xmlBufferContent(buffer.get())), xmlBufferLength(buffer.get()));
}

// Whether the folder of an existing file refuses new files to this process for lack of permission,
// so that no temporary file can be made beside it.
bool folderRefusesNewFiles(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    return ::faccessat(AT_FDCWD, folder.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

QString collectionNameOf(const DB::ColorEntry& chip)
{
    const QUuid uuid = DBManager::GetCollectionUuidById(chip.collectionId);
    QSharedPointer<DB::Collection> collection;
    if (uuid.isNull() || DBManager::GetCollectionByUuid(uuid, collection) != DBManager::Success
        || !collection)
        return QString();
    return collection->name;
}
} // namespace

QVector<PaletteFileWriter::SavedCell> PaletteFileWriter::savedCells(const PaletteGrid& cells)
{
    QVector<SavedCell> saved;
    for (int row = 0; row < PaletteRows; ++row) {
        for (int column = 0; column < PaletteColumns; ++column) {
            SavedCell cell { QPoint(column, row), cells[row][column], {}, {} };
            if (!cell.item.isFilled())
                continue;
            if (DBManager::GetColorEntryById(cell.item.collection, cell.item.rowId, cell.chip)
                != DBManager::Success)
                continue;
            if (DBManager::GetColorPageById(cell.item.collection, cell.item.pageId, true, cell.card)
                != DBManager::Success)
                continue;
            if (cell.chip.pageId != cell.card.id)
                continue;
            saved << cell;
        }
    }
    return saved;
}

QString PaletteFileWriter::xmlText(
    const QVector<SavedCell>& cells, const QString& description, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return QString();
    };
    // A text longer than a palette file may be can never be saved whole; refused before libxml2,
    // which drops a text of more than 10,000,000 bytes and all that follows it.
    const QByteArray descriptionText = paletteFileText(description).toUtf8();
    QString refusal = tooLong(QStringLiteral("the description"), descriptionText);
    if (!refusal.isEmpty())
        return fail(refusal);
    const QVector<ChipValues> chips = chipValues(cells);
    for (const ChipValues& chip : chips) {
        refusal = tooLong(QStringLiteral("the colour code at row %1, column %2")
                              .arg(QString::fromLatin1(chip.row), QString::fromLatin1(chip.col)),
            chip.code);
        if (!refusal.isEmpty())
            return fail(refusal);
    }

    xmlDocPtr rawDocument = nullptr;
    XmlPointer<xmlTextWriter> writer(xmlNewTextWriterDoc(&rawDocument, 0));
    XmlPointer<xmlDoc> document(rawDocument);
    if (!writer || !document)
        return fail(QStringLiteral("libxml2 could not start a document"));
    if (xmlTextWriterStartDocument(writer.get(), nullptr, Utf8, nullptr) < 0)
        return fail(QStringLiteral("libxml2 could not start a document"));
    XmlWriter out(writer.get());
    writePalette(out, chips, descriptionText);
    // Freeing the writer completes the document.
    writer.reset();
    if (!holdsPalette(document.get(), chips, descriptionText))
        return fail(QStringLiteral("libxml2 left part of the palette out of the document"));
    const QString text = serialised(document.get());
    if (text.isNull())
        return fail(QStringLiteral("libxml2 could not write out the document"));
    return text;
}

QString PaletteFileWriter::textExport(const QVector<SavedCell>& cells)
{
    QString text;
    QTextStream out(&text);
    for (const SavedCell& saved : cells) {
        const QString name = collectionNameOf(saved.chip);
        if (!name.isEmpty())
            out << name << CodeSeparator;
        out << saved.chip.code << '\n';
    }
    return text;
}

QByteArray PaletteFileWriter::fileBytes(
    PaletteFileFormat format, const PaletteGrid& cells, const QString& description, QString* reason)
{
    QString text;
    QString why;
    if (format == XmlPaletteFile) {
        text = xmlText(savedCells(cells), description, &why);
    } else if (format == TextExport) {
        text = textExport(savedCells(cells));
        why = QStringLiteral("nothing to write");
    } else {
        why = QStringLiteral("format %1 is not written").arg(int(format));
    }
    if (text.isEmpty()) {
        if (reason)
            *reason = why;
        return QByteArray();
    }
    return ByteOrderMark + text.toUtf8();
}

bool PaletteFileWriter::save(PaletteFileFormat format, const QString& path, const PaletteGrid& cells,
    const QString& description, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    QString unwritten;
    const QByteArray bytes = fileBytes(format, cells, description, &unwritten);
    if (bytes.isEmpty())
        return fail(unwritten);
    // Load reads no larger file: the program never writes a palette file it refuses to read.
    if (format == XmlPaletteFile && bytes.size() > OutsideFileLimits::PaletteFileBytes)
        return fail(QStringLiteral("the file would take %1 bytes, more than the %2 a palette file may")
                        .arg(bytes.size())
                        .arg(OutsideFileLimits::PaletteFileBytes));
    return saveBytes(path, bytes, reason);
}

bool PaletteFileWriter::saveBytes(const QString& path, const QByteArray& bytes, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    QSaveFile file(path);
    // QSaveFile's own fallback to writing in place empties the old file before the first byte: a
    // failed write would lose it. The temporary file is refused here; InPlaceFileWriter keeps the
    // old bytes until the new ones are all written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (file.error() == QFileDevice::OpenError && folderRefusesNewFiles(path))
            return InPlaceFileWriter::write(path, bytes, reason);
        return fail(file.errorString());
    }
    // Unbuffered: a buffered write that fails only when flushed (a full disk) would not stop
    // QSaveFile::commit() from replacing the old file with a truncated one.
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    // Until the commit the old file is untouched; a failed commit removes the new one.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace Quarel
