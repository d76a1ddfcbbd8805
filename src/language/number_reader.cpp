// The free-format number reader.
//
// A number is read in two parts, the mantissa and the exponent, each scanned by the same loop:
// characters that may stand before a number are passed over while nothing else has been met,
// then an optional minus sign, digits with at most one point, and for the mantissa an
// exponent letter that starts the second part. The first character that cannot continue the
// part ends it and is left for the next reader.
#include "language/number_reader.h"

#include <cmath>

#include "format/number_format.h"
#include "language/sentence_reader.h"
#include "session/line_supply.h"
#include "session/run_state.h"
#include "session/session.h"

namespace korvel {
namespace {

// Where the line being read is typed; the scanned area ends at 999 for commands, 80 in the
// editor (its command line and its cells).
enum class Context { Command, EditorLine, EditorCell };

Context context_of(const SentenceState& s) {
  if (s.window_mode) return Context::EditorCell;
  return s.editor_active ? Context::EditorLine : Context::Command;
}

// Characters passed over before a part begins. In the editor's command line a sign before the
// number belongs to the caller, so "+" is passed over only inside the exponent.
bool is_skippable(char c, Context context, bool in_exponent) {
  if (c == ' ' || c == ',') return true;
  if (c == '+') return context != Context::EditorLine || in_exponent;
  if (c == '=') return context == Context::Command;
  return false;
}

bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// One part of a number: the mantissa, or the exponent that follows E or D.
struct Part {
  double sign = 1.0;
  double digits = 0.0;   // the digits met since the start or since the point
  double integer = 0.0;  // the digits before the point, once a point is met
  int decimals = 0;      // count of the digits in `digits`
  bool point_seen = false;
  bool digit_seen = false;
  bool leading = true;  // nothing but passed-over characters yet

  double value() const { return point_seen ? integer + digits / std::pow(10.0, decimals) : digits; }
};

enum class Ending { Terminator, Exponent, Failure };

// The scan shared by both parts: its context, the width limit and the positions used so far
// (n), and the column to go back to on failure.
struct Scan {
  Session& session;
  Context context;
  int w;
  int start;
  int n = 0;
};

// Reads characters into part until something ends it. When the line holds nothing more before
// the mantissa has begun, the number is sought on the next input line.
Ending scan_part(Scan& scan, Part& part, bool in_exponent) {
  SentenceState& s = scan.session.sentence;
  for (;;) {
    ++s.position;
    if (++scan.n > scan.w) return Ending::Terminator;
    if (s.position > s.scan_end()) {
      if (!part.leading || in_exponent) return Ending::Terminator;
      // The used-up line is not logged here; an ended command file or keyboard is a failure.
      if (read_input_line(scan.session) != InputResult::Line) return Ending::Failure;
      scan.start = 0;
      scan.n = 0;
      s.position = 1;
    }
    char c = s.at(s.position);
    if (c < ' ' || c > '~') {
      c = ' ';
      s.set(s.position, c);
    }
    if (is_skippable(c, scan.context, in_exponent)) {
      if (part.leading) continue;
      return Ending::Terminator;
    }
    part.leading = false;
    if (c == '-') {
      if (part.sign < 0.0) return Ending::Terminator;
      if (s.position == s.scan_end()) return Ending::Failure;
      if (scan.context == Context::EditorLine && !in_exponent) return Ending::Terminator;
      if (part.digit_seen) return Ending::Terminator;
      part.sign = -1.0;
    } else if (c >= '0' && c <= '9') {
      part.digits = 10.0 * part.digits + (c - '0');
      ++part.decimals;
      part.digit_seen = true;
    } else if (c == '.') {
      if (part.point_seen) return Ending::Failure;
      part.point_seen = true;
      part.integer = part.digits;
      part.digits = 0.0;
      part.decimals = 0;
    } else if (is_exponent_letter(c)) {
      if (!part.digit_seen || in_exponent) return Ending::Failure;
      return Ending::Exponent;
    } else {
      return Ending::Terminator;
    }
  }
}

// Sets line_exhausted from the columns from the terminating character on, and steps back so
// that the terminating character is read again by the next reader.
void finish_success(SentenceState& s) {
  s.line_exhausted = true;
  if (s.position > s.scan_end()) return;
  for (int column = s.position; column <= s.scan_end(); ++column) {
    if (s.at(column) != ' ') {
      s.line_exhausted = false;
      break;
    }
  }
  --s.position;
}

// Not a number: the scanning position goes back where the number was sought from.
double fail(Scan& scan, int& status) {
  scan.session.sentence.position = scan.start;
  status = 1;
  return MISSING;
}

}  // namespace

double read_number(Session& session, int w, int& status) {
  SentenceState& s = session.sentence;
  Scan scan{session, context_of(s), w, s.position};
  Part mantissa;
  Part exponent;
  session.run.error_flag = false;
  Ending ending = scan_part(scan, mantissa, false);
  const bool has_exponent = ending == Ending::Exponent;
  if (has_exponent) {
    session.run.error_flag = false;
    ending = scan_part(scan, exponent, true);
  }
  if (ending == Ending::Failure) return fail(scan, status);
  double power = 0.0;
  if (has_exponent) {
    power = std::trunc(exponent.sign * exponent.value());
    // Written so that an exponent beyond the range of reals (or not a number) fails as well.
    if (!(std::fabs(power) <= 35.0)) return fail(scan, status);
  }
  const Part& last = has_exponent ? exponent : mantissa;
  if (!last.point_seen && !last.digit_seen) return fail(scan, status);
  double value = MISSING;
  if (last.digit_seen) {
    value = mantissa.sign * mantissa.value() * std::pow(10.0, power);
    // More digits than a 64-bit real holds: not a number this program can use.
    if (!std::isfinite(value)) return fail(scan, status);
  }
  status = 0;
  finish_success(s);
  return value;
}

}  // namespace korvel
