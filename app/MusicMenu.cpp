/*
 * Builds the song's five menu rows: three in the file menu (group 35) and two in the frame menu
 * (group 17), each calling one MusicEdits method. Only choosing a song needs nothing more than
 * editing; the other four also need a loaded song.
 */
#include "app/MusicMenu.h"

#include "editor/EditorDisplay.h"
#include "editor/MusicEdits.h"

namespace dover {

std::vector<Action> MusicActions(const MusicMenuParts& parts) {
    // Each lambda copies `parts`, which holds only references, so the rows act on the same
    // EditorDisplay and MusicEdits and must not outlive them.
    const auto editing = [parts] { return parts.Display.IsEditing(); };
    // Editing is checked first, so a loaded song alone does not enable these rows.
    const auto withSong = [parts] { return parts.Display.IsEditing() && parts.Music.HasSong(); };
    return {
        {.In = &FileMenu,
         .Group = 35,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Музыка…"),
         .Run = [parts] { parts.Music.ChooseSong(); },
         .Enabled = editing},
        {.In = &FileMenu,
         .Group = 35,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Сме&щение музыки…"),
         .Run = [parts] { parts.Music.AskOffset(); },
         .Enabled = withSong},
        {.In = &FileMenu,
         .Group = 35,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "У&брать музыку"),
         .Run = [parts] { parts.Music.RemoveSong(); },
         .Enabled = withSong},
        {.In = &FrameMenu,
         .Group = 17,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Подо&гнать к долям…"),
         .Run = [parts] { parts.Music.FitToBeats(); },
         .Enabled = withSong},
        {.In = &FrameMenu,
         .Group = 17,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "Вставить &кадры по долям…"),
         .Run = [parts] { parts.Music.AskInsertOnBeats(); },
         .Enabled = withSong},
    };
}

} // namespace dover
