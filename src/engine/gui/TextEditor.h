#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// The editing state of a one-line text field: text as code points, a caret and a selection
// anchor (the selection lies between them). maxLength 0 means no limit.
class TextEditor {
 public:
  void SetText(std::string_view utf8);
  std::string Text() const;
  const std::u32string& CodePoints() const { return text_; }
  size_t Cursor() const { return cursor_; }
  size_t Anchor() const { return anchor_; }
  void SetMaxLength(size_t n) { maxLength_ = n; }
  size_t MaxLength() const { return maxLength_; }

  bool HasSelection() const { return cursor_ != anchor_; }
  size_t SelectionBegin() const { return cursor_ < anchor_ ? cursor_ : anchor_; }
  size_t SelectionEnd() const { return cursor_ < anchor_ ? anchor_ : cursor_; }
  std::string SelectedText() const;

  // Places the caret; with select the anchor stays, else it follows the caret.
  void SetCursor(size_t index, bool select);
  void SelectAll();
  // Replaces the selection with s, cut to what the maximum length leaves room for. Control
  // characters are dropped; line breaks and tabs become blanks. True when the text changed.
  bool Insert(std::u32string_view s);
  bool InsertUtf8(std::string_view s);
  bool Backspace();  // the selection, or the code point before the caret
  bool Delete();     // the selection, or the code point after the caret
  bool DeleteSelection();
  void MoveLeft(bool select);   // without select, a selection collapses to its start
  void MoveRight(bool select);  // and to its end
  void MoveWordLeft(bool select);
  void MoveWordRight(bool select);
  void MoveHome(bool select) { SetCursor(0, select); }
  void MoveEnd(bool select) { SetCursor(text_.size(), select); }

 private:
  std::u32string text_;
  size_t cursor_ = 0, anchor_ = 0, maxLength_ = 0;
};

}  // namespace Engine
