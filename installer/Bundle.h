#pragma once

#include "installer/PropertyList.h"

#include <QHash>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace Quarel {

// A bundle folder: <folder>/Contents/Info.plist is its information dictionary and
// <folder>/Contents/Resources its resources, unlocalised first, then <language>.lproj in the user's
// order of languages, then the English ones.
class Bundle
{
public:
    // Nothing when `path` is not an existing folder.
    static std::optional<Bundle> open(const QString& path);

    QString path() const { return m_path; }

    // The resource's file, or an empty text when there is none.
    QString pathForResource(const QString& name, const QString& type) const;
    // The text for `key` in the string table `table`; `value` when the table lacks the key (the key
    // itself when `value` is empty too).
    QString localizedString(const QString& key, const QString& value, const QString& table) const;
    // Nothing when the information dictionary is missing, unreadable or not a dictionary.
    std::optional<QVariantMap> infoDictionary() const;
    // As infoDictionary(), read within `allowance` (see PropertyList::fromFile).
    std::optional<QVariantMap> infoDictionary(PropertyList::Allowance& allowance) const;

private:
    explicit Bundle(const QString& path);
    QStringList resourceFolders() const;

    QString m_path;
    mutable QHash<QString, QHash<QString, QString>> m_tables;
};

} // namespace Quarel
