// Files named by the user, and the companion files of the program.
//
// A plain name is one to eight capital letters and digits, optionally after a drive letter and
// ":", and always receives the extension of its kind (".PRX" data files, ".DAT" text files,
// ".CMD" command files), which may also be typed after it ("USE MYDATA.PRX"); any other name
// must be quoted and is then used exactly as written, in the encoding of the locale. The drive
// letter is accepted for compatibility and ignored: every plain name lives in the current
// folder. Only regular files are read as data and command files.
//
// Exports: FileKind, FileMode, open_named_file, find_companion_file, close_data_channel,
// close_output_file.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "data1x/run_state.h"

namespace korvel {

struct Session;
struct DataChannel;

enum class FileKind { DataFile, TextFile, CommandFile };
enum class FileMode { Read, Write };

// Reads a file name from the sentence and opens it on `channel`; on success result <- channel.
// For the output command (result is report_destination) "*" routes reports to the screen and
// "@" to the printer. Raises errors 1, 4, 10 and 42; declining to overwrite assigns nothing.
void open_named_file(Session& session, Channel& result, Channel channel, FileMode mode,
                     FileKind kind);

// Looks for a companion file in the current folder, then in /PRAXON/, then among the installed
// files of the program.
std::optional<std::filesystem::path> find_companion_file(const Session& session,
                                                         std::string_view name);

// Closes a data channel. A SAVE file that no procedure has finished (procedures finish theirs
// with close_keep) is discarded, so that the file it would have replaced stays as it was.
void close_data_channel(DataChannel& channel);

// Closes the report file and the printer (sending a print job when the printer is a command).
void close_output_file(Session& session);
void close_printer(Session& session);

}  // namespace korvel
