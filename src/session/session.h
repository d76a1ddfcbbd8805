// The session: one object that holds a whole run of the program — the run state, the input line
// and its scanning position, the channels, the terminal tables and the echo log. Procedures are
// functions that take it by reference; two sessions can run side by side.
//
// Exports: Session, SentenceState, MenuEntries, show_on_screen, console_bytes, Highlight,
// set_highlight, console_control, text_write, text_write_in_place, close_data_channel,
// close_output_file, close_printer.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/case_io.h"
#include "datafile/record_stream.h"
#include "datafile/text_file.h"
#include "format/format_template.h"
#include "math/random_numbers.h"
#include "session/channel_reader.h"
#include "session/definition_file.h"
#include "session/prepared_data.h"
#include "session/report_paging.h"
#include "session/run_state.h"
#include "terminal/terminal.h"

namespace korvel {

inline constexpr int LINE_COLUMNS = 999;  // columns of the input line
inline constexpr int ROW_COLUMNS = 80;    // a line of the screen, and a record of the echo log
inline constexpr std::size_t ECHO_LOG_RECORDS = 5000;  // the echo log keeps this many, the latest

// The input line and the word reader's results.
struct SentenceState {
  using Line = std::array<char, LINE_COLUMNS + 2>;
  Line line{};                 // columns 1-999; [0] and [1000] stay blank
  int position = ROW_COLUMNS;  // the column last examined
  std::string word;            // the word just read (its length is W)
  bool quoted = false;
  bool line_exhausted = true;
  bool editor_active = false;          // lines of 80 columns, no prompt, not logged
  bool window_mode = false;            // the cursor stands on an editor cell
  bool input_ended = false;            // the keyboard has no more lines, for good
  std::deque<std::string> held_lines;  // typed at pauses: the next lines from the keyboard

  SentenceState() { line.fill(' '); }
  char at(int column) const { return line[static_cast<std::size_t>(column)]; }
  void set(int column, char c) { line[static_cast<std::size_t>(column)] = c; }
  // Last column of the scanned area: 999, 80 with the editor active.
  int scan_end() const { return editor_active ? ROW_COLUMNS : LINE_COLUMNS; }
};

// The command words of the start-up menu: 60 entries of 10 characters.
using MenuEntries = std::array<std::string, 60>;

// A channel that carries a text file (command file, report file, text copy, printer).
struct TextChannel {
  TextReader reader;
  TextWriter writer;
};

// A channel that carries a data file.
struct DataChannel {
  explicit DataChannel(Session& session) : reader(session) {}
  ChannelReader reader;
  RecordWriter writer;
  std::filesystem::path path;
  bool header_written = false;              // a procedure has begun filling a SAVE file
  Precision precision = Precision::Double;  // of the file SAVE prepares
};

struct Session {
  Session(Terminal& terminal, std::filesystem::path folder);

  Terminal& terminal;
  std::filesystem::path folder;  // the current folder: relative names are resolved here

  RunState run;
  SentenceState sentence;
  bool name_ended_line = true;  // the file name was the last word of its sentence

  CharacterTable characters;
  DrawingSet drawing;
  TerminalDefinition terminal_definition;
  MenuEntries menu;

  TextChannel command_file;
  // A job's command files that wait, innermost last, while a file they submitted runs.
  std::vector<std::unique_ptr<TextReader>> waiting_command_files;
  TextChannel output_file;
  TextChannel printer;
  TextChannel text_copy;  // scratch 2 as the text file of the text copy
  DataChannel input_data{*this};
  DataChannel save{*this};

  // The variables of the file in use (the name block) and the current case.
  DataFileHeader file_header;
  CaseValues case_values;
  // What the model or the series commands keep prepared from one command to the next (their
  // factors and stated model, or their copies of series); empty while nothing is prepared.
  std::unique_ptr<PreparedData> prepared;
  // The state of URAN and NRAN, from the start-up seeds on, for the whole run.
  RandomState random;

  // Scatter plots mark a second symbol at one place with '"'; on after the first plot.
  bool overlap_marking = false;
  bool utf8_text = false;   // the locale is UTF-8: text files show code page 437 as UTF-8
  bool ascii_text = false;  // the locale shows only ASCII: the screen and reports show "?" for
                            // bytes above 127, and graphs draw with the plain drawing set
  bool console_at_line_start = true;  // the last text written to the screen ended its line
  ReportPaging paging;

  std::deque<std::string> echo_log;   // records of 80 characters, the latest ECHO_LOG_RECORDS
  std::size_t echo_log_left_out = 0;  // earlier records no longer kept
  bool quit = false;                  // the command loop ends after this command

  std::filesystem::path resolve(const std::filesystem::path& name) const;
};

// Writes text to the screen as it stands, unpaged (through the character table).
void show_on_screen(Session& session, std::string_view text);
// The bytes that show_on_screen sends to the terminal for the text.
std::string console_bytes(const Session& session, std::string_view text);
// Emphasis of what is written next: the terminal's emphasis-on or emphasis-off sequence.
enum class Highlight { On, Off };
void set_highlight(Session& session, Highlight highlight);
// Writes a terminal control sequence (cursor, clearing, emphasis) to the screen as it stands;
// nothing when the screen is not a terminal.
void console_control(Session& session, std::string_view tmpl, const TemplateItems& items);
// Writes program text to a text file (through the character table, as UTF-8 when asked).
void text_write(const Session& session, TextWriter& writer, std::string_view text);
// The same for text the caller is done with: its characters are mapped where they stand, so a
// long run of lines costs no copy of its own.
void text_write_in_place(const Session& session, TextWriter& writer, std::string& text);

// Closes a data channel. A SAVE file that no procedure has finished (procedures finish theirs
// with close_keep) is discarded, so that the file it would have replaced stays as it was.
void close_data_channel(DataChannel& channel);

// Closes the report file and the printer (sending a print job when the printer is a command).
void close_output_file(Session& session);
void close_printer(Session& session);

}  // namespace korvel
