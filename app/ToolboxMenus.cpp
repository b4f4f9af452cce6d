#include "app/ToolboxMenus.h"

#include "editor/EditorDisplay.h"
#include "editor/Toolbox.h"
#include "model/Generators.h"
#include "model/Transforms.h"

namespace dover {

namespace {

// A tick of Преобразования: while set, the toolbox's `choice` holds.
Action TransformChoice(const ToolboxMenuParts& parts, const char* text, bool Toolbox::*choice) {
    return {.In = &TransformMenu,
            .Group = 90,
            .Text = text,
            .Run =
                [parts, choice] {
                    parts.Tools.*choice = !(parts.Tools.*choice);
                    parts.Display.RefreshControls();
                },
            .On = [parts, choice] { return parts.Tools.*choice; }};
}

} // namespace

std::vector<Action> TransformActions(const ToolboxMenuParts& parts) {
    std::vector<Action> rows;
    for (const TransformEntry& entry : Transforms()) {
        if (!entry.MenuItem) {
            continue;
        }
        QList<QKeySequence> keys;
        if (*entry.Shortcut != '\0') {
            keys << QKeySequence::fromString(QLatin1String(entry.Shortcut),
                                             QKeySequence::PortableText);
        }
        rows.push_back({.In = &TransformMenu,
                        .Group = 10 + static_cast<int>(entry.Group),
                        .Text = entry.Text,
                        .Context = TransformContext,
                        .Keys = keys,
                        .Run = [parts, &entry] { parts.Tools.Transform(entry); },
                        .Enabled =
                            [parts, &entry] {
                                return parts.Display.IsEditing() && parts.Tools.CanTransform(entry);
                            }});
    }
    // The two ticks that say how the transforms above act.
    rows.push_back(TransformChoice(parts, QT_TRANSLATE_NOOP("dover::Menus", "С &переносом"),
                                   &Toolbox::WrapShifts));
    rows.push_back(TransformChoice(parts, QT_TRANSLATE_NOOP("dover::Menus", "Ко &всем кадрам"),
                                   &Toolbox::AllFrames));
    return rows;
}

std::vector<Action> EffectActions(const ToolboxMenuParts& parts) {
    std::vector<Action> rows;
    for (const GeneratorEntry& generator : Generators()) {
        rows.push_back({.In = &EffectMenu,
                        .Text = generator.Name,
                        .Context = GeneratorContext,
                        .Dialog = true,
                        .Run = [parts, &generator] { parts.Tools.AddEffect(generator); },
                        .Enabled = [parts] { return parts.Display.IsEditing(); }});
    }
    return rows;
}

namespace {

constexpr Menu LanguageMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Язык"), 90, &ViewMenu};

// An item of Вид → Язык. Each language is named in itself, whatever the
// interface speaks, so its name is no text to translate.
Action LanguageChoice(const ViewMenuParts& parts, const char* name, Language language) {
    return {.In = &LanguageMenu,
            .Text = name,
            .Run = [parts, language] { parts.SetLanguage(language); },
            .On = [parts, language] { return parts.Languages.Current() == language; },
            .OneOf = true};
}

} // namespace

std::vector<Action> ViewActions(const ViewMenuParts& parts) {
    return {
        LanguageChoice(parts, "&Русский", Language::Russian),
        LanguageChoice(parts, "&English", Language::English),
        {.In = &ViewMenu,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Предыдущий кадр (калька)"),
         .Run =
             [parts] { parts.Display.SetShowsPreviousFrame(!parts.Display.ShowsPreviousFrame()); },
         .On = [parts] { return parts.Display.ShowsPreviousFrame(); }},
        {.In = &ViewMenu,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&3D-вид"),
         .Run = [parts] { parts.ShowCubeView(!parts.IsCubeViewShown()); },
         .On = [parts] { return parts.IsCubeViewShown(); }},
    };
}

} // namespace dover
