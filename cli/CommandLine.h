#pragma once

// The program run as a command, for build scripts and Makefiles: no window,
// no display, Qt Core alone. Each command reads its input whole and checks
// it before it writes anything; every output replaces its file only once it
// is complete, and a file the program did not write is replaced only with
// --force.
//
//   dover444 [--cube PORT] [--baud N] [FILE]   (the editor)
//   dover444 export IN [--profile NAME] [--option OPT]... [-o OUT] [--force] [--frame-time MS]
//   dover444 import IN [-o OUT.444|OUT.d444] [--profile NAME] [--option OPT]...
//                      [--table NAME] [--force] [--frame-time MS]
//   dover444 info IN
//   dover444 script EFFECT.js [--frames N] [--seed S] -o OUT.444|OUT.d444 [--force]
//   dover444 firmware [IN] --hardware HW.cube.json [--kind player|receiver] -o OUT.hex
//   dover444 hardware HW.cube.json
//   dover444 sketch IN --hardware HW.cube.json -o DIR [--force]
//   dover444 upload [IN] --hardware HW.cube.json --port PORT [--kind player|receiver] [--baud N]
//   dover444 --help | --version
//
// Exit status: 0 done, 1 failed (the file and the reason on stderr; also the
// editor without a display), 2 wrong usage (what was wrong, where --help is
// and the usage, on stderr).
//
// One table of options and commands (in CommandLine.cpp) parses the editor's
// arguments and the commands', and makes --help and the manual page.

#include "model/FrameTiming.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>

namespace dover {

inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitWrongUsage = 2;

// What the command line asks of the editor.
struct CommandLine {
    QString OpenPath; // an animation to open at start ("dover444 FILE.444")
    QString CubePort; // a cube to connect at start ("--cube /dev/ttyUSB0")
    int CubeBaud = 0; // its baud rate ("--baud 57600"); 0 for the default
    QString Error;    // why the arguments cannot be taken; empty when they can
};

// Reads the editor's arguments after the program's name (Qt's own, such as
// -platform, are gone by then). One file may be named; "--" ends the options,
// after which a name may begin with "-". An option's value follows it, as the
// next argument or after "=" ("--baud=57600"). A first argument that is a
// bare word (no folder, no extension) and no existing file is taken for a
// mistyped command and refused.
CommandLine ParseCommandLine(const QStringList& arguments);

// The usage line(s) of the editor and the commands' names, for a refusal.
QString EditorUsage();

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

// Whether the arguments are for RunCommand rather than for the editor: the
// first one is a command's name, --help, -h or --version; or they are wrong
// (an unknown option or command, a bad value); or the editor would find no
// display (Linux: no DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM or -platform).
// It makes no Qt application object, so it is asked before any exists.
bool IsCommand(int argc, char** argv);
// Runs the command in a QCoreApplication of its own and returns the exit
// status; for wrong arguments or a missing display, says so in one line on
// stderr (with the usage for the first) and returns 2 or 1. Call it only when
// IsCommand, before any other Qt application object is made.
int RunCommand(int& argc, char** argv, const CommandLineHooks& hooks = {});

// The manual page dover444.1 in roff, in the language installed: the same
// rows as --help.
QString ManualPage();

} // namespace dover
