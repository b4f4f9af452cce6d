#include "app/ToolboxMenus.h"

#include "app/Application.h"
#include "model/Generators.h"
#include "model/Transforms.h"

namespace dover {

namespace {

// A tick of Преобразования: while set, the toolbox's `choice` holds.
Action TransformChoice(Application& app, const char* text, bool Toolbox::*choice) {
    return {.In = &TransformMenu,
            .Group = 90,
            .Text = text,
            .Run =
                [&app, choice] {
                    app.Tools.*choice = !(app.Tools.*choice);
                    app.Display.RefreshControls();
                },
            .On = [&app, choice] { return app.Tools.*choice; }};
}

} // namespace

std::vector<Action> TransformActions(Application& app) {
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
                        .Run = [&app, &entry] { app.Tools.Transform(entry); },
                        .Enabled =
                            [&app, &entry] {
                                return app.Display.IsEditing() && app.Tools.CanTransform(entry);
                            }});
    }
    // The tick that says how the shifts above act.
    rows.push_back(TransformChoice(app, QT_TRANSLATE_NOOP("dover::Menus", "С &переносом"),
                                   &Toolbox::WrapShifts));
    return rows;
}

std::vector<Action> EffectActions(Application& app) {
    std::vector<Action> rows;
    for (const GeneratorEntry& generator : Generators()) {
        rows.push_back({.In = &EffectMenu,
                        .Text = generator.Name,
                        .Context = GeneratorContext,
                        .Dialog = true,
                        .Run = [&app, &generator] { app.Tools.AddEffect(generator); },
                        .Enabled = [&app] { return app.Display.IsEditing(); }});
    }
    rows.push_back({.In = &EffectMenu,
                    .Group = 10,
                    .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Скрипт"),
                    .Dialog = true,
                    .Run = [&app] { app.ShowScriptWindow(); }});
    return rows;
}

namespace {

constexpr Menu LanguageMenu{QT_TRANSLATE_NOOP("dover::Menus", "&Язык"), 90, &ViewMenu};

// An item of Вид → Язык. Each language is named in itself, whatever the
// interface speaks, so its name is no text to translate.
Action LanguageChoice(Application& app, const char* name, Language language) {
    return {.In = &LanguageMenu,
            .Text = name,
            .Run = [&app, language] { app.SetLanguage(language); },
            .On = [&app, language] { return app.Languages.Current() == language; },
            .OneOf = true};
}

} // namespace

std::vector<Action> ViewActions(Application& app) {
    std::vector<Action> rows = {
        LanguageChoice(app, "&Русский", Language::Russian),
        LanguageChoice(app, "&English", Language::English),
        {.In = &ViewMenu,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&Предыдущий кадр (калька)"),
         .Run = [&app] { app.Display.SetShowsPreviousFrame(!app.Display.ShowsPreviousFrame()); },
         .On = [&app] { return app.Display.ShowsPreviousFrame(); }},
        {.In = &ViewMenu,
         .Text = QT_TRANSLATE_NOOP("dover::Menus", "&3D-вид"),
         .Run = [&app] { app.ShowCubeView(!app.IsCubeViewShown()); },
         .On = [&app] { return app.IsCubeViewShown(); }},
    };
    for (Action& row : app.Space.MenuRows()) {
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace dover
