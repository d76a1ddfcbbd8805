// A data-file source that reaches up to the session through a bracketed include, beside system
// headers that are no layer's.
#include <sys/stat.h>

#include <format/number_format.h>
#include <session/session.h>
#include <vector>
