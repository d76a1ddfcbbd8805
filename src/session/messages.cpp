// The message table and raise_error.
#include "session/messages.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "session/screen_control.h"
#include "session/session.h"

namespace korvel {
namespace {

// The template of each numbered message; numbers without a message print the heading only.
std::string_view message_template(Error number) {
  switch (number) {
    case Error::Undecipherable:
      return " (' UNABLE TO DECIPHER TEXT AT END OF THIS LINE:'/1X,80A1)";
    case Error::LogOfNegative:
      return " (' LOG OF NEGATIVE ARGUMENT.  VARIABLE IS CLEARED.')";
    case Error::InsufficientDegreesOfFreedom:
      return " (' INSUFFICIENT DEGREES OF FREEDOM FOR TEST')";
    case Error::IncorrectFileAssignment:
      return " (' INCORRECT FILE ASSIGNMENT.  NO ASSIGNMENT MADE.')";
    case Error::WrongKindOfData:
      return " (' YOU ARE TRYING TO PROCESS THE WRONG KIND OF DATA',        "
             "' FOR THIS PROCEDURE.')";
    case Error::NotReadyToReadData:
      return " (' YOU ARE NOT READY TO READ DATA.'/,                              "
             "' BE SURE YOU HAVE CORRECTLY ENTERED',                            "
             "' USE SENTENCES.')";
    case Error::NoSaveCommand:
      return " (' YOU MUST FIRST ENTER A SAVE COMMAND.')";
    case Error::NeedTwoVariables:
      return " (' YOU NEED AT LEAST TWO VARIABLES TO DO PAIRED T-TEST.')";
    case Error::NotTwoGroups:
      return " (' YOUR DATA DO NOT CONTAIN TWO GROUPS.')";
    case Error::EmptyFile:
      return " (' YOU ARE TRYING TO READ AN EMPTY FILE.')";
    case Error::ByGroupNotSorted:
      return " (' ONE OF YOUR BY-GROUP VARIABLES IS NOT SORTED.')";
    case Error::TransformationIllegalValue:
      return " (/,' TRANSFORMATION ERROR.  ILLEGAL VALUE FOUND',                    "
             "' ON CASE',I6,'.')";
    case Error::UnmatchedParentheses:
      return " (51H UNMATCHED PARENTHESES IN TRANSFORMATION STATEMENT.)";
    case Error::TransformationMemory:
      return " (' OUT OF MEMORY FOR TRANSFORMATIONS.')";
    case Error::OutOfMemory:
      return " (' OUT OF MEMORY.  REDUCE SIZE OF PROBLEM.')";
    case Error::IllegalSubscript:
      return " (30H ILLEGAL VALUES FOR SUBSCRIPT.)";
    case Error::FileNameCharacters:
      return " (' A FILE NAME MUST CONTAIN ONLY LETTERS OR NUMBERS.')";
    case Error::TooManyCasesToRank:
      return " (' TOO MANY CASES TO RANK.')";
    case Error::DuplicateNames:
      return " (' DUPLICATE VARIABLE NAMES FOUND.'/,                              "
             "' TO BE SAFE, START AGAIN WITH THE NEW COMMAND.')";
    case Error::UninitializedVariable:
      return " (' WARNING: YOU ARE USING AN UNINITIALIZED VARIABLE.'/,            "
             "' ITS VALUE WILL BE SET TO MISSING.')";
    case Error::EditorSpaceUsed:
      return " (' YOU HAVE USED UP YOUR EDITOR VARIABLES SPACE.')";
    case Error::DataTypeMismatch:
      return " (' YOU ENTERED DATA WHICH DO NOT MATCH THE '                       "
             "'VARIABLE''S DATA TYPE.')";
    case Error::DefineVariablesFirst:
      return " (' YOU MUST DEFINE VARIABLES BEFORE ADDING NEW CASES.')";
    case Error::BadVariableLabel:
      return " (' A VARIABLE LABEL MUST BEGIN WITH A LETTER.'/,                   "
             "' IT CAN CONTAIN ONLY LETTERS AND NUMBERS.')";
    case Error::OutsideWindow:
      return " (' YOU CAN MOVE CURSOR AND ENTER DATA ONLY FROM ',                 "
             "'INSIDE WINDOW.')";
    case Error::CommandsBelowWindow:
      return " (' YOU CAN ENTER COMMANDS ONLY ON LINE BELOW WINDOW.')";
    case Error::WritingFileBeingRead:
      return " (' YOU CANNOT WRITE TO A FILE YOU ARE READING FROM.')";
    case Error::NoDataLeft:
      return " (' NO DATA LEFT IN FILE AFTER DELETION OF MISSING VALUES.')";
    case Error::Interrupted:
      return " (' INTERRUPTED.  THE COMMAND WAS STOPPED.')";
    case Error::CommandFileRunning:
      return " (' THIS COMMAND FILE IS ALREADY RUNNING: ',A)";
    default:
      return {};
  }
}

constexpr std::string_view kAbandonNote =
    " (' SOMETHING IS WRONG IN YOUR FILE. ',                             "
    "' RETURNING CONTROL TO KEYBOARD.')";

// The message of `number` with its items: the input line up to the scanning position for
// error 1, the case number for error 12, the file's name for the messages that name one.
std::string format_message(const Session& session, Error number, int argument,
                           std::string_view name) {
  const std::string_view tmpl = message_template(number);
  if (tmpl.empty()) return {};
  TemplateItems items;
  if (number == Error::Undecipherable) {
    // In the editor the line shown stays within the screen's 80 columns with its leading blank:
    // a longer one would wrap and scroll the editor's screen.
    const int widest = session.sentence.editor_active ? ROW_COLUMNS - 1 : LINE_COLUMNS;
    const int last = std::clamp(session.sentence.position, 0, widest);
    items.chars(std::string_view(session.sentence.line.data() + 1, static_cast<std::size_t>(last)));
  } else if (number == Error::TransformationIllegalValue) {
    items.integer(argument);
  } else if (number == Error::CommandFileRunning) {
    items.text(std::string(name) + ".");
  }
  std::string text = format_record(tmpl, items.items());
  // A line longer than the input line is refused whole; the argument is the input line's width.
  if (number == Error::Undecipherable && argument > 0) {
    text += format_record(" (' THE LINE IS LONGER THAN " + std::to_string(argument) +
                          " COLUMNS: NOTHING OF IT WAS RUN.')");
  }
  // A damaged record is named by its case, so that the user can find it.
  if (number == Error::EmptyFile && argument > 0) {
    text += format_record(" (' THE DATA FILE IS DAMAGED AT CASE',I6,'.')",
                          TemplateItems().integer(argument).items());
  }
  return text;
}

// The command file whose line is being carried out. While a job's SUBMIT opens the next file,
// the file that submitted it waits aside and the line belongs to it.
const TextReader& current_command_file(const Session& session) {
  const std::vector<std::unique_ptr<TextReader>>& waiting = session.waiting_command_files;
  if (!session.command_file.reader.is_open() && !waiting.empty()) return *waiting.back();
  return session.command_file.reader;
}

// Where a job's message comes from: the program, and the job file's line being run.
std::string job_location(const Session& session) {
  const TextReader& job = current_command_file(session);
  std::string where = "korvel";
  if (job.is_open()) {
    where += ": " + job.path().string() + ":" + std::to_string(job.line_number());
  }
  return where;
}

// Writes the records of a message to standard error as one line, without their blanks around.
void print_records(std::string_view text) {
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(from, end - from);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (part.find_first_not_of(' ') != std::string_view::npos) {
      std::fprintf(stderr, "%.*s", static_cast<int>(part.size()), part.data());
    }
    from = end + 1;
  }
}

// A job's message also goes to standard error, named by the job file's line it refers to and
// followed by that line, so that a log of errors needs no screen output to be read.
void copy_to_error_stream(const Session& session, std::string_view name, std::string_view text) {
  std::fprintf(stderr, "%s: %.*s:", job_location(session).c_str(), static_cast<int>(name.size()),
               name.data());
  print_records(text);
  std::string_view line(session.sentence.line.data() + 1, static_cast<std::size_t>(ROW_COLUMNS));
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  std::fprintf(stderr, "\n  %.*s\n", static_cast<int>(line.size()), line.data());
}

// A report file cut short by an error says so: the heading and the message are written there
// too, after what the command had written before the error.
void copy_to_report_file(Session& session, const RaisedMessage& message) {
  const Channel destination = session.run.report_destination;
  if (session.sentence.editor_active ||
      (destination != Channel::OutputFile && destination != Channel::Printer)) {
    return;
  }
  const TextWriter& writer =
      destination == Channel::OutputFile ? session.output_file.writer : session.printer.writer;
  if (!writer.is_open()) return;
  report_template(session, message.heading);
  report_write(session, message.text);
}

// True while the menu screen is shown: menu mode, the editor not active, the screen not cleared
// for a report.
bool on_menu_screen(const Session& session) {
  return session.run.menu_mode && !session.sentence.editor_active && !session.run.screen_cleared;
}

}  // namespace

