/*
 * Words the parser's messages and sends them out as error lines. NoteLastToken stores each token
 * as it is read and ReportParseError picks the wording from it, so the note must be made before
 * the parser can complain about that token. yyerror formats a message, copies it into the current
 * environment and passes it on to ReportParseError. Finished lines go to an installed hook, or
 * pile up in RecordedErrorLines when the hook or the environment is absent.
 */
#include "lang/ParseErrors.h"
#include "util/TextCase.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "lang/CurrentEnvironment.h"
#include "lang/Environment.h"
#include "lang/LanguageScanner.h"
#include "matrix/TokenCodes.h"
#include "matrix/Variable.h"

namespace {

// Shared by the whole process, not kept per environment: the nested parse of a model file
// overwrites it. The pointer in the value is not owned, so the variable behind it must still exist
// when an error is reported.
int g_lastTokenCode = 0;
ParseValue g_lastTokenValue;

// Name tokens (names, built-in functions) carry their variable.
bool IsNameToken(int code) { return code >= tok::BLANK_NAME && code <= tok::REGRESS_EQ_NAME; }

// Cut at max bytes without splitting a UTF-8 sequence.
std::string CutUtf8(std::string text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char buffer[1200];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

void WriteLine(CEnvironment* env, const std::string& text, int lineFlag, int position) {
  ParseErrorOutput& out = ParseErrorOutputHooks();
  if (env && out.writeErrorLine) {
    out.writeErrorLine(*env, text, lineFlag, position);
    return;
  }
  RecordedErrorLines().push_back({text, lineFlag, position});
}

void WritePlaced(CEnvironment* env, const std::string& text) {
  ParseErrorOutput& out = ParseErrorOutputHooks();
  if (env && out.reportErrorF) {
    out.reportErrorF(*env, text);
    return;
  }
  RecordedErrorLines().push_back({text, -1, 0});
}

}  // namespace

ParseErrorOutput& ParseErrorOutputHooks() {
  static ParseErrorOutput hooks;
  return hooks;
}

std::vector<RecordedErrorLine>& RecordedErrorLines() {
  static std::vector<RecordedErrorLine> lines;
  return lines;
}

void NoteLastToken(int tokenCode, const ParseValue& value) {
  g_lastTokenCode = tokenCode;
  g_lastTokenValue = value;
}

int LastTokenCode() { return g_lastTokenCode; }

void yyerror(const char* format, ...) {
  char buffer[1000];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string text = CutUtf8(buffer, 999);
  if (CEnvironment* env = CurrentEnvironment()) {
    std::memcpy(env->m_szMessage.data(), text.c_str(), text.size() + 1);
  }
  ReportParseError(text);
}

void ReportParseError(std::string_view text) {
  CEnvironment* env = CurrentEnvironment();
  // Counting comes before the silent check, so a silent parse still shows its failures through the
  // count although it writes nothing.
  if (env) ++env->m_nCompileErrors;

  const bool lastIsName = IsNameToken(g_lastTokenCode);
  const CVariable* lastVariable = lastIsName ? g_lastTokenValue.variable() : nullptr;

  CrossRefState& xref = CrossReference();
  // Must also run for a silent parse, hence its place ahead of the return below.
  if (xref.active && xref.sawAssign && lastVariable && lastVariable->m_nKind == tok::BLANK_NAME)
    xref.errorAfterAssign = true;

  if (env && env->m_bSilent) return;

  const std::string message(text);
  const char* tokenText = env && env->m_pScanner ? env->m_pScanner->YYText() : nullptr;
  // A NUL byte has no text of its own to show.
  if (tokenText && env->m_pScanner->YYLeng() == 1 && tokenText[0] == '\0') tokenText = "a NUL byte";
  // This form wins even when the last token is a name: "parse error, expecting X" raised at foo is
  // written as "parse error, expecting X before foo".
  if (message.find(", expecting ") != std::string::npos) {
    WritePlaced(env, Format("%s before %s", message.c_str(), tokenText ? tokenText : ""));
  } else if (lastIsName && lastVariable) {
    const std::string& name = lastVariable->GetName();
    if (lastVariable->m_nKind == tok::BLANK_NAME) {
      if (EqualIgnoringCase(message, "parse error"))
        WritePlaced(env, Format("Syntax error. Symobl type unknown: %s", name.c_str()));
      else
        WritePlaced(env, Format("%s, Symobl type unknown: %s", message.c_str(), name.c_str()));
    } else if (!name.empty()) {
      WritePlaced(env, Format("%s: reading symbol name %s", message.c_str(), name.c_str()));
    } else {
      WritePlaced(env, Format("%s: reading symbol name", message.c_str()));
    }
  } else if (tokenText) {
    WritePlaced(env, Format("%s, Check \"%s\" ", message.c_str(), tokenText));
  } else {
    // With no token text to show, the line carries the scanner's line and character position
    // itself instead of being placed at the token.
    const TokenPositionState& position = TokenPosition();
    WriteLine(env, message, position.line, position.charPos);
  }
}

void ReportErrorAt(const SourceLocation& location, std::string text) {
  WriteLine(CurrentEnvironment(), text, location.line, location.startChar);
}

void ReportCountedErrorLine(const std::string& text, int lineFlag) {
  CEnvironment* env = CurrentEnvironment();
  if (env) ++env->m_nCompileErrors;
  if (env && env->m_bSilent) return;
  WriteLine(env, text, lineFlag, TokenPosition().charPos);
}

// The message travels as an argument, so a percent sign inside it is not taken for a format.
void ReportDriverMessage(const char* message) { yyerror("%s", message); }

const char* ParserDriverText(const char* message) {
  if (std::strcmp(message, "memory exhausted") == 0) return "parser stack overflow";
  return message;
}
