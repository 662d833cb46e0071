#pragma once
// The program text of a program file's bytes, as the compile reads it: a
// rich-text file gives its plain text (paragraphs ended by CR LF, as the
// program windows give theirs, embedded objects left out); any other file
// its bytes without a UTF-8 byte-order mark. The workbench and the headless
// runner read program files from disk through this one function.
#include <string>
#include <string_view>

// False with a reason (an English sentence) when the bytes begin as RTF
// but are not complete, well-formed RTF.
bool ProgramTextOfFile(std::string_view bytes, std::string& text, std::string& reason);
