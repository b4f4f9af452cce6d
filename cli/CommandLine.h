#pragma once

// The program run as a command, for build scripts and Makefiles: no window,
// no display, Qt Core alone. Each command reads its input whole and checks
// it before it writes anything; every output replaces its file only once it
// is complete, and a file the program did not write is replaced only with
// --force.
//
//   dover444 export IN [--profile NAME] [--option OPT]... [-o OUT] [--force] [--frame-time MS]
//   dover444 import IN [-o OUT.444|OUT.d444] [--profile NAME] [--option OPT]...
//                      [--table NAME] [--force] [--frame-time MS]
//   dover444 info IN
//   dover444 --help | --version
//
// Exit status: 0 done, 1 failed (the file and the reason on stderr), 2 wrong
// usage (what was wrong, and where --help is, on stderr).

#include "model/FrameTiming.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>

namespace dover {

// The animation a picture export draws.
struct CommandAnimation {
    std::span<const std::uint8_t> frames;
    std::span<const FrameDuration> durations;
    QString name;
};

// What a hook answers: nothing on success; else the reason, and whether it
// lies in the --option words given (wrong usage) rather than in the writing.
struct HookAnswer {
    QString problem;
    bool wrongUsage = false;
};

// Exports that draw the animation need the editor's pictures, which sit
// above this module: the program hands them in. One that is not handed in
// is answered with "not in this version".
struct CommandLineHooks {
    // Writes an animated GIF of the animation (its durations the effective
    // ones) to `path`; `options` are the --option words given, which it checks
    // before it writes anything.
    std::function<HookAnswer(const CommandAnimation& animation, const QString& path,
                             const QStringList& options)>
        exportGif;
};

// Whether the arguments ask for a command rather than for the editor: the
// first one is a command's name, --help, -h or --version.
bool IsCommand(int argc, char** argv);
// Runs the command in a QCoreApplication of its own and returns the exit
// status. Call it only when IsCommand, before any other Qt application object
// is made.
int RunCommand(int& argc, char** argv, const CommandLineHooks& hooks = {});

} // namespace dover
