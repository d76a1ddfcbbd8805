// The main line and the command loop: the command table, its checks, and the pauses between
// commands.
#include "app/command_loop.h"

#include <algorithm>
#include <cstdio>

#include "app/after_command.h"
#include "app/data_commands.h"
#include "app/demonstration.h"
#include "app/loop_commands.h"
#include "app/report_output.h"
#include "app/tutorial_pager.h"
#include "language/sentence_reader.h"
#include "procedures/correlation/correlation_matrix.h"
#include "procedures/crosstabs/cross_tabulation.h"
#include "procedures/descriptives/descriptive_statistics.h"
#include "procedures/graphs/box_plot.h"
#include "procedures/graphs/histogram.h"
#include "procedures/graphs/scatter_plot.h"
#include "procedures/graphs/stem_and_leaf.h"
#include "procedures/linear_models/estimate_command.h"
#include "procedures/nonparametric/friedman_command.h"
#include "procedures/nonparametric/ks_command.h"
#include "procedures/nonparametric/sign_command.h"
#include "procedures/nonparametric/wilcoxon_command.h"
#include "procedures/series/series_copy.h"
#include "procedures/sort_rank/rank_variables.h"
#include "procedures/sort_rank/sort_cases.h"
#include "procedures/ttest/t_test_command.h"
#include "session/definition_file.h"
#include "session/interrupts.h"
#include "session/messages.h"
#include "session/prompts_and_pauses.h"
#include "session/screen_control.h"
#include "session/session.h"
#include "session/startup_tables.h"

