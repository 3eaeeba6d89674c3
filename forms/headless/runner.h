#pragma once
// The script runner's command line: horomoa2-script [--folder DIR] FILE.
#include <functional>
#include <memory>

#include "forms/application.h"
#include "forms/program.h"

namespace forms {

using ProgramFactory = std::function<std::unique_ptr<ScriptProgram>(Application&)>;
using SnapshotFn = std::function<bool(Application&, const std::string&)>;

// The folder of the running executable.
std::string executableFolder();

int runScriptMain(int argc, char** argv, const ProgramFactory& make, const SnapshotFn& snapshot);

} // namespace forms
