/*
 * Stores profile entries through one QSettings object, each addressed by a section and an entry
 * joined into a single key. Reads tell a missing entry from one that is present but does not
 * convert. Writes may stay in memory until QSettings syncs, which Flush forces.
 */
#include "app/ui/SettingsProfile.h"

#include <QByteArray>
#include <QVariant>

namespace {

// "Grid" and "Width" give "Grid/Width", which the INI format keeps as Width under [Grid]. The
// sizes are passed on because a string_view need not end in a null.
QString Key(std::string_view section, std::string_view entry) {
  return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + '/' +
         QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
}

}  // namespace

SettingsProfile::SettingsProfile()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             "Corbelline", "CorbellineXLSSettings30")) {}

SettingsProfile::SettingsProfile(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

int SettingsProfile::GetProfileInt(std::string_view section, std::string_view entry,
                                   int defaultValue) {
  QVariant value = m_settings->value(Key(section, entry));
  if (!value.isValid()) return defaultValue;
  // Numbers read back from an INI file arrive as text, so the conversion can fail. An entry that
  // is present but not a number gives 0; the default serves only a missing one.
  bool ok = false;
  int number = value.toInt(&ok);
  return ok ? number : 0;
}

void SettingsProfile::WriteProfileInt(std::string_view section, std::string_view entry,
                                      int value) {
  m_settings->setValue(Key(section, entry), value);
}

std::string SettingsProfile::GetProfileString(std::string_view section, std::string_view entry,
                                              std::string_view defaultValue) {
  QVariant value = m_settings->value(Key(section, entry));
  // An entry stored as empty text is still valid and comes back empty, not as the default.
  if (!value.isValid()) return std::string(defaultValue);
  return value.toString().toStdString();
}

void SettingsProfile::WriteProfileString(std::string_view section, std::string_view entry,
                                         std::string_view value) {
  m_settings->setValue(Key(section, entry),
                       QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

bool SettingsProfile::GetProfileBinary(std::string_view section, std::string_view entry,
                                       std::vector<std::uint8_t>& bytes) {
  // Cleared first, so a failed read leaves the caller an empty vector, not its old contents.
  bytes.clear();
  QVariant value = m_settings->value(Key(section, entry));
  // The type is checked because toByteArray would also convert plain text, which is no binary
  // record.
  if (!value.isValid() || value.typeId() != QMetaType::QByteArray) return false;
  QByteArray data = value.toByteArray();
  bytes.assign(data.begin(), data.end());
  return true;
}

void SettingsProfile::WriteProfileBinary(std::string_view section, std::string_view entry,
                                         const void* data, std::size_t size) {
  // QByteArray copies the bytes, so the caller's buffer may go after the call.
  m_settings->setValue(Key(section, entry),
                       QByteArray(static_cast<const char*>(data), static_cast<qsizetype>(size)));
}

// QSettings also removes any keys nested below this one.
void SettingsProfile::RemoveEntry(std::string_view section, std::string_view entry) {
  m_settings->remove(Key(section, entry));
}

bool SettingsProfile::HasEntry(std::string_view section, std::string_view entry) {
  return m_settings->contains(Key(section, entry));
}

// Also takes in changes that others have made to the same file meanwhile.
void SettingsProfile::Flush() { m_settings->sync(); }
