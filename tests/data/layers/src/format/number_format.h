// A bottom-layer header that reaches up to the command loop.
#pragma once

#include "app/command_loop.h"
#include "format/format_template.h"
