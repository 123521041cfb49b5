// Drag payloads: the JSON text written and read back, and the drag image.
#include "palette/core/DragDropHelper.h"

#include "config/Theme.h"
#include "database/DBManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLinearGradient>
#include <QMap>
#include <QMimeData>
#include <QPainter>
#include <QVariant>

namespace Quarel {

// Both validDragSource and readPayload look for the data under this exact text, so a payload
// offered under another string counts as no payload.
const char* const DragDropHelper::MimeType = "velk.ostin.zuvo/color.chip.dnd.info";

namespace {

const QString KeyCollection = QStringLiteral("collectuionUuid");
const QString KeyColorId = QStringLiteral("colorId");
const QString KeyFrom = QStringLiteral("from");
const QString KeyName1 = QStringLiteral("colorName1");
const QString KeyName2 = QStringLiteral("colorName2");
const QString KeyRgb = QStringLiteral("colorRgb");

// extractDragSource accepts the whole range between these two bounds, both included. The source
// values have to stay contiguous, and a new one outside the range is read as 0 until a bound
// moves.
constexpr int FirstDragSource = DragSourceCardRoller;
constexpr int LastDragSource = DragSourceColorTrendora;

constexpr QSize DragImageSize(128, 64);
constexpr int DragLabelMargin = 2;
constexpr QPointF GradientStart(0, 0);
// The axis runs down the image and leans right, so the fade is slanted. The top right pixel (127,
// 0) projects to 127 * 16 / (16 * 16 + 63 * 63), about 0.48 of the way, and has alpha of about
// 220; points past the end keep the last stop.
constexpr QPointF GradientEnd(16, 63);
constexpr int GradientAlphaStart = 255;
constexpr int GradientAlphaMiddle = 208;
constexpr int GradientAlphaEnd = 160;
constexpr qreal GradientMiddleStop = 0.65;

// A JSON string: backslash and quote escaped, the five named control characters
// by their letter, every other control character as \u00XX (a raw zero would cut
// the payload where the reader stops).
QString jsonString(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// "{ " members joined by ", " " }", each member "key" : value, keys in QMap order.
// Values are texts or integers.
QString jsonObject(const QMap<QString, QVariant>& members)
{
    QStringList parts;
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        const QVariant& value = it.value();
        // The stored type picks the branch. Whatever is neither a QString nor a ULongLong goes
        // through toLongLong, so a fraction would be lost and a new kind of value needs its own
        // branch.
        const QString text = value.typeId() == QMetaType::QString ? jsonString(value.toString())
            : value.typeId() == QMetaType::ULongLong              ? QString::number(value.toULongLong())
                                                                  : QString::number(value.toLongLong());
        parts << jsonString(it.key()) + QLatin1String(" : ") + text;
    }
    return QLatin1String("{ ") + parts.join(QLatin1String(", ")) + QLatin1String(" }");
}

// The payload's members; false when there is no payload or its text does not parse.
bool readPayload(const QMimeData* data, QJsonObject& members)
{
    // Also keeps a null pointer from being dereferenced below.
    if (!DragDropHelper::validDragSource(data))
        return false;
    QByteArray bytes = data->data(QLatin1String(DragDropHelper::MimeType));
    // A peer's text may end in a zero byte, which the JSON parser would refuse; the text counts
    // only up to the first one.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // The document reader takes only an object or an array at the top: the text is read as the
    // one element of an array, so that a bare value parses too (and counts as no members).
    QJsonParseError error;
    // Empty text becomes [] with size 0 and "1,2" becomes [1,2] with size 2, so both are refused.
    // Passing through QString replaces invalid UTF-8, which would otherwise fail the parse.
    const QJsonDocument document
        = QJsonDocument::fromJson('[' + QString::fromUtf8(bytes).toUtf8() + ']', &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return false;
    const QJsonValue value = document.array().first();
    members = value.isObject() ? value.toObject() : QJsonObject();
    return true;
}

} // namespace

bool DragDropHelper::validDragSource(const QMimeData* data)
{
    // Tests only that the format is offered. The text may still not parse, so a later extract call
    // can fail after this returned true.
    return data && data->hasFormat(QLatin1String(MimeType));
}

int DragDropHelper::extractDragSource(const QMimeData* data)
{
    QJsonObject members;
    if (!readPayload(data, members))
        return 0;
    // toInt falls back to 0 for a missing key and for a number written as a string, such as "2".
    const int source = members.value(KeyFrom).toInt(0);
    return source >= FirstDragSource && source <= LastDragSource ? source : 0;
}

int DragDropHelper::extractColorEntry(const QMimeData* data, QUuid& collection, DB::ColorEntry& entry)
{
    QJsonObject members;
    if (!readPayload(data, members))
        return -1;
    // A missing or malformed id gives a null QUuid, and a missing row id gives 0; the lookup still
    // runs with them. The caller's collection is overwritten even if that lookup fails.
    collection = QUuid::fromString(members.value(KeyCollection).toString());
    const qint64 rowId = members.value(KeyColorId).toInteger(0);
    return DBManager::GetColorEntryById(collection, rowId, entry);
}

int DragDropHelper::extractColor(const QMimeData* data, QColor& color)
{
    QJsonObject members;
    if (!readPayload(data, members))
        return -1;
    // Opaque red is 0xFFFF0000 = 4294901760, too large for an int, so toInt would return its
    // default. The cast keeps the low 32 bits, so a peer's signed -65536 gives the same red.
    const auto argb = static_cast<quint32>(members.value(KeyRgb).toInteger(0));
    color = QColor(qRed(argb), qGreen(argb), qBlue(argb), 255);
    return 0;
}

bool DragDropHelper::carriesColor(const QMimeData* data)
{
    QJsonObject members;
    return readPayload(data, members) && members.contains(KeyRgb);
}

int DragDropHelper::extractColorNames(const QMimeData* data, QString& name1, QString& name2)
{
    QJsonObject members;
    if (!readPayload(data, members))
        return -1;
    // A missing name, or one that is not a string, comes out empty and the result is still 0.
    name1 = members.value(KeyName1).toString();
    name2 = members.value(KeyName2).toString();
    return 0;
}

QString DragDropHelper::buildColorData(
    int source, const QColor& color, const QString& name1, const QString& name2)
{
    QMap<QString, QVariant> members;
    members.insert(KeyName1, name1);
    members.insert(KeyName2, name2);
    // rgb() reports full alpha whatever the colour's own, so transparency is not carried.
    members.insert(KeyRgb, QVariant::fromValue<qulonglong>(color.rgb()));
    members.insert(KeyFrom, QVariant::fromValue<qlonglong>(source));
    return jsonObject(members);
}

QString DragDropHelper::buildColorChipData(int source, const QUuid& collection, const DB::ColorEntry& entry)
{
    QMap<QString, QVariant> members;
    // Only the identifiers travel; extractColorEntry fetches the entry again from the database.
    members.insert(KeyCollection, collection.toString());
    members.insert(KeyColorId, QVariant::fromValue<qlonglong>(entry.id));
    members.insert(KeyFrom, QVariant::fromValue<qlonglong>(source));
    return jsonObject(members);
}

QPixmap DragDropHelper::buildDragPixmap(const QColor& color, const QString& label)
{
    QPixmap pixmap(DragImageSize);
    // A new pixmap's pixels are undefined and would show through the translucent gradient.
    pixmap.fill(Qt::transparent);
    QLinearGradient gradient(GradientStart, GradientEnd);
    const auto withAlpha = [&color](int alpha) {
        QColor stop = color;
        stop.setAlpha(alpha);
        return stop;
    };
    gradient.setColorAt(0.0, withAlpha(GradientAlphaStart));
    gradient.setColorAt(GradientMiddleStop, withAlpha(GradientAlphaMiddle));
    gradient.setColorAt(1.0, withAlpha(GradientAlphaEnd));

    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect(), gradient);
    painter.setFont(Theme::italicFont(Theme::FontSizeNormal));
    painter.setPen(QColor(0, 0, 0, 255));
    const QRect labelRect
        = pixmap.rect().adjusted(DragLabelMargin, DragLabelMargin, -DragLabelMargin, -DragLabelMargin);
    // Drawn twice: the second pass darkens the antialiased text.
    painter.drawText(labelRect, Qt::AlignRight | Qt::AlignTop, label);
    painter.drawText(labelRect, Qt::AlignRight | Qt::AlignTop, label);
    return pixmap;
}

} // namespace Quarel
