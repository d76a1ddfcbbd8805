// Screen control: cursor addressing, clearing, emphasis, the banner and the menu screen.
#include "session/screen_control.h"

#include <string>

#include "format/number_format.h"
#include "session/report_paging.h"
#include "session/session.h"

namespace korvel {
namespace {

// Puts a coordinate into the cursor sequence: one character of code value, or two decimal
// digits (a value of 100 or more loses its hundreds digit).
void place_coordinate(TerminalDefinition& def, int position, int width, int value) {
  if (position < 1 || position + 1 >= static_cast<int>(def.sequence.size())) return;
  const auto at = static_cast<std::size_t>(position);
  if (width == 1) {
    def.sequence[at] = static_cast<unsigned char>(value);
    return;
  }
  const std::string field = format_number(value, 3, -1);
  def.sequence[at] = static_cast<unsigned char>(field[1] == ' ' ? '0' : field[1]);
  def.sequence[at + 1] = static_cast<unsigned char>(field[2]);
}

// The product name in block letters, 58 columns between the side bars.
constexpr const char* kBannerLetters[5] = {
    "##    ##   ######   #######   ##    ##  ########  ##      ",
    "##  ##    ##    ##  ##    ##  ##    ##  ##        ##      ",
    "####      ##    ##  #######   ##    ##  ######    ##      ",
    "##  ##    ##    ##  ##   ##    ##  ##   ##        ##      ",
    "##    ##   ######   ##    ##    ####    ########  ########",
};

bool screen_is_terminal(const Session& session) {
  return session.terminal.kind().screen_is_terminal;
}

// The pause line on a row of its own below the text.
constexpr std::string_view kPauseBelow = " (/' Press ENTER <-'' or RETURN'\\)";

// On a screen that is not a terminal the cursor cannot move: a move to another place begins a
// new line instead, unless one has just begun.
void begin_line(Session& session) {
  if (!session.console_at_line_start) console_write(session, "\n");
}

}  // namespace

void move_cursor(Session& session, int column, int row) {
  // A screen drawn by position is no report that scrolls.
  session.paging.on = false;
  if (!screen_is_terminal(session)) {
    begin_line(session);
    return;
  }
  TerminalDefinition& def = session.terminal_definition;
  // Both offsets are added even when a field is sent as one character.
  place_coordinate(def, def.column_position, def.column_width, column + def.column_offset);
  place_coordinate(def, def.row_position, def.row_width, row + def.row_offset);
  const std::string seq = def.sequence_text(1, def.cursor_length);
  // One A1 item per character of the sequence, so that the record stays open after it.
  const std::string tmpl =
      seq.empty() ? " (1X,\\)" : " (1X," + std::to_string(seq.size()) + "A1,\\)";
  console_control(session, tmpl, TemplateItems().chars(seq));
}

void clear_screen(Session& session) {
  session.paging.on = false;
  session.run.screen_cleared = true;
  if (!screen_is_terminal(session)) {
    begin_line(session);
    return;
  }
  const TerminalDefinition& def = session.terminal_definition;
  console_control(session, " (1X,99A1)",
                  TemplateItems().chars(def.sequence_text(12, def.clear_length)));
}

void clear_message_rows(Session& session, MessageRows rows) {
  if (!screen_is_terminal(session)) {
    begin_line(session);  // there are no rows to blank
    return;
  }
  const std::string blanks(78, ' ');
  if (rows == MessageRows::CommandRow) {
    move_cursor(session, 1, COMMAND_ROW);
    console_template(session, " (999A1)", TemplateItems().chars(blanks));
    return;
  }
  for (int row = MESSAGE_FIRST_ROW; row <= MESSAGE_LAST_ROW; ++row) {
    move_cursor(session, 1, row);
    console_template(session, " (999A1)", TemplateItems().chars(blanks));
  }
  move_cursor(session, 1, COMMAND_ROW);
}

void clear_output_rows(Session& session) {
  if (!screen_is_terminal(session)) {
    begin_line(session);
    return;
  }
  const std::string blanks(78, ' ');
  for (int row = OUTPUT_FIRST_ROW; row <= MESSAGE_LAST_ROW; ++row) {
    move_cursor(session, 1, row);
    console_template(session, " (999A1)", TemplateItems().chars(blanks));
  }
  move_cursor(session, 1, OUTPUT_FIRST_ROW);
}

void show_banner_menu(Session& session) {
  clear_screen(session);
  move_cursor(session, 1, 1);
  set_highlight(session, Highlight::On);
  console_template(session, " (' KORVEL   A Personal Version of PRAXON',42A1,\\)",
                   TemplateItems().chars(std::string(42, ' ')));
  set_highlight(session, Highlight::Off);
  int row = MENU_FIRST_ROW;
  int shown = 0;
  move_cursor(session, 3, row);
  for (const std::string& entry : session.menu) {
    if (entry.empty() || entry[0] == ' ') continue;
    console_template(session, " (1X,10A1,1X,\\)", TemplateItems().chars(entry));
    if (++shown == 6) {
      shown = 0;
      move_cursor(session, 3, ++row);
    }
  }
  move_cursor(session, 9, HINT_ROW);
  console_template(session,
                   " ('If you are a new user, type DEMO and then press th',             "
                   "'e [Enter] key.            ',4A1,\\)",
                   TemplateItems().chars("    "));
  move_cursor(session, 1, 10);
  session.run.screen_cleared = false;
}

void show_banner(Session& session) {
  clear_screen(session);
  const std::string bar(62, '#');
  const std::string short_bar(42, '#');
  TemplateItems top;
  top.text(short_bar).text(bar);
  for (const char* letters : kBannerLetters) top.text(std::string("# ") + letters + " #");
  report_template(session, " (/19X,A/9X,A/(9X,A))", top);
  report_template(session, " (9X,A/19X,A//' A Personal Version of PRAXON')",
                  TemplateItems().text(bar).text(short_bar));
  if (!session.terminal.kind().keyboard_is_terminal) return;  // nobody to press Enter
  move_cursor(session, 1, LAST_ROW);
  set_highlight(session, Highlight::On);
  console_template(session, " ('Press ENTER <-'' or RETURN'\\)");
  set_highlight(session, Highlight::Off);
}

void clear_for_report(Session& session) {
  const RunState& run = session.run;
  // At a terminal the demonstration clears the screen itself, before the command it shows.
  const TerminalKind& kind = session.terminal.kind();
  const bool demo_clears = run.demo_mode && !(kind.keyboard_is_terminal && kind.screen_is_terminal);
  if ((run.command_source == Channel::Keyboard && run.menu_mode) || demo_clears) {
    clear_screen(session);
    if (kind.keyboard_is_terminal && kind.screen_is_terminal && !session.sentence.input_ended) {
      session.paging = ReportPaging{.on = true};
    }
  }
}

void show_pause_line(Session& session) {
  ReportPaging& paging = session.paging;
  // A paged report that has reached the last row leaves the cursor at its start, where the pause
  // goes; anywhere else the pause begins a line of its own below the text.
  const bool at_last_row = paging.on && paging.rows >= session.terminal.screen_size().rows - 1;
  paging.on = false;
  if (!screen_is_terminal(session)) begin_line(session);
  set_highlight(session, Highlight::On);
  console_template(session, at_last_row ? PAUSE_LINE : kPauseBelow);
  set_highlight(session, Highlight::Off);
}

}  // namespace korvel
