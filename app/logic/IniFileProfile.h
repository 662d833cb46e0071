#pragma once
// The workbench's settings file read without Qt, so that the headless runner
// takes the options the user set in the workbench. The file is the INI form
// the workbench writes: "[Section]" lines, "key=value" lines, keys with
// "%XX" and "%UXXXX" escapes, values plain or quoted with C escapes ("\n",
// "\x41"), binary records as "@ByteArray(...)" and texts that begin with
// "@" written "@@...". What is read is kept in memory; nothing is written
// back to the file.
#include <string>

#include "app/logic/Profile.h"

class IniFileProfile : public MemoryProfile {
 public:
  // Reads the file; false (with the reason in error) when it cannot be read.
  // A missing file is no error: the profile is then empty and every option
  // keeps its default.
  bool Load(const std::string& path, std::string& error);
  // Reads INI text (the whole file).
  void LoadText(const std::string& text);
};

// Where the workbench keeps its settings: CorbellineXLSSettings30.ini in the
// folder "Corbelline" of the user's configuration folder ($XDG_CONFIG_HOME,
// else ~/.config). Empty when neither is known.
std::string UserSettingsFilePath();
