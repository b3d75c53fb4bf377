/*
 * Asks isatty about the standard descriptors; a closed one counts as no terminal.
 */
#include "host/system/Terminal.h"

#include <unistd.h>

namespace host {

bool Terminal::OutputShowsOnTerminal() { return ::isatty(STDOUT_FILENO) != 0; }

bool Terminal::ErrorsShowOnTerminal() { return ::isatty(STDERR_FILENO) != 0; }

}  // namespace host
