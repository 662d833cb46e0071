// Plain C++ over libatspi: GLib's headers and Qt's keywords do not mix, so
// this file includes no Qt header.
#include "draw/grabber/AccessibleText.h"

#include <atspi/atspi.h>

#include "draw/logic/WindowGrabText.h"

namespace {

constexpr int kMaxObjects = 20000;
constexpr int kMaxDepth = 64;

// An owned GLib object reference.
template <class T>
struct Ref {
  T* p = nullptr;
  explicit Ref(T* object = nullptr) : p(object) {}
  // Copying is barred because two Refs of one object would each unref it, and the second would
  // drop a reference it does not own.
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) g_object_unref(p);
  }
  T* get() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

std::string Take(gchar* text) {
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

// GLib wants the error pointer null when it is handed to the next call, so it is freed and reset
// between calls.
void ClearError(GError*& error) {
  if (error) g_error_free(error);
  error = nullptr;
}

std::string NameOf(AtspiAccessible* object) {
  GError* error = nullptr;
  std::string name = Take(atspi_accessible_get_name(object, &error));
  ClearError(error);
  return name;
}

void Append(std::string& text, const std::string& piece) {
  // The limit is tested before a piece is added, so the last piece may carry the text past it;
  // AccessibleWindowText cuts the result afterwards.
  if (piece.empty() || text.size() >= kGrabbedTextLimit) return;
  if (!text.empty()) text += '\n';
  text += piece;
}

void Collect(AtspiAccessible* object, int depth, int& visited, std::string& text) {
  // visited is shared by the whole walk and bounds the total, while depth bounds one branch, so a
  // tree that loops back on itself still ends. Object 20000 is read, object 20001 is not.
  if (!object || depth > kMaxDepth || ++visited > kMaxObjects || text.size() >= kGrabbedTextLimit) return;
  GError* error = nullptr;
  const int children = atspi_accessible_get_child_count(object, &error);
  ClearError(error);
  // An object with characters gives its text. One without them, or with no text part, gives its
  // name if it is a leaf; a negative child count is treated as a leaf too.
  if (Ref<AtspiText> textPart(atspi_accessible_get_text_iface(object)); textPart) {
    const int count = atspi_text_get_character_count(textPart.get(), &error);
    ClearError(error);
    if (count > 0) {
      Append(text, Take(atspi_text_get_text(textPart.get(), 0, count, &error)));
      ClearError(error);
    } else if (children <= 0) {
      Append(text, NameOf(object));
    }
  } else if (children <= 0) {
    Append(text, NameOf(object));
  }
  for (int i = 0; i < children; ++i) {
    Ref<AtspiAccessible> child(atspi_accessible_get_child_at_index(object, i, &error));
    ClearError(error);
    Collect(child.get(), depth + 1, visited, text);
  }
}

}  // namespace

bool AccessibleWindowText(long long processId, const std::string& title, std::string& text, std::string& why) {
  text.clear();
  // The static makes the start run once in the process; its result, also a failed one, is kept for
  // later calls.
  static const bool started = atspi_init() >= 0;
  if (!started) {
    why = "the accessibility service cannot be reached";
    return false;
  }
  // A program that does not answer holds the grabber for a second at most.
  atspi_set_timeout(1000, 1000);
  Ref<AtspiAccessible> desktop(atspi_get_desktop(0));
  if (!desktop) {
    why = "the accessibility service cannot be reached";
    return false;
  }
  GError* error = nullptr;
  const int programs = atspi_accessible_get_child_count(desktop.get(), &error);
  ClearError(error);
  for (int i = 0; i < programs; ++i) {
    Ref<AtspiAccessible> program(atspi_accessible_get_child_at_index(desktop.get(), i, &error));
    ClearError(error);
    if (!program) continue;
    const long long pid = atspi_accessible_get_process_id(program.get(), &error);
    ClearError(error);
    // A window that named no process has id 0, which matches no program here.
    if (processId == 0 || pid != processId) continue;
    const int windows = atspi_accessible_get_child_count(program.get(), &error);
    ClearError(error);
    for (int k = 0; k < windows; ++k) {
      Ref<AtspiAccessible> window(atspi_accessible_get_child_at_index(program.get(), k, &error));
      ClearError(error);
      // With a single window the title is not compared; with two or more, the first window of that
      // exact name is taken.
      if (!window || (windows > 1 && NameOf(window.get()) != title)) continue;
      int visited = 0;
      Collect(window.get(), 0, visited, text);
      text = FirstCharacters(text, kGrabbedTextLimit);
      // True says that a window was read, even if its text came out empty.
      return true;
    }
    why = "the program shows no accessible window of that title";
    return false;
  }
  why = "the program does not answer the accessibility service";
  return false;
}
