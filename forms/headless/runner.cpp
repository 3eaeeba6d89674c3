/*
 * Reads a script file, runs the program against it without a screen, and turns the outcome into an
 * exit code. 0 means no check failed, 1 that at least one did, and 2 a bad command line, folder or
 * file, found before the program is made. The host is built first, then the application on top of
 * it, then the program, and last the script that drives them.
 */
#include "forms/headless/runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "forms/headless/script.h"

namespace forms {

std::string executableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path().string();
    return exe.parent_path().string();
}

int runScriptMain(int argc, char** argv, const ProgramFactory& make, const SnapshotFn& snapshot) {
    std::string folder = executableFolder(), file;
    // An unknown option, a second file name or a closing --folder without a value ends in the
    // usage text.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--folder" && i + 1 < argc)
            folder = argv[++i];
        else if (file.empty() && a.rfind("--", 0) != 0)
            file = a;
        else {
            std::cerr << "usage: " << argv[0] << " [--folder DIR] FILE\n";
            return 2;
        }
    }
    if (file.empty()) {
        std::cerr << "usage: " << argv[0] << " [--folder DIR] FILE\n";
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << argv[0] << ": no program folder " << folder << "\n";
        return 2;
    }
    if (std::filesystem::is_directory(file, ec)) {
        std::cerr << argv[0] << ": " << file << " is a folder, not a script\n";
        return 2;
    }
    std::ifstream in(file);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A failed open sets failbit without eofbit and is reported here; an empty file passes as a
    // script with no lines.
    if (!in && !in.eof()) {
        std::cerr << argv[0] << ": cannot read " << file << "\n";
        return 2;
    }
    HeadlessHost host;
    Application app(host);
    app.setProgramFolder(folder);
    auto program = make(app);
    // Declared last so that it is destroyed first, while the host whose callbacks it clears still
    // exists.
    Script script(app, host, program->variables(), std::cout);
    script.snapshot = snapshot;
    std::string parent = std::filesystem::path(file).parent_path().string();
    script.scriptFolder = parent.empty() ? "." : parent;
    script.loadText(text);
    script.run(program->startupForm());
    return script.failed() == 0 ? 0 : 1;
}

} // namespace forms
