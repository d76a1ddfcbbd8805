// A graph that uses another family and, rightly, the shared procedures and the session.
#include "procedures/common/input_data.h"
#include "procedures/ttest/t_test_command.h"
#include "session/session.h"
