#include "ui/Registry.h"

#include <QSettings>
#include <QStringList>
#include <memory>

namespace {

constexpr qsizetype BufferSize = 1024;

std::unique_ptr<QSettings> Open(KeyRoot root)
{
    auto settings = std::make_unique<QSettings>(
        QSettings::IniFormat,
        root == KeyRoot::LocalMachine ? QSettings::SystemScope : QSettings::UserScope,
        QStringLiteral("Korvane"), QStringLiteral("Registry"));
    // Only this file: no organisation-wide file behind it.
    settings->setFallbacksEnabled(false);
    return settings;
}

// The name among names that equals name without regard to letter case.
QString Find(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

} // namespace

QString RegistryFile(KeyRoot root)
{
    return Open(root)->fileName();
}

namespace {

// Opens the key parts[from..] below the current group and reads the value
// there. Each level may be written in several letter cases: every spelling
// is tried.
bool ReadValue(QSettings& settings, const QStringList& parts, qsizetype from,
               const QString& valueName, QVariant& value)
{
    if (from == parts.size()) {
        const QString found = Find(settings.childKeys(), valueName);
        if (found.isEmpty())
            return false;
        value = settings.value(found);
        return true;
    }
    for (const QString& group : settings.childGroups()) {
        if (group.compare(parts[from], Qt::CaseInsensitive) != 0)
            continue;
        settings.beginGroup(group);
        const bool read = ReadValue(settings, parts, from + 1, valueName, value);
        settings.endGroup();
        if (read)
            return true;
    }
    return false;
}

} // namespace

bool GetKeyValue(KeyRoot root, const QString& keyName, const QString& subKeyRef, QString& keyVal)
{
    keyVal.clear();
    const std::unique_ptr<QSettings> settings = Open(root);
    if (settings->status() != QSettings::NoError)
        return false;
    const QStringList parts = QString(keyName)
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QVariant v;
    if (parts.isEmpty() || !ReadValue(*settings, parts, 0, subKeyRef, v))
        return false;
    // A text with commas reads as a list; it is the one text it was written as.
    QString text = v.typeId() == QMetaType::QStringList
                       ? v.toStringList().join(QStringLiteral(", "))
                       : v.toString();
    if (text.size() >= BufferSize)
        return false;
    if (text.endsWith(QChar(0)))
        text.chop(1);
    keyVal = text;
    return true;
}
