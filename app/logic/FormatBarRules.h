#pragma once
// The rules of the format bar and its combo boxes, without widgets: point
// sizes as texts and twips, the ordered size list of a face, the face list
// with its script suffixes, and the texts and typed values of the common
// time range.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// --- sizes

// A size in twips as the size combo shows it: half points rounded, "10",
// "10.5"; empty for a negative size.
std::string TwipsToPointString(int twips);

// The size typed in a size combo: -1 for an empty text, -2 for a number
// followed by anything but blanks, 0 for a negative number, otherwise the
// points (decimals allowed) times 20, truncated.
inline constexpr int kSizeEmpty = -1;
inline constexpr int kSizeNotANumber = -2;
int SizeTextToTwips(const std::string& text);

// Whether a typed size can be applied: 0 when it can, kSizeEmpty when
// there is nothing to apply, else the message to show (5233 not a number,
// 5231 below one point or of 32761 twips and more).
inline constexpr int kSizeNotANumberMessage = 5233;
inline constexpr int kSizeOutOfRangeMessage = 5231;
int CheckSizeTwips(int twips);

// The sizes a scalable face offers, in points.
inline constexpr std::array<int, 16> kStandardPointSizes{8, 9, 10, 11, 12, 14, 16, 18,
                                                         20, 22, 24, 26, 28, 36, 48, 72};

struct SizeEntry {
  std::string text;
  int twips = 0;
};
// Inserts a size before the first larger one; a size whose text is listed
// already is not added again.
void InsertSize(std::vector<SizeEntry>& list, int twips);
// The list of a scalable face: the standard sizes.
std::vector<SizeEntry> StandardSizeList();

// --- faces

inline constexpr std::uint32_t kPrinterFont = 0x100;
inline constexpr std::uint32_t kTrueTypeFont = 0x200;
inline constexpr std::uint32_t kDeviceFont = 0x400;
inline constexpr std::uint8_t kAnyCharSet = 1;  // the default character set: matches any

struct FontDesc {
  std::string name;
  std::string script;
  std::uint8_t charSet = 0;
  std::uint8_t pitchAndFamily = 0;
  std::uint32_t flags = 0;
};

struct FaceEntry {
  std::string text;  // the name, with " (script)" when the name is listed more than once
  FontDesc desc;
};

// Whether a reported face goes into the list: not the Macintosh character
// set (77), and on a double-byte system not a vertical face (a name that
// begins with "@").
bool AcceptFace(const FontDesc& face, bool doubleByteSystem);
// The entries of the face list for the accepted faces, in their order
// (the combo sorts them).
std::vector<FaceEntry> BuildFaceEntries(const std::vector<FontDesc>& faces);
// The entry to select for a face of a character set (kAnyCharSet matches
// any): the entries whose text begins with the face, without regard to
// case, are visited in order and the first whose name equals the face
// exactly and whose set matches is taken; -1 when none.
int FindFaceEntry(const std::vector<FaceEntry>& entries, const std::string& face, std::uint8_t charSet);

// --- the common time range: start year, start sub-period, end year, end
// sub-period, frequency, as the main frame keeps it

using TimeRange = std::array<int, 5>;

struct TimeRangeTexts {
  std::string start, end, frequency;
};
// The texts of the start, end and frequency combos for a range: "%d" of a
// year when the frequency is 1 or less, else "%d.%d".
TimeRangeTexts FormatTimeRange(const TimeRange& range);
// Normalises the main frame's range before it is shown: sub-periods above
// the frequency become 1, a frequency below 1 becomes 1.
void NormaliseTimeRange(TimeRange& range);

// The entries of the start and end lists: the years y0 to y1, each "%d"
// with frequency 1 (or less), else one entry "%d.%d" per sub-period.
std::vector<std::string> TimeListEntries(int firstYear, int lastYear, int frequency);
// The years the lists span: the smaller start year (the frame's when the
// project has none) and the larger end year.
void TimeListYears(int projectStart, int projectEnd, int frameStart, int frameEnd, int& firstYear,
                   int& lastYear);

// A typed or chosen time point: the year before the point (or the whole
// text) and the sub-period after it, taken when it is 1 to the frequency.
// Returns whether the year changed.
bool ApplyTimePointText(const std::string& text, int frequency, int& year, int& subPeriod);
// The leading number of a text, 0 when there is none.
int LeadingNumber(const std::string& text);

// Whether the show-data box's text is an expression to evaluate rather
// than a name: it holds one of + - * / = ? and none of ( X Y I t e m =.
bool IsShowDataExpression(const std::string& text);
