// vimco_rc: compiles resource scripts into C++ tables, and a header naming their ids.
//   vimco_rc -o OUT.cpp [-H OUT.h] [-d OUT.d] [-f FunctionName] [-I DIR]... SCRIPT.rc...
// A malformed script stops with "file:line: error: reason" and exit status 1; the output is
// written only when every script compiled.
#include "ResourceCompiler.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {
// Leaves a file that already holds this text untouched, so its time stamp stays old and a build
// tool does not rebuild what depends on it. Otherwise the text goes to path.tmp, which then takes
// the place of path; when a write fails, path stays as it was.
bool WriteIfChanged(const std::string& path, const std::string& text)
{
    {
        // The inner scope closes the reader before the rename below, because some systems refuse
        // to replace an open file.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text)
                return true;
        }
    }
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << text;
        // Flushing here brings a write error such as a full disk to light before the rename; the
        // destructor would report nothing.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

std::string Escape(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == ':')
            out += '\\';
        out += c;
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    std::string output, header, depfile, function = "VimcoProgramResources";
    std::vector<std::string> includes, scripts;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and moves i onto it, so that the loop does not read
        // the value as a script. A missing value ends the program with status 2, as wrong usage
        // does.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "vimco_rc: " << what << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "-o")
            output = value("-o");
        else if (a == "-H")
            header = value("-H");
        else if (a == "-d")
            depfile = value("-d");
        else if (a == "-f")
            function = value("-f");
        else if (a == "-I")
            includes.push_back(value("-I"));
        else
            scripts.push_back(a);
    }
    if (output.empty() || scripts.empty()) {
        std::cerr << "usage: vimco_rc -o OUT.cpp [-H OUT.h] [-d OUT.d] [-f Function] [-I DIR]... SCRIPT.rc...\n";
        return 2;
    }
    try {
        rc::Resources r = rc::Compile(scripts, includes);
        // Made before the first write, so that an rc::Error thrown here leaves the output file
        // alone as well.
        const std::string names = header.empty() ? std::string() : rc::GenerateHeader(r);
        if (!WriteIfChanged(output, rc::GenerateCpp(r, function))) {
            std::cerr << output << ": error: cannot write the output\n";
            return 1;
        }
        if (!header.empty() && !WriteIfChanged(header, names)) {
            std::cerr << header << ": error: cannot write the header\n";
            return 1;
        }
        if (!depfile.empty()) {
            std::string d = Escape(output) + ":";
            // Inputs are listed as absolute, normalised paths, so they can be found from any
            // directory; the target keeps the spelling given with -o.
            for (const auto& dep : r.dependencies)
                d += " \\\n  " + Escape(std::filesystem::absolute(dep).lexically_normal().string());
            d += "\n";
            if (!WriteIfChanged(depfile, d)) {
                std::cerr << depfile << ": error: cannot write the dependency file\n";
                return 1;
            }
        }
        std::cout << "vimco_rc: " << r.strings.size() << " strings, " << r.dialogs.size() << " dialogs, "
                  << r.bitmaps.size() << " bitmaps, " << r.icons.size() << " icons, " << r.cursors.size()
                  << " cursors\n";
    } catch (const rc::Error& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
