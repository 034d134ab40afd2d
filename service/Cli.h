// The operator's command line: one program, one subcommand per task.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace service {

// Runs one subcommand; returns the exit status. Errors are written to `err` as sentences.
int RunCommandLine(const std::vector<std::string> &args, std::istream &in, std::ostream &out, std::ostream &err);

} // namespace service
