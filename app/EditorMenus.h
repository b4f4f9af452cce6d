#pragma once

// The editor's own rows of the menu bar: Файл, Правка, Кадр and Справка. A
// later module adds its menu the same way, with a function of its own that
// returns its rows and one line in the Application's constructor.
//
// Each builder takes only the parts its rows call, as a small struct of
// references (and of commands the Application itself carries out); the rows
// capture it by value. A row that needs one more part adds a member here and
// one argument where the Application makes the struct.

#include "editor/ActionTable.h"

#include <functional>
#include <vector>

class QUndoStack;

namespace dover {

class Animation;
class AnimationExport;
class AnimationFiles;
class Dialogs;
class EditorDisplay;
class FrameOperations;
class FrameStore;
class Playback;
class RecentFiles;
class Widgets;

struct FileMenuParts {
    EditorDisplay& Display;
    AnimationFiles& Files;
    AnimationExport& Exports;
    RecentFiles& Recent;
    const Animation& Document;         // the cube's profile the sketch is made for
    std::function<void()> CloseWindow; // as the window's close button does
};

struct EditMenuParts {
    EditorDisplay& Display;
    FrameOperations& Edits;
    QUndoStack& History;
    const Animation& Document; // the selection
};

struct FrameMenuParts {
    EditorDisplay& Display;
    FrameOperations& Edits;
    Playback& Player;
    const FrameStore& Frames;
};

struct HelpMenuParts {
    Dialogs& Questions;
    Widgets& Ui;
    const ActionTable& Actions;
};

std::vector<Action> FileActions(const FileMenuParts& parts);
std::vector<Action> EditActions(const EditMenuParts& parts);
std::vector<Action> FrameActions(const FrameMenuParts& parts);
std::vector<Action> HelpActions(const HelpMenuParts& parts);

// The submenus of Правка that turn one layer all on or all off.
inline constexpr Menu LayerOnMenu{QT_TRANSLATE_NOOP("dover::Menus", "Включить &слой"), 40,
                                  &EditMenu};
inline constexpr Menu LayerOffMenu{QT_TRANSLATE_NOOP("dover::Menus", "В&ыключить слой"), 40,
                                   &EditMenu};

} // namespace dover
