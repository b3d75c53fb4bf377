#pragma once
// Whether the program's own streams reach a person at a terminal, who sees
// a status line rewritten in place or colours, rather than a file or a pipe.
namespace host {

class Terminal {
public:
    static bool OutputShowsOnTerminal();  // standard output
    static bool ErrorsShowOnTerminal();   // standard error
};

}  // namespace host
