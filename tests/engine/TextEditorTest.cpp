#include <gtest/gtest.h>

#include "engine/gui/TextEditor.h"

namespace Engine {
namespace {

TEST(TextEditor, TypingDeletingAndMoving) {
  TextEditor ed;
  ed.SetText("lava");
  ed.MoveEnd(false);
  EXPECT_TRUE(ed.InsertUtf8("!"));
  EXPECT_EQ(ed.Text(), "lava!");
  ed.MoveLeft(false);
  ed.MoveLeft(false);
  EXPECT_TRUE(ed.Backspace());  // the 'v'
  EXPECT_EQ(ed.Text(), "laa!");
  EXPECT_EQ(ed.Cursor(), 2u);
  EXPECT_TRUE(ed.Delete());  // the second 'a'
  EXPECT_EQ(ed.Text(), "la!");
  ed.MoveHome(false);
  EXPECT_FALSE(ed.Backspace());
  ed.MoveEnd(false);
  EXPECT_FALSE(ed.Delete());
  ed.MoveRight(false);
  EXPECT_EQ(ed.Cursor(), 3u);
}

TEST(TextEditor, SelectionIsReplacedAndCollapses) {
  TextEditor ed;
  ed.SetText("hot water");
  ed.SetCursor(0, false);
  ed.MoveWordRight(true);  // "hot "
  EXPECT_EQ(ed.SelectedText(), "hot ");
  ed.InsertUtf8("cold ");
  EXPECT_EQ(ed.Text(), "cold water");
  ed.SelectAll();
  ed.MoveLeft(false);  // collapses to the start
  EXPECT_EQ(ed.Cursor(), 0u);
  EXPECT_FALSE(ed.HasSelection());
  ed.SetCursor(5, false);
  ed.MoveEnd(true);
  EXPECT_EQ(ed.SelectedText(), "water");
  EXPECT_TRUE(ed.Backspace());
  EXPECT_EQ(ed.Text(), "cold ");
  ed.MoveWordLeft(false);
  EXPECT_EQ(ed.Cursor(), 0u);
}

TEST(TextEditor, MaximumLengthAndPastedText) {
  TextEditor ed;
  ed.SetMaxLength(6);
  ed.SetText("abcdefgh");
  EXPECT_EQ(ed.Text(), "abcdef");  // an outside text longer than the limit is cut
  ed.MoveEnd(false);
  EXPECT_FALSE(ed.InsertUtf8("x"));
  ed.SetCursor(2, false);
  ed.SetCursor(4, true);  // replace "cd" with a paste: room for 2
  EXPECT_TRUE(ed.InsertUtf8("1\n2345"));
  EXPECT_EQ(ed.Text(), "ab1 ef");  // line break became a blank, the rest did not fit
  ed.SetMaxLength(0);
  ed.MoveEnd(false);
  EXPECT_TRUE(ed.InsertUtf8("\x01★\t"));  // control dropped, tab to blank, code points count once
  EXPECT_EQ(ed.Text(), "ab1 ef★ ");
  EXPECT_EQ(ed.CodePoints().size(), 8u);
  ed.Backspace();
  ed.Backspace();
  EXPECT_EQ(ed.Text(), "ab1 ef");
}

}  // namespace
}  // namespace Engine