void copy_warning_to_job_log(const Session& session, std::string_view text) {
  if (!session.run.job_run) return;
  std::fprintf(stderr, "%s: warning:", job_location(session).c_str());
  print_records(text);
  std::fprintf(stderr, "\n");
}

void raise_message(Session& session, const RaisedMessage& message) {
  session.run.error_flag = true;
  session.run.error_raised = true;
  console_template(session, message.heading);
  console_write(session, message.text);
  copy_to_report_file(session, message);
  if (session.run.job_run) copy_to_error_stream(session, message.name, message.text);
  if (!message.discard_line) return;
  // The whole rest of the line is discarded, up to its last column: nothing after an error on a
  // line is read as a command.
  session.sentence.position = LINE_COLUMNS;
  // A job goes on with its next line: each of its commands is run and its errors are reported.
  if (session.run.command_source == Channel::Keyboard || session.run.job_run) return;
  session.command_file.reader.close();
  session.run.command_source = Channel::Keyboard;
  console_template(session, session.run.demo_mode && message.interruption
                                ? " (' DEMONSTRATION STOPPED.')"
                                : kAbandonNote);
  session.run.demo_mode = false;
}

namespace {

void raise_numbered(Session& session, Error number, int argument, std::string_view name,
                    std::string_view detail = {}) {
  if (number == Error::UninitializedVariable) {
    console_write(session, format_message(session, number, argument, name));
    return;
  }
  if (on_menu_screen(session)) {
    // The message goes to the message area, blanked first, where the next prompt leaves it.
    clear_output_rows(session);
  }
  RaisedMessage message;
  message.heading = session.sentence.editor_active ? " (' ERROR:'\\)" : " (//' ERROR:'\\)";
  message.text = format_message(session, number, argument, name);
  if (!detail.empty())
    message.text += format_record(" (' ',A)", TemplateItems().text(detail).items());
  message.name = "error " + std::to_string(static_cast<int>(number));
  message.discard_line = number != Error::TransformationIllegalValue;
  message.interruption = number == Error::Interrupted;
  raise_message(session, message);
}

}  // namespace

void raise_error(Session& session, Error number, int argument) {
  raise_numbered(session, number, argument, {});
}

void raise_error(Session& session, Error number, std::string_view name) {
  raise_numbered(session, number, 0, name);
}

void raise_error_detailed(Session& session, Error number, std::string_view detail) {
  raise_numbered(session, number, 0, {}, detail);
}

}  // namespace korvel
