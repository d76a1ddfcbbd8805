# The lines of a transcript that begin a numbered message (" ERROR:", or " ***ERROR***" for the
# graph and model messages); the test scripts source this file. Usage: error_lines FILE
error_lines() { grep -E '^ (ERROR:|\*\*\*ERROR\*\*\*)' "$1"; }
