// The main line and the command loop: the command table, its checks, and the pauses between
// commands.
#include "app/command_loop.h"

#include <cstdio>

#include "app/after_command.h"
#include "app/data_commands.h"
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
#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

constexpr std::uint8_t W = kNeedsWords;
constexpr std::uint8_t O = kNeedsOutput;
constexpr std::uint8_t I = kNeedsInput;
constexpr std::uint8_t C = kClear;
constexpr Then E = Then::EndOfCommand;
constexpr Then L = Then::Loop;

// Code, key, checks, procedure, what follows. Blank keys can never be selected.
constexpr std::array<CommandRow, COMMAND_COUNT> kCommands = {{
    {1, "PL", W, scatter_plot, E},
    {2, "HI", 0, histogram, E},
    {3, "BO", 0, box_plot, E},
    {4, "ST", 0, stem_and_leaf, E},  // third letter E
    {5, "  ", 0, nullptr, E},
    {6, "US", W, use_command, E},
    {7, "SA", W, save_command, L},
    {8, "  ", 0, nullptr, E},
    {9, "PU", W | I, text_copy_command, L},
    {10, "TT", I | C, t_test_command, E},
    {11, "ST", I | C, descriptive_statistics, E},  // its report clears the menu screen
    {12, "TA", I, cross_tabulation, E},            // cross-tabulation
    {13, "SO", W | O | I, sort_command, E},
    {14, "RA", O | I, rank_command, E},
    {15, "WE", 0, weight_command, L},
    {16, "PE", I | C, correlation_matrix, E},  // its report clears the menu screen
    {17, "SU", W | C, submit_command_file, Then::LoopWhenDemo},
    {18, "OU", W, route_output, L},
    {19, "NO", W | C, note_command, E},
    {20, "  ", 0, nullptr, E},
    {21, "FO", W, decimals_command, L},
    {22, "HE", C, help_command, E},
    {23, "  ", 0, nullptr, E},
    {24, "SI", I, sign_test_command, E},
    {25, "WI", I, wilcoxon_test_command, E},
    {26, "FR", I, friedman_test_command, E},
    {27, "KS", I, ks_test_command, E},
    {28, "ME", W, menu_switch, L},
    {29, "  ", 0, nullptr, E},
    {30, "  ", 0, nullptr, E},
    {31, "ED", C, editor_command, E},
    {32, "CA", W, categorical_command, L},
    {33, "MO", W, model_command, L},
    {34, "ES", C, estimate_command, E},
    {35, "QU", 0, quit_command, Then::Quit},
    {36, "  ", 0, nullptr, E},
    {37, "  ", 0, nullptr, E},
    {38, "TP", I, series_command, E},
    {39, "IN", C, run_tutorial, E},
    {40, "PR", 0, help_topic_40, E},
    {41, "DE", 0, demo_command, Then::LoopWhenDemo},
    {42, "CH", W, drawing_set_switch, L},
    {43, "NA", I | C, list_variables, E},
}};

bool uses_no_data(int code) {
  return code == 7 || (code >= 17 && code <= 22) || code == 28;
}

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
  if (row.procedure != nullptr) {
    row.procedure(session);
  } else {
    command_not_available(session);
  }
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
  read_word(session, 12);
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
  int code = match_keyword(session, true, word, COMMAND_KEYS, 2, COMMAND_COUNT, 2);
  if (code == 0) {
    if (run.submit_mode) end_of_command(session);
    return;
  }
  // Only STE... is the stem-and-leaf display; every other ST... is descriptive statistics.
  if (code == 4 && (word.size() < 3 || word[2] != 'E')) code = 11;
  run.command_code = static_cast<std::int16_t>(code);
  if (!uses_no_data(code)) {
    if (code < 32 || code > 34) run.model_data_ready = false;
    if (code != 38) run.series_data_ready = false;
  }
  const bool model = code >= 32 && code <= 34;
  if ((model && !run.model_data_ready) || (code == 38 && !run.series_data_ready)) {
    prepare_data(session);
    if (run.error_flag) return;
  }
  dispatch(session, kCommands[static_cast<std::size_t>(code - 1)]);
}

}  // namespace

const std::array<CommandRow, COMMAND_COUNT>& command_table() {
  return kCommands;
}

void command_not_available(Session& session) {
  console_template(session, " (/' THIS COMMAND IS NOT AVAILABLE IN THIS VERSION.')");
  session.sentence.position = std::max(session.sentence.position, LINE_COLUMNS);
}

void reset_run_state(Session& session) {
  RunState& run = session.run;
  session.file_header = DataFileHeader();
  run.error_flag = false;
  run.save_pending = false;
  run.model_data_ready = false;
  run.series_data_ready = false;
  run.file_type = 1;
  run.file_precision = 2;
  run.variable_count = 0;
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
  if (run.demo_mode) {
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
    set_highlight(session, 2);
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
