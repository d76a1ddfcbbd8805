// Test support: the lines of a screen or a report, and the searches the tests make in them.
//
// Exports: strip_controls, Lines, lines_of, trimmed_lines_of, has_lines, lines_with, error_lines,
// report_after.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel::testing {

// The screen text with the terminal's control sequences (escape, "[", parameters, a letter)
// removed.
std::string strip_controls(std::string_view screen);

using Lines = std::vector<std::string>;

// The lines of a text, exactly as written (trailing blanks kept).
Lines lines_of(std::string_view text);
// The lines of a text without their trailing blanks.
Lines trimmed_lines_of(std::string_view text);
// True when `wanted` stands in `lines` as consecutive lines.
bool has_lines(const Lines& lines, const Lines& wanted);
// The lines that contain `text`.
Lines lines_with(const Lines& lines, std::string_view text);
// The lines that begin a numbered message: " ERROR:" or, for the graph and model messages,
// " ***ERROR***".
Lines error_lines(const Lines& lines);
// The lines after the one where `command` was typed at the prompt (" >command"), up to the next
// prompt; empty when the command was never typed.
Lines report_after(const Lines& lines, const std::string& command);

}  // namespace korvel::testing
