#pragma once
// The one walk over a text data file: its statements are recognised and
// their numbers and time marks converted straight into the series as the
// bytes are passed, once, with what the language's compile of the blocks
// would leave (the same values, periods, labels, messages and cancel polls).
//
// The walk takes the files whose every statement it can vouch for (what
// SAVEDATA writes, and hand-made files of the same statements with comments,
// signs and marks anywhere the language allows them). A text it cannot
// vouch for (a word that is not data, a name the language reads otherwise,
// a block without numbers, text that is not UTF-8) is left to the checked
// compile, which says what is wrong with the same line and word as ever.
#include <string>
#include <string_view>
#include <vector>

#include "datafile/TextDataSeries.h"

enum class TextDataWalk {
  kRead,      // every statement read: loaded holds its variables, messages are out
  kFailed,    // the load was cancelled: said as the compile says it, nothing to insert
  kNotTaken,  // left to the checked compile: nothing was said or kept
};

// Walks text (UTF-8 after any byte-order mark, line ends as the file has
// them) of the file named path; compileErrors counts a cancelled load.
TextDataWalk WalkTextData(std::string_view text, const std::string& path, std::vector<LoadedSeries>& loaded,
                          int& compileErrors);
