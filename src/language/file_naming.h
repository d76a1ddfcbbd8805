// Files named by the user.
//
// A plain name is one to eight capital letters and digits, optionally after a drive letter and
// ":", and always receives the extension of its kind (".PRX" data files, ".DAT" text files,
// ".CMD" command files), which may also be typed after it ("USE MYDATA.PRX"); any other name
// must be quoted and is then used exactly as written, in the encoding of the locale. The drive
// letter is accepted for compatibility and ignored: every plain name lives in the current
// folder. Only regular files are read as data and command files.
//
// Exports: FileKind, FileMode, open_named_file.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "session/run_state.h"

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

}  // namespace korvel
