#include "palette/core/PaletteFileWriter.h"

#include "database/Collection.h"
#include "database/DBManager.h"
#include "inc/OutsideFileLimits.h"
#include "inc/XmlPointer.h"

#include <QSaveFile>
#include <QSharedPointer>
#include <QTextStream>

namespace Quarel {

namespace {
const QByteArray ByteOrderMark("\xEF\xBB\xBF");
const char* const Utf8 = "UTF-8";
const QString CodeSeparator = QStringLiteral(" : ");

const xmlChar* xml(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

// Thin layer over the text writer: every call takes Qt strings, written as UTF-8 without the
// characters XML cannot hold. Remembers whether every call succeeded.
class XmlWriter
{
public:
    explicit XmlWriter(xmlTextWriterPtr writer)
        : m_writer(writer)
    { }
    void start(const char* name) { check(xmlTextWriterStartElement(m_writer, xml(name))); }
    void end() { check(xmlTextWriterEndElement(m_writer)); }
    void attribute(const char* name, const QString& value)
    {
        check(xmlTextWriterWriteAttribute(m_writer, xml(name), xml(paletteFileText(value).toUtf8())));
    }
    void text(const QString& value)
    {
        check(xmlTextWriterWriteString(m_writer, xml(paletteFileText(value).toUtf8())));
    }
    bool isOk() const { return m_ok; }

private:
    void check(int written) { m_ok = m_ok && written >= 0; }

    xmlTextWriterPtr m_writer;
    bool m_ok = true;
};

void writePalette(
    XmlWriter& out, const QVector<PaletteFileWriter::SavedCell>& cells, const QString& description)
{
    out.start("velk-palette");
    out.attribute("version", QStringLiteral("3.0"));
    out.attribute("system", QStringLiteral("multi-collection"));
    out.text(QStringLiteral("\n\t"));
    out.start("description");
    if (!description.isEmpty())
        out.text(description);
    out.end();
    out.text(QStringLiteral("\n\t"));
    out.start("chips");
    for (const PaletteFileWriter::SavedCell& saved : cells) {
        out.text(QStringLiteral("\n\t\t"));
        out.start("chip");
        out.attribute("row", QString::number(saved.cell.y()));
        out.attribute("col", QString::number(saved.cell.x()));
        out.text(QStringLiteral("\n\t\t\t"));
        out.start("entry");
        out.attribute("uuid-of-collection", saved.item.collection.toString());
        out.attribute("page-index", QString::number(saved.card.pageIndex));
        out.attribute("row-index", QString::number(saved.chip.rowIndex));
        out.attribute("color-code", saved.chip.code);
        out.end();
        out.text(QStringLiteral("\n\t\t"));
        out.end();
    }
    out.text(QStringLiteral("\n\t"));
    out.end();
    out.text(QStringLiteral("\n"));
    out.end();
}

QString serialised(xmlDocPtr document)
{
    XmlPointer<xmlBuffer> buffer(xmlBufferCreate());
    if (!buffer)
        return QString();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), Utf8, 0);
    if (!save)
        return QString();
    xmlSaveDoc(save, document);
    xmlSaveFlush(save);
    xmlSaveClose(save);
    return QString::fromUtf8(
        reinterpret_cast<const char*>(xmlBufferContent(buffer.get())), xmlBufferLength(buffer.get()));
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

QString PaletteFileWriter::xmlText(const QVector<SavedCell>& cells, const QString& description)
{
    xmlDocPtr rawDocument = nullptr;
    XmlPointer<xmlTextWriter> writer(xmlNewTextWriterDoc(&rawDocument, 0));
    XmlPointer<xmlDoc> document(rawDocument);
    if (!writer || !document)
        return QString();
    if (xmlTextWriterStartDocument(writer.get(), nullptr, Utf8, nullptr) < 0)
        return QString();
    XmlWriter out(writer.get());
    writePalette(out, cells, description);
    if (!out.isOk())
        return QString();
    // Freeing the writer completes the document.
    writer.reset();
    return serialised(document.get());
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
    PaletteFileFormat format, const PaletteGrid& cells, const QString& description)
{
    QString text;
    if (format == XmlPaletteFile)
        text = xmlText(savedCells(cells), description);
    else if (format == TextExport)
        text = textExport(savedCells(cells));
    if (text.isEmpty())
        return QByteArray();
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
    const QByteArray bytes = fileBytes(format, cells, description);
    if (bytes.isEmpty())
        return fail(QStringLiteral("nothing to write"));
    // Load reads no larger file: the program never writes a palette file it refuses to read.
    if (format == XmlPaletteFile && bytes.size() > OutsideFileLimits::PaletteFileBytes)
        return fail(QStringLiteral("the file would take %1 bytes, more than the %2 a palette file may")
                        .arg(bytes.size())
                        .arg(OutsideFileLimits::PaletteFileBytes));
    QSaveFile file(path);
    // In a folder that takes no new file, the temporary file cannot be made beside the target: a
    // writable target is then written in place, as the file system gives no other way.
    file.setDirectWriteFallback(true);
    // Unbuffered: a buffered write that fails only when flushed (a full disk) would not stop
    // QSaveFile::commit() from replacing the old file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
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
