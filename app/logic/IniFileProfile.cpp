/*
 * Parses INI text line by line into the in-memory profile. Load reads the whole file and hands it
 * to LoadText, which tracks the current section and decodes each key to UTF-8 and each value to
 * code points. A decoded value is then stored either as a binary record, one byte per code point,
 * or as UTF-8 text, through the inherited write functions. Entries already present stay unless the
 * text names them again, so the last of several equal keys wins.
 */
#include "app/logic/IniFileProfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code's size decides the length of the sequence, and the lead byte's high bits announce it:
// 0x5B8B takes the three-byte branch and gives E5 AE 8B.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The code points of UTF-8 text (a stray byte stands for itself).
std::vector<unsigned> CodePoints(std::string_view text) {
  std::vector<unsigned> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many continuation bytes follow, and the mask below strips its length
    // bits: 0xE5 expects two more and contributes 0x05.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    unsigned code = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) ok = false;
      else code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // A sequence that is cut short or broken yields its lead byte alone and advances by one, so
    // the bytes after it are examined afresh and none is lost.
    if (!ok) {
      out.push_back(b);
      ++i;
      continue;
    }
    out.push_back(code);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// A key as written: "%XX" and "%UXXXX" stand for characters, "\" for "/".
std::string UnescapeKey(std::string_view key) {
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    if (c == '\\') {
      // "U" is no hex digit, so the long and the short escape cannot be confused. A "%" without
      // enough hex digits behind it falls through to the last branch and stays as written.
      out += '/';
    } else if (c == '%' && i + 5 < key.size() && key[i + 1] == 'U' && HexValue(key[i + 2]) >= 0 &&
               HexValue(key[i + 3]) >= 0 && HexValue(key[i + 4]) >= 0 && HexValue(key[i + 5]) >= 0) {
      unsigned code = 0;
      for (int k = 2; k <= 5; ++k) code = code * 16 + static_cast<unsigned>(HexValue(key[i + k]));
      AppendUtf8(out, code);
      i += 5;
    } else if (c == '%' && i + 2 < key.size() && HexValue(key[i + 1]) >= 0 && HexValue(key[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(key[i + 1]) * 16 + HexValue(key[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// A value as written: quoted parts lose their quotes, escapes their
// backslash, and blanks outside quotes around the value go. The result is
// code points, so that a byte record's Latin-1 characters stay single.
std::vector<unsigned> UnescapeValue(std::string_view raw) {
  const std::vector<unsigned> in = CodePoints(raw);
  std::vector<unsigned> out;
  bool quoted = false;
  // Cutting to this size at the end drops trailing blanks but spares quoted ones: abc followed by
  // two blanks gives 3, the same text inside quotes gives 5.
  std::size_t lastKept = 0;  // out's size after its last character that is not a trailing blank
  std::size_t i = 0;
  while (i < in.size() && !quoted && (in[i] == ' ' || in[i] == '\t')) ++i;
  for (; i < in.size(); ++i) {
    const unsigned c = in[i];
    if (c == '"') {
      quoted = !quoted;
      // Recording the size at both quote marks keeps blanks inside the quotes, and also those
      // between earlier text and an opening quote.
      lastKept = out.size();
      continue;
    }
    // A backslash that ends the value has nothing to escape and is kept as an ordinary character.
    if (c == '\\' && i + 1 < in.size()) {
      const unsigned e = in[++i];
      switch (e) {
        case 'a': out.push_back('\a'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'v': out.push_back('\v'); break;
        case 'x': {
          unsigned code = 0;
          int digits = 0;
          // The escape takes as many hex digits as follow, so "\x41" gives 65. The test against
          // 0x80 comes before the narrowing to char, since a code point such as 0x141 would
          // otherwise pass for "A".
          while (i + 1 < in.size() && in[i + 1] < 0x80 && HexValue(static_cast<char>(in[i + 1])) >= 0) {
            code = code * 16 + static_cast<unsigned>(HexValue(static_cast<char>(in[++i])));
            ++digits;
          }
          out.push_back(digits ? code : 'x');
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            unsigned code = e - '0';
            // At most two more octal digits are taken after the first: "\101" runs 1, 8, 65.
            for (int k = 0; k < 2 && i + 1 < in.size() && in[i + 1] >= '0' && in[i + 1] <= '7'; ++k)
              code = code * 8 + (in[++i] - '0');
            out.push_back(code);
          } else {
            out.push_back(e);  // \\ \" \' \? and any other character stand for themselves
          }
          break;
      }
      // An escaped character counts as kept even when it is a tab, so the final cut does not
      // remove it.
      lastKept = out.size();
      continue;
    }
    out.push_back(c);
    if (quoted || (c != ' ' && c != '\t')) lastKept = out.size();
  }
  out.resize(lastKept);
  return out;
}

bool StartsWith(const std::vector<unsigned>& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (text[i] != static_cast<unsigned char>(prefix[i])) return false;
  return true;
}

}  // namespace

void IniFileProfile::LoadText(const std::string& text) {
  // Keys that stand before the first section line belong to "General".
  std::string section = "General";
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // getline removes only the line feed, so the carriage return of a CRLF ending is still there
    // and would become part of the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == ';' || line[start] == '#') continue;
    if (line[start] == '[') {
      // Without a closing bracket the rest of the line is the section name.
      const std::size_t end = line.find(']', start);
      section = UnescapeKey(line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
      continue;
    }
    // The first "=" splits the line. It cannot lie before start, which is the first character that
    // is not blank; a line that begins with "=" has the empty key, a valid entry name.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(start, equals - start);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    // Blanks were trimmed while the key was still escaped, so a key that is itself a tab, written
    // "%09", survives.
    key = UnescapeKey(key);
    // Keys below a section name ("Options/m_nUnits" in [General]) belong to it.
    std::string keySection = section;
    // The split is at the last slash: "Options/m_nUnits" in [General] goes to section "Options",
    // while "B/c" in [A] goes to section "A/B" as "c".
    if (const std::size_t slash = key.rfind('/'); slash != std::string::npos) {
      keySection = section == "General" ? key.substr(0, slash) : section + "/" + key.substr(0, slash);
      key = key.substr(slash + 1);
    }
    const std::vector<unsigned> value = UnescapeValue(std::string_view(line).substr(equals + 1));
    if (StartsWith(value, "@ByteArray(") && !value.empty() && value.back() == ')') {
      std::string bytes;
      // The prefix is 11 characters long and the loop stops before the closing bracket, so
      // "@ByteArray()" stores an empty record.
      for (std::size_t i = 11; i + 1 < value.size(); ++i) bytes += static_cast<char>(value[i] & 0xFF);
      WriteProfileBinary(keySection, key, bytes.data(), bytes.size());
      continue;
    }
    std::string utf8;
    // One of the two leading "@" is only an escape: "@@home" is stored as "@home".
    const std::size_t from = StartsWith(value, "@@") ? 1 : 0;
    for (std::size_t i = from; i < value.size(); ++i) AppendUtf8(utf8, value[i]);
    // Numbers are stored as text too; GetProfileInt converts them when they are asked for.
    WriteProfileString(keySection, key, utf8);
  }
}

bool IniFileProfile::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (errno == ENOENT) return true;
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream content;
  // An empty file makes this insertion set the fail bit of content, not of file, so Load goes on
  // with empty text and succeeds.
  content << file.rdbuf();
  if (file.bad()) {
    error = "read error";
    return false;
  }
  LoadText(content.str());
  return true;
}

std::string UserSettingsFilePath() {
  std::string folder;
  // A variable that is set but empty counts as not set, so the search moves on to HOME.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folder = std::string(home) + "/.config";
  } else {
    return std::string();
  }
  return folder + "/Corbelline/CorbellineXLSSettings30.ini";
}
