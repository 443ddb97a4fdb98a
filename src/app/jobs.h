#pragma once
#include "core/commandline.h"

// The jobs agency runs from the command line without a display (cron):
// each connects to the database cfg.ini names, logs the operator of --user
// in with the password of AGENCY_PASSWORD, needs the right its menu command
// needs and writes the same log entries. Returns the exit code: 0, or 1
// after one Chinese line on stderr.
namespace Jobs {
int Run(const TCommandLine::TParsed& parsed);
}  // namespace Jobs
