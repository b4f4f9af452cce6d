/*
 * Turns the transform and generator registries and a few view settings into Action rows for the
 * Преобразования, Эффекты and Вид menus. Each row carries lambdas for running it, and optionally
 * for whether it is enabled or ticked. The lambdas copy the parts struct, so they keep its
 * references to the display and toolbox and its std::function members. The transform and generator
 * rows also hold references to the registries' entries, so those entries must outlive the rows.
 */
#include "app/ToolboxMenus.h"

#include "editor/EditorDisplay.h"
#include "editor/Toolbox.h"
#include "model/Generators.h"
#include "model/Transforms.h"

namespace dover {

namespace {

// A tick of Преобразования: while set, the toolbox's `choice` holds.
Action TransformChoice(const ToolboxMenuParts& parts, const char* text, bool Toolbox::*choice) {
    // Group 90 sets the tick apart from the transforms' rows, whose groups are 10 plus each
    // entry's own group.
    return {.In = &TransformMenu,
            .Group = 90,
            .Text = text,
            .Run =
                [parts, choice] {
                    // Flips the toolbox flag named by the member pointer, then refreshes the
                    // controls so they show the new setting.
                    parts.Tools.*choice = !(parts.Tools.*choice);
                    parts.Display.RefreshControls();
                },
            .On = [parts, choice] { return parts.Tools.*choice; }};
}

} // namespace

std::vector<Action> TransformActions(const ToolboxMenuParts& parts) {
    std::vector<Action> rows;
    for (const TransformEntry& entry : Transforms()) {
        // Registry entries without MenuItem get no row in the menu.
        if (!entry.MenuItem) {
            continue;
        }
        QList<QKeySequence> keys;
        // An empty shortcut string, whose first character is NUL, gives no key. Otherwise the
        // string is parsed in the portable, untranslated form, such as "Ctrl+R".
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
                                // A transform is offered only while editing, and only when the
                                // toolbox says it can apply it now.
                                return parts.Display.IsEditing() && parts.Tools.CanTransform(entry);
                            }});
    }
    // The tick that says how the shifts above act.
    rows.push_back(TransformChoice(parts, QT_TRANSLATE_NOOP("dover::Menus", "С &переносом"),
                                   &Toolbox::WrapShifts));
    return rows;
}

std::vector<Action> EffectActions(const ToolboxMenuParts& parts) {
    std::vector<Action> rows;
    // One row per generator, in the registry's order; each opens a dialog through the toolbox.
    for (const GeneratorEntry& generator : Generators()) {
        rows.push_back({.In = &EffectMenu,
                        .Text = generator.Name,
                        .Context = GeneratorContext,
                        .Dialog = true,
                        .Run = [parts, &generator] { parts.Tools.AddEffect(generator); },
                        .Enabled = [parts] { return parts.Display.IsEditing(); }});
    }
    // The script window's row has no Enabled lambda, unlike the generators' rows, which check
    // IsEditing.
    rows.push_back({.In = &EffectMenu,
                    .Group = 10,
                    .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Скрипт"),
                    .Dialog = true,
                    .Run = [parts] { parts.ShowScriptWindow(); }});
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
    std::vector<Action> rows = {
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
    // WorkspaceRows builds a fresh vector on each call, and its rows are moved to the end, after
    // the view's own rows.
    for (Action& row : parts.WorkspaceRows()) {
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace dover