namespace korvel {
namespace {

// Code, key, third letter, checks, procedure, what follows, what it does with the prepared data;
// then, where the command has them, the extension of the file its first word names and whether
// its first word is a command word (for Tab completion).
// Blank keys can never be selected. Of the two ST rows, STE... is the stem-and-leaf display and
// every other ST... descriptive statistics.
constexpr std::array<CommandRow, COMMAND_COUNT> kCommands = {{
    {1, "PL", 0, kNeedsWords, scatter_plot, Then::EndOfCommand, DataUse::Drops},
    {2, "HI", 0, 0, histogram, Then::EndOfCommand, DataUse::Drops},
    {3, "BO", 0, 0, box_plot, Then::EndOfCommand, DataUse::Drops},
    {4, "ST", 'E', 0, stem_and_leaf, Then::EndOfCommand, DataUse::Drops},
    {5, "  ", 0, 0, nullptr, Then::EndOfCommand, DataUse::Drops},
    {6, "US", 0, kNeedsWords, use_command, Then::EndOfCommand, DataUse::Drops, ".PRX"},
    {7, "SA", 0, kNeedsWords, save_command, Then::Loop, DataUse::Keeps, ".PRX"},
    {8, "  ", 0, 0, nullptr, Then::EndOfCommand, DataUse::Drops},
    {9, "PU", 0, kNeedsWords | kNeedsInput, text_copy_command, Then::Loop, DataUse::Drops, ".DAT"},
    {10, "TT", 0, kNeedsInput | kClear, t_test_command, Then::EndOfCommand, DataUse::Drops},
    {11, "ST", 0, kNeedsInput | kClear, descriptive_statistics, Then::EndOfCommand, DataUse::Drops},
    {12, "TA", 0, kNeedsInput, cross_tabulation, Then::EndOfCommand, DataUse::Drops},
    {13, "SO", 0, kNeedsWords | kNeedsOutput | kNeedsInput, sort_command, Then::EndOfCommand,
     DataUse::Drops},
    {14, "RA", 0, kNeedsOutput | kNeedsInput, rank_command, Then::EndOfCommand, DataUse::Drops},
    {15, "WE", 0, 0, weight_command, Then::Loop, DataUse::Drops},
    {16, "PE", 0, kNeedsInput | kClear, correlation_matrix, Then::EndOfCommand, DataUse::Drops},
    {17, "SU", 0, kNeedsWords | kClear, submit_command_file, Then::LoopWhenDemo, DataUse::Keeps,
     ".CMD"},
    {18, "OU", 0, kNeedsWords, route_output, Then::Loop, DataUse::Keeps},
    {19, "NO", 0, kNeedsWords | kClear, note_command, Then::EndOfCommand, DataUse::Keeps},
    {20, "  ", 0, 0, nullptr, Then::EndOfCommand, DataUse::Keeps},
    {21, "FO", 0, kNeedsWords, decimals_command, Then::Loop, DataUse::Keeps},
    {22, "HE", 0, kClear, help_command, Then::EndOfCommand, DataUse::Keeps, {}, true},
    {23, "  ", 0, 0, nullptr, Then::EndOfCommand, DataUse::Drops},
    {24, "SI", 0, kNeedsInput, sign_test_command, Then::EndOfCommand, DataUse::Drops},
    {25, "WI", 0, kNeedsInput, wilcoxon_test_command, Then::EndOfCommand, DataUse::Drops},
    {26, "FR", 0, kNeedsInput, friedman_test_command, Then::EndOfCommand, DataUse::Drops},
    {27, "KS", 0, kNeedsInput, ks_test_command, Then::EndOfCommand, DataUse::Drops},
    {28, "ME", 0, kNeedsWords, menu_switch, Then::Loop, DataUse::Keeps},
    {29, "  ", 0, 0, nullptr, Then::EndOfCommand, DataUse::Drops},
    {30, "  ", 0, 0, nullptr, Then::EndOfCommand, DataUse::Drops},
    {31, "ED", 0, kClear, editor_command, Then::EndOfCommand, DataUse::Drops, ".PRX"},
    {32, "CA", 0, kNeedsWords, categorical_command, Then::Loop, DataUse::Model},
    {33, "MO", 0, kNeedsWords, model_command, Then::Loop, DataUse::Model},
    {34, "ES", 0, kClear, estimate_command, Then::EndOfCommand, DataUse::Model},
    {35, "QU", 0, 0, quit_command, Then::Quit, DataUse::Drops},
    {36, "  ", 0, 0, nullptr, Then::EndOfCommand, DataUse::Drops},
    {37, "  ", 0, 0, nullptr, Then::EndOfCommand, DataUse::Drops},
    {38, "TP", 0, kNeedsInput, series_command, Then::EndOfCommand, DataUse::Series},
    {39, "IN", 0, kClear, run_tutorial, Then::EndOfCommand, DataUse::Drops},
    {40, "PR", 0, 0, getting_started_command, Then::EndOfCommand, DataUse::Drops},
    {41, "DE", 0, 0, demo_command, Then::LoopWhenDemo, DataUse::Drops},
    {42, "CH", 0, kNeedsWords, drawing_set_switch, Then::Loop, DataUse::Drops},
    {43, "NA", 0, kNeedsInput | kClear, list_variables, Then::EndOfCommand, DataUse::Drops},
}};

constexpr auto kKeys = two_letter_keys(kCommands);

// Runs the checks of a row, the procedure and what follows it.
void dispatch(Session& session, const CommandRow& row) {
  RunState& run = session.run;
  if ((row.checks & kNeedsWords) != 0 && line_exhausted(session)) {
    raise_error(session, Error::Undecipherable);
    end_of_command(session);
    return;
  }
  if ((row.checks & kNeedsOutput) != 0 && run.save_data_file == Channel::None) {
    raise_error(session, Error::NoSaveCommand);
    return;
  }
  if ((row.checks & kNeedsInput) != 0 && run.input_data_file == Channel::None) {
    raise_error(session, Error::NotReadyToReadData);
    return;
  }
  if ((row.checks & kClear) != 0) clear_for_report(session);
  row.procedure(session);
  switch (row.then) {
    case Then::EndOfCommand:
      end_of_command(session);
      break;
    case Then::Loop:
      break;
    case Then::LoopWhenDemo:
      if (!run.demo_mode) end_of_command(session);
      break;
    case Then::Quit:
      session.quit = true;
      break;
  }
}

// One turn of the loop: the command word, its code and the command.
void loop_step(Session& session) {
  RunState& run = session.run;
  read_word(session, NAME_LENGTH);
  if (session.sentence.input_ended) {
    // The keyboard has ended for good: the run ends as the quit command ends it.
    quit_command(session);
    session.quit = true;
    return;
  }
  if (run.command_source == Channel::Keyboard) run.submit_mode = false;
  // On the menu screen the rows below the command row are blanked before the command writes
  // there, so that nothing of an earlier message or listing is left beside its lines.
  if (run.menu_mode && (run.error_flag || !run.screen_cleared)) clear_output_rows(session);
  const std::string word = session.sentence.word;
  if (!word.empty() && word[0] == '~') return;
  // The error flag belongs to one command: what the last one left has been looked at above, and
  // this command starts without it.
  run.error_flag = false;
  const int code = find_command(session, word, true);
  if (code == 0) {
    if (run.submit_mode) end_of_command(session);
    return;
  }
  run.command_code = code;
  const CommandRow& row = kCommands[static_cast<std::size_t>(code - 1)];
  if (row.data != DataUse::Keeps) {
    if (row.data != DataUse::Model) run.model_data_ready = false;
    if (row.data != DataUse::Series) run.series_data_ready = false;
    // Prepared for neither the model nor the series commands: what they kept goes.
    if (!run.model_data_ready && !run.series_data_ready) session.prepared.reset();
  }
  if ((row.data == DataUse::Model && !run.model_data_ready) ||
      (row.data == DataUse::Series && !run.series_data_ready)) {
    prepare_data(session, row.data == DataUse::Series);
    if (run.error_flag) return;
  }
  if (demonstrating_at_terminal(session)) show_demonstrated_command(session, code);
  dispatch(session, row);
}

}  // namespace

const std::array<CommandRow, COMMAND_COUNT>& command_table() {
  return kCommands;
}

int find_command(Session& session, std::string_view word, bool report) {
  const std::string_view keys(kKeys.data(), kKeys.size());
  int code = match_keyword(session, report, word, {keys, 2, COMMAND_COUNT, 2}).value_or(0);
  // A row that asks for a third letter gives way to the next row of its key.
  while (code != 0) {
    const CommandRow& row = kCommands[static_cast<std::size_t>(code - 1)];
    if (row.third_letter == 0 || (word.size() > 2 && word[2] == row.third_letter)) break;
    const auto next = std::find_if(kCommands.begin() + code, kCommands.end(),
                                   [&](const CommandRow& r) { return r.key == row.key; });
    code = next == kCommands.end() ? 0 : next->code;
  }
  return code;
}

void reset_run_state(Session& session) {
  RunState& run = session.run;
  session.file_header = DataFileHeader();
  run.error_flag = false;
  run.save_pending = false;
  run.model_data_ready = false;
  run.series_data_ready = false;
  close_data_channel(session.input_data);
  close_data_channel(session.save);
  session.text_copy.writer.close();
  run.input_data_file = Channel::None;
  run.save_data_file = Channel::None;
  run.put_text_file = Channel::None;
  run.submit_mode = false;
  run.screen_cleared = false;
}

void end_of_command(Session& session) {
  // The report is on the disk before the program waits for the user.
  flush_reports(session);
  const RunState& run = session.run;
  if (demonstrating_at_terminal(session)) {
    demonstration_pause(session);
  } else if (run.demo_mode) {
    press_enter(session);
  } else if (!run.error_flag && run.submit_mode) {
    return;
  } else if (run.menu_mode && run.screen_cleared) {
    press_enter(session);
  }
  // Ctrl-C at the pause after a command typed at the keyboard only ends the pause; while a
  // command file runs it abandons the file when its next line is read.
  if (run.command_source == Channel::Keyboard) take_keyboard_interrupt();
}

void command_loop(Session& session) {
  if (!session.run.job_run) show_banner_menu(session);
  reset_run_state(session);
  // A job's file is the command file from the first command on.
  if (session.command_file.reader.is_open()) {
    session.run.command_source = Channel::CommandFile;
    session.run.submit_mode = true;
  }
  while (!session.quit) {
    loop_step(session);
    after_command(session);
  }
}

int run_program(Session& session, const std::optional<Job>& job) {
  startup_tables(session);
  if (job) {
    session.run.job_run = true;
    session.run.menu_mode = false;
  }
  if (!read_definition_file(session)) return 1;
  if (!job) {
    show_banner(session);
    // The banner waits as every pause does: a command typed there is the first command line.
    wait_for_enter(session);
  }
  if (job) {
    if (!session.command_file.reader.open(job->command_file)) {
      std::fprintf(stderr, "korvel: cannot read the command file '%s'\n",
                   job->command_file.c_str());
      return 2;
    }
  }
  command_loop(session);
  // A run ended by SIGTERM or SIGHUP did not finish: no end-of-job listing, and the emphasis
  // the terminal may have been left in is switched off.
  if (end_requested()) {
    set_highlight(session, Highlight::Off);
    console_write(session, "\n");
  } else {
    if (!(job && job->quiet)) finish_run(session);
    flush_reports(session);
  }
  // The program stops here, which closes every file still open; a SAVE file that no procedure
  // finished is removed.
  close_data_channel(session.input_data);
  close_data_channel(session.save);
  close_output_file(session);
  close_printer(session);
  if (end_requested()) return 128 + end_signal();
  return session.run.job_run && session.run.error_raised ? 1 : 0;
}

}  // namespace korvel
