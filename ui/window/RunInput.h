#pragma once

// What the user's input does while a run goes on, so that not even the
// focus moves: Esc anywhere in the window presses Storno, the mouse reaches
// Storno alone, and all other input (keys, shortcuts, clicks elsewhere, the
// wheel, pop-up menus, touch) is dropped before any control sees it. Each
// view tells its events apart as these kinds and does what the rule says.

enum class TRunInput {
  EscapePressed,  // Esc without Ctrl, Shift or Alt
  MouseAtCancel,  // the mouse over Storno, or Storno holding it while its button is down
  Other,          // any other input of the user's
};

enum class TRunInputFate { Drop, PassOn, PressCancel };

TRunInputFate FateDuringRun(TRunInput input);
