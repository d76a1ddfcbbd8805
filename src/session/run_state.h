// The run-wide state of a session: where commands come from, where reports go, which files are
// assigned, the screen modes and the global settings.
//
// Exports: Channel, RunState.
#pragma once

#include <cstdint>

namespace korvel {

// Channels with fixed roles; RunState fields name the channel that serves them, or None.
enum class Channel : std::uint8_t {
  None,
  Keyboard,
  Console,
  Printer,
  CommandFile,
  InputData,
  Save,
  OutputFile,
  TextCopy,  // the text file of the text copy
};

struct RunState {
  Channel command_source = Channel::Keyboard;     // Keyboard or CommandFile
  Channel report_destination = Channel::Console;  // Console, Printer or OutputFile
  Channel input_data_file = Channel::None;        // InputData once USE has assigned a file
  Channel save_data_file = Channel::None;         // Save once SAVE or the editor assigned one
  Channel put_text_file = Channel::None;          // TextCopy while the text copy runs
  bool menu_mode = true;                          // screen layout with banner and menu
  bool demo_mode = false;                         // the demonstration command file is running
  bool demo_new_screen = false;  // at a terminal, the demonstration's next command clears first
  bool submit_mode = false;      // a command file was started; cleared at the keyboard
  bool error_flag = false;       // a numbered message has been raised
  bool job_run = false;         // a job: commands from its file only, errors leave the file running
  bool error_raised = false;    // some numbered message was raised during the run
  bool screen_cleared = false;  // cleared since the menu was last drawn
  bool save_pending = false;    // SAVE opened a data file that the next procedure fills
  bool file_committed = false;  // the command has put its file in place: it has finished
  bool model_data_ready = false;   // header read for the model commands
  bool series_data_ready = false;  // header read for the series command
  int weight_variable = 0;         // variable number (from 1) that weights cases, 0 for none
  int report_decimals = 3;
  bool exponent_for_small = false;
  int table_decimals = 3;
  int command_code = 0;  // 1-43, 0 when none matched
};

}  // namespace korvel
