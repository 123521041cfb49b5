/*
 * Finds resources, translated strings and the information dictionary inside a bundle directory. A
 * Bundle is obtained through open(), and each lookup builds its paths from the stored directory
 * path. String lookup goes through the resource search to find its table, then keeps the parsed
 * table in the object, so later changes to that file go unnoticed.
 */
#include "installer/Bundle.h"

#include "installer/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace Quarel {

namespace {
const QString ResourcesFolder = QStringLiteral("Contents/Resources");
const QString InfoDictionaryFile = QStringLiteral("Contents/Info.plist");
const QString LocalizationSuffix = QStringLiteral(".lproj");
const QString StringTableType = QStringLiteral("strings");
const QStringList DevelopmentLanguages
    = { QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("Base") };
} // namespace

// Only checks that the directory exists; a bundle without resources or an information dictionary
// still opens, and its lookups then come back empty or with their fallbacks.
std::optional<Bundle> Bundle::open(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return std::nullopt;
    return Bundle(path);
}

Bundle::Bundle(const QString& path)
    : m_path(path)
{ }

QStringList Bundle::resourceFolders() const
{
    const QString resources = QDir(m_path).filePath(ResourcesFolder);
    QStringList folders { resources };
    QStringList languages;
    for (const QString& language : QLocale::system().uiLanguages()) {
        // From most to least specific: "de-CH" gives "de-CH", "de_CH" and "de".
        languages << language << QString(language).replace(u'-', u'_') << language.section(u'-', 0, 0);
    }
    languages << DevelopmentLanguages;
    // Keeps the first of equal entries, so the order of preference survives.
    languages.removeDuplicates();
    for (const QString& language : languages)
        folders << resources + u'/' + language + LocalizationSuffix;
    return folders;
}

QString Bundle::pathForResource(const QString& name, const QString& type) const
{
    const QString fileName = type.isEmpty() ? name : name + u'.' + type;
    if (fileName.isEmpty() || fileName.contains(u'/'))
        return QString();
    // The first match wins, so a file directly in the resources folder hides localized ones of the
    // same name.
    for (const QString& folder : resourceFolders()) {
        const QString candidate = folder + u'/' + fileName;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

QString Bundle::localizedString(const QString& key, const QString& value, const QString& table) const
{
    auto cached = m_tables.constFind(table);
    if (cached == m_tables.constEnd()) {
        const QString file = pathForResource(table, StringTableType);
        // A missing table is stored as an empty one, so its folders are searched only once.
        cached = m_tables.insert(
            table, file.isEmpty() ? QHash<QString, QString>() : StringTable::fromFile(file));
    }
    const auto found = cached->constFind(key);
    if (found != cached->constEnd())
        return *found;
    // Reached only when the key is absent; an empty translation is returned as it is.
    return value.isEmpty() ? key : value;
}

namespace {
std::optional<QVariantMap> dictionaryOf(const QVariant& root)
{
    // Keeps a missing dictionary distinct from an empty one.
    if (root.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root.toMap();
}
} // namespace

std::optional<QVariantMap> Bundle::infoDictionary() const
{
    return dictionaryOf(PropertyList::fromFile(QDir(m_path).filePath(InfoDictionaryFile)));
}

std::optional<QVariantMap> Bundle::infoDictionary(PropertyList::Allowance& allowance) const
{
    return dictionaryOf(PropertyList::fromFile(QDir(m_path).filePath(InfoDictionaryFile), allowance));
}

} // namespace Quarel
