#pragma once
// The user's profile: QSettings in the INI format under
// "Corbelline/CorbellineXLSSettings30". Integers are stored as numbers,
// texts as UTF-8 strings, binary records as byte arrays.
#include <QSettings>
#include <memory>

#include "app/logic/Profile.h"

class SettingsProfile : public Profile {
 public:
  // The user's profile; in tests (QStandardPaths test mode) a throw-away one.
  SettingsProfile();
  // A profile in the INI file at path (tests of the codecs).
  explicit SettingsProfile(const QString& iniPath);

  int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue) override;
  void WriteProfileInt(std::string_view section, std::string_view entry, int value) override;
  std::string GetProfileString(std::string_view section, std::string_view entry,
                               std::string_view defaultValue = {}) override;
  void WriteProfileString(std::string_view section, std::string_view entry,
                          std::string_view value) override;
  bool GetProfileBinary(std::string_view section, std::string_view entry,
                        std::vector<std::uint8_t>& bytes) override;
  void WriteProfileBinary(std::string_view section, std::string_view entry, const void* data,
                          std::size_t size) override;
  void RemoveEntry(std::string_view section, std::string_view entry) override;
  bool HasEntry(std::string_view section, std::string_view entry) override;
  void Flush() override;

  QSettings& settings() { return *m_settings; }

 private:
  std::unique_ptr<QSettings> m_settings;
};
