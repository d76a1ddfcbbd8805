// The commands that the command loop carries out itself: command files, output routing, notes,
// help, the menu and drawing-set switches, decimals and the demonstration.
//
// Exports: the procedures below, called from the command table.
#pragma once

namespace korvel {

struct Session;

void submit_command_file(Session& session);      // SU: run a command file
void route_output(Session& session);             // OU: reports to the screen, printer or a file
void note_command(Session& session);             // NO: print a note
void help_command(Session& session);             // HE: a help topic by command word
void getting_started_command(Session& session);  // PR: the getting-started topic
void quit_command(Session& session);             // QU
void menu_switch(Session& session);              // ME ON / ME OFF
void drawing_set_switch(Session& session);       // CH GE / CH GR
void decimals_command(Session& session);         // FO n [any word]
void demo_command(Session& session);             // DE: the demonstration command file

}  // namespace korvel
