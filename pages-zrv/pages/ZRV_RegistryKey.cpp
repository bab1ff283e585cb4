/*
 * Reads and writes typed values in an INI store chosen by the root key. The accessors all go
 * through Open, which returns settings already placed in the sub-key's group, and they mark the
 * type by a prefix on the stored text. Reads fall back to the caller's default when anything does
 * not fit; writes report success only after a sync.
 */
#include "pages-zrv/pages/ZRV_RegistryKey.h"

namespace {

// Stored values carry their type, as the registry's do.
const QString kDwordPrefix = QStringLiteral("dword:");
const QString kTextPrefix = QStringLiteral("sz:");

} // namespace

std::unique_ptr<QSettings> ZRV_RegistryKey::Open()
{
    QSettings::Scope scope;
    if (m_root == HKEY_CURRENT_USER)
        scope = QSettings::UserScope;
    else if (m_root == HKEY_LOCAL_MACHINE)
        scope = QSettings::SystemScope;
    else
        return nullptr;
    auto key = std::make_unique<QSettings>(QSettings::IniFormat, scope, QStringLiteral("Korvo"), QStringLiteral("Registry"));
    if (key->status() != QSettings::NoError)
        return nullptr;
    QString path = QString::fromUtf8(m_subKey.c_str());
    // QSettings separates nested groups by slashes, so the registry's backslashes are translated
    // before the group is entered.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty())
        key->beginGroup(path);
    return key;
}

DWORD ZRV_RegistryKey::GetDword(const char* name, DWORD defaultValue)
{
    std::unique_ptr<QSettings> key = Open();
    if (!key)
        return defaultValue;
    const QString stored = key->value(QString::fromUtf8(name ? name : "")).toString();
    if (!stored.startsWith(kDwordPrefix))
        return defaultValue;
    bool ok = false;
    // The digits are hexadecimal: "dword:0000001f" reads as 31. Text that does not parse gives the
    // default, not 0.
    const uint value = stored.mid(kDwordPrefix.size()).toUInt(&ok, 16);
    return ok ? DWORD(value) : defaultValue;
}

CString ZRV_RegistryKey::GetString(const char* name, const CString& defaultValue)
{
    std::unique_ptr<QSettings> key = Open();
    if (!key)
        return defaultValue;
    const QVariant stored = key->value(QString::fromUtf8(name ? name : ""));
    // Read whole, whatever its length: a text is never cut or left without its end.
    if (!stored.isValid() || !stored.toString().startsWith(kTextPrefix))
        return defaultValue;
    return CString(stored.toString().mid(kTextPrefix.size()));
}

bool ZRV_RegistryKey::SetDword(const char* name, DWORD value)
{
    std::unique_ptr<QSettings> key = Open();
    if (!key || !key->isWritable())
        return false;
    key->setValue(QString::fromUtf8(name ? name : ""), kDwordPrefix + QString::number(uint(value), 16).rightJustified(8, QLatin1Char('0')));
    // QSettings writes lazily; without the sync the status would not yet show a failed write.
    key->sync();
    return key->status() == QSettings::NoError;
}

bool ZRV_RegistryKey::SetString(const char* name, const char* text)
{
    std::unique_ptr<QSettings> key = Open();
    if (!key || !key->isWritable())
        return false;
    key->setValue(QString::fromUtf8(name ? name : ""), kTextPrefix + QString::fromUtf8(text ? text : ""));
    key->sync();
    return key->status() == QSettings::NoError;
}
