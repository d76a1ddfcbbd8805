// Prompts and pauses: the command prompt, and the "Press ENTER" pause with what follows it.
//
// Exports: PROMPT_TEMPLATE, show_prompt, press_enter, wait_for_enter.
#pragma once

#include <string_view>

namespace korvel {

struct Session;

// The command prompt: a blank and ">", the cursor staying after them.
inline constexpr std::string_view PROMPT_TEMPLATE = " (2H >\\)";

// Writes the prompt (" >") at the cursor, where a command line is typed after it.
void show_prompt(Session& session);

// The "Press ENTER" pause, then the menu screen or a clear screen. The pause is shown and waits
// only when the keyboard is a terminal, and not after the rest of a report was skipped at one of
// its pauses (outside the demonstration).
void press_enter(Session& session);

// Waits for the line that ends a pause, when the keyboard is a terminal (from a pipe a pause
// neither waits nor reads). A pause never swallows a command: a line that is not blank is kept
// as the next command line. A named key pressed before anything is typed ends it as Enter does.
void wait_for_enter(Session& session);

}  // namespace korvel
