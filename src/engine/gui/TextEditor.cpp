/*
 * Edits a line of text held as code points, so each index counts code points and not UTF-8 bytes.
 * The selection lies between anchor_ and cursor_, in either order, and is empty when they meet.
 * Edits first replace or remove the selection, and the moves go through SetCursor, which clamps to
 * the text.
 */
#include "engine/gui/TextEditor.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace Engine {

namespace {
// Punctuation counts as part of a word, so "a.b" is crossed in one step.
bool IsWordChar(char32_t c) { return c != U' ' && c != U'\t'; }
}  // namespace

void TextEditor::SetText(std::string_view utf8) {
  text_ = Utf8::ToCodePoints(utf8);
  // A maxLength_ of 0 means no limit. The cursor and anchor are clamped after the cut so that they
  // stay inside the new text.
  if (maxLength_ > 0 && text_.size() > maxLength_) text_.resize(maxLength_);
  cursor_ = std::min(cursor_, text_.size());
  anchor_ = std::min(anchor_, text_.size());
}

std::string TextEditor::Text() const { return Utf8::FromCodePoints(text_); }

std::string TextEditor::SelectedText() const {
  return Utf8::FromCodePoints(std::u32string_view(text_).substr(SelectionBegin(), SelectionEnd() - SelectionBegin()));
}

void TextEditor::SetCursor(size_t index, bool select) {
  cursor_ = std::min(index, text_.size());
  if (!select) anchor_ = cursor_;
}

void TextEditor::SelectAll() {
  anchor_ = 0;
  cursor_ = text_.size();
}

bool TextEditor::DeleteSelection() {
  if (!HasSelection()) return false;
  const size_t b = SelectionBegin();
  text_.erase(b, SelectionEnd() - b);
  cursor_ = anchor_ = b;
  return true;
}

bool TextEditor::Insert(std::u32string_view s) {
  std::u32string clean;
  clean.reserve(s.size());
  for (char32_t c : s) {
    if (c == U'\r') continue;
    if (c == U'\n' || c == U'\t') c = U' ';
    if (c < 0x20 || c == 0x7F) continue;
    clean.push_back(c);
  }
  const size_t selected = SelectionEnd() - SelectionBegin();
  if (maxLength_ > 0) {
    // The selection is about to go, so its length counts as room: with a limit of 10, 9 characters
    // and 3 selected, 4 fit.
    const size_t kept = text_.size() - selected;
    const size_t room = maxLength_ > kept ? maxLength_ - kept : 0;
    if (clean.size() > room) clean.resize(room);
  }
  if (clean.empty()) return false;  // a full field keeps its selection and text
  DeleteSelection();
  text_.insert(cursor_, clean);
  cursor_ += clean.size();
  anchor_ = cursor_;
  return true;
}

bool TextEditor::InsertUtf8(std::string_view s) { return Insert(Utf8::ToCodePoints(s)); }

bool TextEditor::Backspace() {
  if (DeleteSelection()) return true;
  if (cursor_ == 0) return false;
  text_.erase(cursor_ - 1, 1);
  anchor_ = --cursor_;
  return true;
}

bool TextEditor::Delete() {
  if (DeleteSelection()) return true;
  if (cursor_ >= text_.size()) return false;
  text_.erase(cursor_, 1);
  return true;
}

void TextEditor::MoveLeft(bool select) {
  // Without select, an existing selection collapses to its left edge instead of moving one step.
  if (!select && HasSelection()) return SetCursor(SelectionBegin(), false);
  SetCursor(cursor_ > 0 ? cursor_ - 1 : 0, select);
}

void TextEditor::MoveRight(bool select) {
  if (!select && HasSelection()) return SetCursor(SelectionEnd(), false);
  // May point one past the end, which SetCursor clamps.
  SetCursor(cursor_ + 1, select);
}

void TextEditor::MoveWordLeft(bool select) {
  // Skips blanks, then the word before them: in "one two", 7 goes to 4.
  size_t i = cursor_;
  while (i > 0 && !IsWordChar(text_[i - 1])) --i;
  while (i > 0 && IsWordChar(text_[i - 1])) --i;
  SetCursor(i, select);
}

void TextEditor::MoveWordRight(bool select) {
  // Stops at the start of the next word: in "one two", 0 goes to 4.
  size_t i = cursor_;
  while (i < text_.size() && IsWordChar(text_[i])) ++i;
  while (i < text_.size() && !IsWordChar(text_[i])) ++i;
  SetCursor(i, select);
}

}  // namespace Engine
