// The script runner over the fixture forms, for the runner's own checks.
#include "fixture_forms.h"
#include "forms/headless/runner.h"

namespace {

struct Demo : forms::ScriptProgram {
    explicit Demo(forms::Application& app) : program(app) {}
    fixture::Program program;
    forms::VarTable& variables() override { return program.state; }
    forms::FormSlot& startupForm() override { return program.ParentForm; }
};

} // namespace

int main(int argc, char** argv) {
    return forms::runScriptMain(
        argc, argv, [](forms::Application& app) { return std::make_unique<Demo>(app); }, nullptr);
}
